/*
 * Turns optional C++ values into JSON for queries and bodies, and reads single fields back out of
 * a reply's data. An absent value becomes JSON null, so callers can set each filter without
 * testing it first.
 */
#include "data/api/endpoint_support.h"

#include "core/utils/fmt.h"

namespace kelu {

namespace endpoint {

QString idPath(const QString &collection, std::int64_t id, const QString &action) {
    QString path = QLatin1Char('/') + collection + QLatin1Char('/') + QString::number(id);
    if (!action.isEmpty()) path += QLatin1Char('/') + action;
    return path;
}

Json text(const QString &value) { return value.toStdString(); }

Json text(const std::optional<QString> &value) {
    return value ? Json(value->toStdString()) : Json();
}

Json number(const std::optional<std::int64_t> &value) { return value ? Json(*value) : Json(); }

// A false filter gives 0, not null, so "no" stays distinct from "not filtered".
Json flag(const std::optional<bool> &value) { return value ? Json(*value ? 1 : 0) : Json(); }

Json apiDate(const std::optional<QDate> &value) {
    // An invalid date counts as absent.
    if (!value || !value->isValid()) return Json();
    return Fmt::apiDate(value->startOfDay()).toStdString();
}

Json withLines(Json header, Json lines) {
    Json body = header.is_object() ? std::move(header) : Json::object();
    // Erasing first lets the assignment append a new entry; assigning alone would keep an existing
    // entry's position.
    body.erase("lines");
    body["lines"] = std::move(lines);
    return body;
}

std::int64_t count(const Json &data, std::string_view key) {
    return asInt(jsonField(data, key));
}

QString textOf(const Json &data, std::string_view key) {
    return QString::fromStdString(asString(jsonField(data, key)));
}

}  // namespace endpoint

}  // namespace kelu

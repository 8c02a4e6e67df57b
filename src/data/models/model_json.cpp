#include "data/models/model_json.h"

#include <QString>

#include <cstdio>

namespace kelu {

namespace rest {

Json dateJson(const std::optional<QDateTime> &value) {
    if (!value || !value->isValid()) return Json();
    const QDateTime &date = *value;
    if (date.timeSpec() == Qt::LocalTime && date.time() == QTime(0, 0)) return dayJson(value);
    const Qt::DateFormat format = date.time().msec() != 0 ? Qt::ISODateWithMs : Qt::ISODate;
    return date.toString(format).toStdString();
}

Json dayJson(const std::optional<QDateTime> &value) {
    if (!value || !value->isValid()) return Json();
    const QDate day = value->date();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year(), day.month(), day.day());
    return std::string(text);
}

std::optional<bool> asBoolIfPresent(const Json &object, std::string_view key) {
    if (!jsonHas(object, key)) return std::nullopt;
    return asBool(jsonField(object, key));
}

std::string trimmedText(const std::string &text) {
    return QString::fromStdString(text).trimmed().toStdString();
}

}  // namespace rest

}  // namespace kelu

/*
 * Writes dates as the JSON text that the date readers take back, and holds two small helpers for
 * flags and text. dateJson hands a local midnight to dayJson and gives other values a time part.
 * An absent or invalid date becomes JSON null in both. Both rely on dayText, and through it on
 * yearText, for years outside 1 to 9999.
 */
#include "data/models/model_json.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace kelu {

namespace rest {

namespace {

// The year as the date readers read it back: four digits from 1 to 9999, else with its sign
// ("+10000", "-0001").
std::string yearText(int year) {
    char text[32];
    if (year >= 1 && year <= 9999) std::snprintf(text, sizeof text, "%04d", year);
    else std::snprintf(text, sizeof text, year > 0 ? "+%d" : "-%04d", year > 0 ? year : -year);
    return text;
}

std::string dayText(const QDate &day) {
    char text[32];
    std::snprintf(text, sizeof text, "-%02d-%02d", day.month(), day.day());
    return yearText(day.year()) + text;
}

}  // namespace

Json dateJson(const std::optional<QDateTime> &value) {
    if (!value || !value->isValid()) return Json();
    const QDateTime &date = *value;
    // Only a local midnight drops its time. Midnight in UTC or at a fixed offset keeps it, since
    // the day alone would lose the zone.
    if (date.timeSpec() == Qt::LocalTime && date.time() == QTime(0, 0)) return dayJson(value);
    const bool withMs = date.time().msec() != 0;
    const int year = date.date().year();
    if (year >= 1 && year <= 9999) return date.toString(withMs ? Qt::ISODateWithMs : Qt::ISODate).toStdString();
    // Qt writes no ISO text for other years: the same form, by hand.
    std::string text = dayText(date.date()) + "T" +
                       date.time().toString(withMs ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss")).toStdString();
    if (date.timeSpec() == Qt::UTC) return text + "Z";
    if (date.timeSpec() == Qt::LocalTime) return text;
    const int offset = date.offsetFromUtc();
    char zone[32];
    // The sign is printed apart from the absolute offset, so -12600 seconds gives "-03:30" with no
    // stray minus in the minutes.
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', std::abs(offset) / 3600, std::abs(offset) / 60 % 60);
    return text + zone;
}

Json dayJson(const std::optional<QDateTime> &value) {
    if (!value || !value->isValid()) return Json();
    return dayText(value->date());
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

/*
 * Turns JSON values of uncertain kind into plain values, falling back to an empty, zero or absent
 * result instead of failing. Most readers go through the value's text, so a number and the same
 * number in quotes read alike.
 */
#include "data/repositories/catalog_readers.h"

#include "core/utils/iso_date_time.h"

namespace kelu {

namespace catalog {

namespace {

// Static, so that the reference `map` returns for a wrong kind stays valid.
const Json &emptyObject() {
    static const Json value = Json::object();
    return value;
}

const Json &emptyArray() {
    static const Json value = Json::array();
    return value;
}

std::string text(const Json &value) { return asString(value); }

} // namespace

// The result may be `value` itself, so it must not outlive the argument.
const Json &map(const Json &value) { return value.is_object() ? value : emptyObject(); }

const Json &list(const Json &value) { return value.is_array() ? value : emptyArray(); }

QString str(const Json &value) {
    if (value.is_string()) return QString::fromStdString(value.get_ref<const std::string &>());
    return QString::fromStdString(text(value));
}

std::optional<QString> strOrNull(const Json &value) {
    QString out = str(value);
    if (out.isEmpty()) return std::nullopt;
    return out;
}

std::string utf8(const Json &value) {
    // A string is copied straight from the JSON value; other kinds are turned into text first.
    if (value.is_string()) return value.get_ref<const std::string &>();
    return text(value);
}

std::optional<std::string> utf8OrNull(const Json &value) {
    std::string out = utf8(value);
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<std::int64_t> intOrNull(const Json &value) {
    return readInteger(value, IntegerPolicy::integersOnly);
}

double num(const Json &value) { return readDecimal(value, DecimalPolicy::plain).value_or(0); }

std::optional<double> numOrNull(const Json &value) {
    // Only null counts as absent: a text that is no number, such as "abc", gives 0.
    if (value.is_null()) return std::nullopt;
    return num(value);
}

bool flag(const Json &value, bool orElse) {
    // `orElse` covers null alone. A value that is present but not recognised is false even when
    // `orElse` is true: the number 1 gives true, 2 gives false.
    if (value.is_null()) return orElse;
    if (value.is_boolean()) return value.get<bool>();
    const QString lower = str(value).toLower();
    return lower == QLatin1String("1") || lower == QLatin1String("true") || lower == QLatin1String("yes");
}

std::optional<QDateTime> dateOrNull(const Json &value) {
    const QString t = str(value);
    if (t.isEmpty()) return std::nullopt;
    return parseIsoDateTime(t);
}

} // namespace catalog

}  // namespace kelu

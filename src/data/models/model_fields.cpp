/*
 * Holds the non-template half of the model mapping: conversions for the basic types, the walk
 * along "outer/inner" keys, and the codecs for members whose type does not settle their form. A
 * field is handled in two steps: the path walk finds the object that holds the last key, then a
 * codec reads or writes there. The default codec picks one of the read or write overloads by the
 * member's type. Nothing is shared between calls, but many reads use the member's current value as
 * their fallback.
 */
#include "data/models/model_fields.h"

#include "base/text/number_text.h"
#include "core/utils/json_date.h"
#include "core/utils/secure_url.h"
#include "data/models/text_list.h"

#include <cstring>

namespace kelu {

namespace rest::fields {

// The old content of `out` is the fallback, so it must be set before the call; fromJson starts
// from a default-constructed model for this. A DocRecord without "status" thus stays "draft".
void read(const Json &value, std::int64_t &out) { out = asInt(value, out); }
// The optional forms ignore the old content: a value that yields nothing clears the member.
void read(const Json &value, std::optional<std::int64_t> &out) { out = asIntOrNull(value); }
void read(const Json &value, double &out) { out = asDouble(value, out); }
void read(const Json &value, std::optional<double> &out) { out = asDoubleOrNull(value); }
void read(const Json &value, bool &out) { out = asBool(value, out); }
void read(const Json &value, std::string &out) { out = asString(value, out); }
void read(const Json &value, std::optional<std::string> &out) { out = asStringOrNull(value); }

void read(const Json &value, QString &out) {
    out = QString::fromStdString(asString(value, out.toStdString()));
}

void read(const Json &value, std::optional<QString> &out) {
    const std::optional<std::string> text = asStringOrNull(value);
    if (text) out = QString::fromStdString(*text);
    else out.reset();
}

void read(const Json &value, std::optional<QDateTime> &out) { out = asDate(value); }
void read(const Json &value, std::vector<std::string> &out) { out = textList(value); }
// Being no template, this overload wins over the one for models, which would ask for
// Json::fromJson.
void read(const Json &value, Json &out) { out = value; }

void read(const Json &value, std::vector<Json> &out) {
    out = asList(value, [](const Json &element) { return element; });
}

// Types must match exactly: an int or std::optional<bool> member would pick a model template,
// which needs toJson, and fail to compile.
Json write(std::int64_t value) { return value; }
Json write(const std::optional<std::int64_t> &value) { return orNull(value); }
Json write(double value) { return value; }
Json write(const std::optional<double> &value) { return orNull(value); }
Json write(bool value) { return value; }
Json write(const std::string &value) { return value; }
Json write(const std::optional<std::string> &value) { return orNull(value); }
Json write(const QString &value) { return value.toStdString(); }

Json write(const std::optional<QString> &value) {
    return value ? Json(value->toStdString()) : Json();
}

Json write(const std::optional<QDateTime> &value) { return dateJson(value); }
Json write(const std::vector<std::string> &value) { return Json(value); }
Json write(const Json &value) { return value; }

Json write(const std::vector<Json> &value) {
    // Starting from an array makes an empty vector []; a default Json would stay null.
    Json list = Json::array();
    for (const Json &element : value) list.push_back(element);
    return list;
}

// `key` is a reference so that the caller goes on with the last part only: "outer/inner" steps
// into "outer" and leaves "inner". Deeper paths take one turn of the loop for each slash.
const Json &parentForRead(const Json &object, const char *&key) {
    const Json *parent = &object;
    while (const char *slash = std::strchr(key, '/')) {
        parent = &jsonField(*parent, std::string_view(key, std::size_t(slash - key)));
        key = slash + 1;
    }
    return *parent;
}

Json &parentForWrite(Json &object, const char *&key) {
    Json *parent = &object;
    while (const char *slash = std::strchr(key, '/')) {
        // operator[] adds a missing member as null, which the next line turns into an object. An
        // object already there is kept, so "a/x" and then "a/y" give one "a" with both; any other
        // value under that key is replaced.
        Json &inner = (*parent)[std::string(key, std::size_t(slash - key))];
        if (!inner.is_object()) inner = Json::object();
        parent = &inner;
        key = slash + 1;
    }
    return *parent;
}

void FlagIfPresent::read(const Json &object, const char *key, std::optional<bool> &out) {
    out = asBoolIfPresent(object, key);
}

void FlagIfPresent::write(Json &object, const char *key, const std::optional<bool> &value) {
    if (value) object[key] = *value;
}

void FlagOrNull::read(const Json &object, const char *key, std::optional<bool> &out) {
    const Json &value = jsonField(object, key);
    // None has to be settled first, because asBool returns a plain bool and could not express it.
    if (value.is_null()) out.reset();
    else out = asBool(value);
}

void FlagOrNull::write(Json &object, const char *key, const std::optional<bool> &value) {
    object[key] = orNull(value);
}

void SecureLink::read(const Json &object, const char *key, std::optional<std::string> &out) {
    // The conversion happens on reading only; a link set in code is written as it stands.
    out = secureUrl(asStringOrNull(jsonField(object, key)));
}

void SecureLink::write(Json &object, const char *key, const std::optional<std::string> &value) {
    object[key] = orNull(value);
}

void Day::read(const Json &object, const char *key, std::optional<QDateTime> &out) {
    out = asDate(jsonField(object, key));
}

void Day::write(Json &object, const char *key, const std::optional<QDateTime> &value) {
    object[key] = dayJson(value);
}

void TrimmedText::read(const Json &object, const char *key, std::string &out) {
    out = asString(jsonField(object, key), out);
}

void TrimmedText::write(Json &object, const char *key, const std::string &value) {
    // Only the written text is trimmed; the member keeps its blanks.
    object[key] = trimmedText(value);
}

void Object::read(const Json &object, const char *key, Json &out) {
    out = asMap(jsonField(object, key));
}

void Object::write(Json &object, const char *key, const Json &value) { object[key] = value; }

void NonEmptyTexts::read(const Json &object, const char *key, std::vector<std::string> &out) {
    out = nonEmptyTextList(jsonField(object, key));
}

void NonEmptyTexts::write(Json &object, const char *key, const std::vector<std::string> &value) {
    // Empty texts are dropped on reading only, so one added in code is written.
    object[key] = Json(value);
}

void TrueOnly::read(const Json &object, const char *key, bool &out) {
    const Json &value = jsonField(object, key);
    // The type is tested first because get<bool> throws on a value that is not a boolean.
    out = value.is_boolean() && value.get<bool>();
}

void TrueOnly::write(Json &object, const char *key, bool value) { object[key] = value; }

void OmitEmpty::write(Json &object, const char *key, const std::string &value) {
    if (!value.empty()) object[key] = value;
}

void OmitEmpty::write(Json &object, const char *key, const std::optional<std::string> &value) {
    // Going through the text overload leaves out a set but empty text as well.
    if (value) write(object, key, *value);
}

void QtyText::write(Json &object, const char *key, double value) { object[key] = apiQty(value); }

void QtyText::write(Json &object, const char *key, const std::optional<double> &value) {
    // Only none is left out; a held 0 is still sent.
    if (value) write(object, key, *value);
}

void AmountText::write(Json &object, const char *key, double value) { object[key] = apiAmount(value); }

void AmountText::write(Json &object, const char *key, const std::optional<double> &value) {
    if (value) write(object, key, *value);
}

}  // namespace rest::fields

}  // namespace kelu

// One declaration of a REST model's members, from which its fromJson and toJson are made.
//
// A model's source lists its members once, as an X-macro of entries
//
//     F(member, "key")            the codec chosen by the member's type (below)
//     F(member, "key", Codec)     a codec of its own (a struct with static read and write)
//     F(member, "outer/inner")    the member "inner" of the object under "outer" (written into
//                                 one object, made where its first member stands)
//
// and KELU_REST_JSON(Model, LIST) then defines `Model::fromJson` (every member read leniently,
// its initial value as the fallback) and `Model::toJson` (every member under its key, in list
// order). KELU_REST_FROM_JSON / KELU_REST_TO_JSON define one of the two, for a model whose
// other direction needs code of its own; inside such code `LIST(KELU_REST_READ_FIELD)` and
// `LIST(KELU_REST_WRITE_FIELD)` read and write the members over locals named `json` and `model`.
//
// Codecs chosen by the member's type:
//   std::int64_t, double, bool, std::string    asInt, asDouble, asBool, asString; written as is
//   std::optional of those (but bool), text    asIntOrNull, asDoubleOrNull, asStringOrNull;
//                                              none written as null
//   QString, std::optional<QString>            as std::string, converted
//   std::optional<QDateTime>                   asDate; written by dateJson
//   std::vector<std::string>                   textList (every element's text form)
//   Json, std::vector<Json>                    the value as it is; the list's objects
//   a model M, std::optional<M>                M::fromJson (the optional only from an object);
//                                              M::toJson, none as null
//   std::vector<M>                             asList with M::fromJson; each toJson
#pragma once

#include "data/models/model_json.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelu {

namespace rest::fields {

void read(const Json &value, std::int64_t &out);
void read(const Json &value, std::optional<std::int64_t> &out);
void read(const Json &value, double &out);
void read(const Json &value, std::optional<double> &out);
void read(const Json &value, bool &out);
void read(const Json &value, std::string &out);
void read(const Json &value, std::optional<std::string> &out);
void read(const Json &value, QString &out);
void read(const Json &value, std::optional<QString> &out);
void read(const Json &value, std::optional<QDateTime> &out);
void read(const Json &value, std::vector<std::string> &out);
void read(const Json &value, Json &out);
void read(const Json &value, std::vector<Json> &out);

template <typename M>
void read(const Json &value, M &out) {
    out = M::fromJson(value);
}
template <typename M>
void read(const Json &value, std::optional<M> &out) {
    if (value.is_object()) out = M::fromJson(value);
    else out.reset();
}
template <typename M>
void read(const Json &value, std::vector<M> &out) {
    out = asList(value, M::fromJson);
}

Json write(std::int64_t value);
Json write(const std::optional<std::int64_t> &value);
Json write(double value);
Json write(const std::optional<double> &value);
Json write(bool value);
Json write(const std::string &value);
Json write(const std::optional<std::string> &value);
Json write(const QString &value);
Json write(const std::optional<QString> &value);
Json write(const std::optional<QDateTime> &value);
Json write(const std::vector<std::string> &value);
Json write(const Json &value);
Json write(const std::vector<Json> &value);

template <typename M>
Json write(const M &model) {
    return model.toJson();
}
template <typename M>
Json write(const std::optional<M> &model) {
    return model ? model->toJson() : Json();
}
template <typename M>
Json write(const std::vector<M> &models) {
    return listJson(models);
}

// The codec chosen by the member's type.
struct ByType {
    template <typename T>
    static void read(const Json &object, const char *key, T &out) {
        fields::read(jsonField(object, key), out);
    }
    template <typename T>
    static void write(Json &object, const char *key, const T &value) {
        object[key] = fields::write(value);
    }
};

// Codecs of their own, for the members the type alone does not decide.

// A flag kept only when the key is present (a null reads false); none leaves the key out.
struct FlagIfPresent {
    static void read(const Json &object, const char *key, std::optional<bool> &out);
    static void write(Json &object, const char *key, const std::optional<bool> &value);
};

// A flag that is none for an absent key or a null, else asBool; none written as null.
struct FlagOrNull {
    static void read(const Json &object, const char *key, std::optional<bool> &out);
    static void write(Json &object, const char *key, const std::optional<bool> &value);
};

// A link read through secureUrl (plain HTTP turned into HTTPS for public hosts).
struct SecureLink {
    static void read(const Json &object, const char *key, std::optional<std::string> &out);
    static void write(Json &object, const char *key, const std::optional<std::string> &value);
};

// A date written as "yyyy-MM-dd" (dayJson); read as asDate.
struct Day {
    static void read(const Json &object, const char *key, std::optional<QDateTime> &out);
    static void write(Json &object, const char *key, const std::optional<QDateTime> &value);
};

// A text written with blanks removed at both ends (trimmedText); read as asString.
struct TrimmedText {
    static void read(const Json &object, const char *key, std::string &out);
    static void write(Json &object, const char *key, const std::string &value);
};

// An object as it is; anything else reads as an empty object (asMap).
struct Object {
    static void read(const Json &object, const char *key, Json &out);
    static void write(Json &object, const char *key, const Json &value);
};

// Texts of a list with the empty ones dropped (nonEmptyTextList).
struct NonEmptyTexts {
    static void read(const Json &object, const char *key, std::vector<std::string> &out);
    static void write(Json &object, const char *key, const std::vector<std::string> &value);
};

// A flag true only for the JSON value true (a 1 or the text "true" reads false); written as is.
struct TrueOnly {
    static void read(const Json &object, const char *key, bool &out);
    static void write(Json &object, const char *key, bool value);
};

// A text written only when it is set and not empty (an empty text leaves the key out); read by
// type.
struct OmitEmpty {
    template <typename T>
    static void read(const Json &object, const char *key, T &out) {
        ByType::read(object, key, out);
    }
    static void write(Json &object, const char *key, const std::string &value);
    static void write(Json &object, const char *key, const std::optional<std::string> &value);
};

// A number a request sends as a decimal text (apiQty: at most 6 decimals; apiAmount: at most
// 4); none leaves the key out. Request members only: nothing reads them.
struct QtyText {
    static void write(Json &object, const char *key, double value);
    static void write(Json &object, const char *key, const std::optional<double> &value);
};
struct AmountText {
    static void write(Json &object, const char *key, double value);
    static void write(Json &object, const char *key, const std::optional<double> &value);
};

// Name -> value pairs as an object, in the reply's order, each value read by its type;
// anything but an object reads as no pairs.
struct NamedValues {
    template <typename T>
    static void read(const Json &object, const char *key, std::vector<std::pair<std::string, T>> &out) {
        const Json &values = jsonField(object, key);
        if (!values.is_object()) return;
        for (const auto &[name, value] : values.items()) {
            T item{};
            fields::read(value, item);
            out.emplace_back(name, std::move(item));
        }
    }
    template <typename T>
    static void write(Json &object, const char *key, const std::vector<std::pair<std::string, T>> &values) {
        Json map = Json::object();
        for (const auto &[name, value] : values) map[name] = fields::write(value);
        object[key] = std::move(map);
    }
};

// Reads the member with a codec of another: `Inner` for reading, nothing written (a member
// the reply shows but a request never sends).
template <typename Inner = ByType>
struct ReadOnly {
    template <typename T>
    static void read(const Json &object, const char *key, T &out) {
        Inner::read(object, key, out);
    }
    template <typename T>
    static void write(Json &, const char *, const T &) {}
};

// An optional member written only when it holds a value (none leaves the key out); read by type.
struct OmitNone {
    template <typename T>
    static void read(const Json &object, const char *key, std::optional<T> &out) {
        ByType::read(object, key, out);
    }
    template <typename T>
    static void write(Json &object, const char *key, const std::optional<T> &value) {
        if (value) object[key] = fields::write(*value);
    }
};

// The object a key "outer/inner" names its member in: for reading, the member "outer" (a JSON
// null when absent); for writing, the member "outer" made an object. A plain key gives the
// object itself; `key` is moved past the path.
const Json &parentForRead(const Json &object, const char *&key);
Json &parentForWrite(Json &object, const char *&key);

// A codec may take the whole model as a last argument, for a key that carries several members.
template <typename Codec = ByType, typename T, typename Model>
void readField(const Json &object, const char *key, T &out, Model &model) {
    const Json &parent = parentForRead(object, key);
    if constexpr (requires { Codec::read(parent, key, out, model); }) Codec::read(parent, key, out, model);
    else Codec::read(parent, key, out);
}

template <typename Codec = ByType, typename T, typename Model>
void writeField(Json &object, const char *key, const T &value, const Model &model) {
    Json &parent = parentForWrite(object, key);
    if constexpr (requires { Codec::write(parent, key, value, model); }) Codec::write(parent, key, value, model);
    else Codec::write(parent, key, value);
}

}  // namespace rest::fields

#define KELU_REST_READ_FIELD(member, key, ...) \
    ::kelu::rest::fields::readField<__VA_ARGS__>(json, key, model.member, model);
#define KELU_REST_WRITE_FIELD(member, key, ...) \
    ::kelu::rest::fields::writeField<__VA_ARGS__>(json, key, model.member, model);

#define KELU_REST_FROM_JSON(Model, FIELDS)         \
    Model Model::fromJson(const Json &json) {      \
        Model model;                               \
        FIELDS(KELU_REST_READ_FIELD)               \
        return model;                              \
    }

#define KELU_REST_TO_JSON(Model, FIELDS)           \
    Json Model::toJson() const {                   \
        const Model &model = *this;                \
        Json json = Json::object();                \
        FIELDS(KELU_REST_WRITE_FIELD)              \
        return json;                               \
    }

#define KELU_REST_JSON(Model, FIELDS) \
    KELU_REST_FROM_JSON(Model, FIELDS) \
    KELU_REST_TO_JSON(Model, FIELDS)

}  // namespace kelu

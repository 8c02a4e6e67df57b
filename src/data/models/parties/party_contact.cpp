/*
 * Gives contacts and addresses two JSON forms. The field lists produce the full form, which
 * includes the id, while toPayload builds the body for sending by hand and leaves the id out. A
 * new member therefore has to be added in both places if it should be sent.
 */
#include "data/models/parties/party_contact.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

namespace {

// Leaves the key out when there is no value, where orNull would write null. The test is for
// presence and not for content, so a latitude of 0 or an empty title that is set still goes out.
template <typename T>
void putIfPresent(Json &json, const char *key, const std::optional<T> &value) {
    if (value) json[key] = *value;
}

}  // namespace

#define KELU_REST_PARTY_CONTACT_FIELDS(F) \
    F(id,        "id")          \
    F(name,      "name")        \
    F(title,     "title")       \
    F(phone,     "phone")       \
    F(email,     "email")       \
    F(isPrimary, "is_primary")

KELU_REST_JSON(PartyContact, KELU_REST_PARTY_CONTACT_FIELDS)

Json PartyContact::toPayload() const {
    Json json = Json::object();
    json["name"] = name;
    putIfPresent(json, "title", title);
    putIfPresent(json, "phone", phone);
    putIfPresent(json, "email", email);
    json["is_primary"] = isPrimary;
    return json;
}

#define KELU_REST_PARTY_ADDRESS_FIELDS(F) \
    F(id,        "id")          \
    F(type,      "type")        \
    F(address,   "address")     \
    F(city,      "city")        \
    F(areaId,    "area_id")     \
    F(lat,       "lat")         \
    F(lng,       "lng")         \
    F(isDefault, "is_default")

KELU_REST_JSON(PartyAddress, KELU_REST_PARTY_ADDRESS_FIELDS)

Json PartyAddress::toPayload() const {
    // Type, address and the default flag go out even when empty or false; only the optional
    // members can be missing.
    Json json = Json::object();
    json["type"] = type;
    json["address"] = address;
    putIfPresent(json, "city", city);
    putIfPresent(json, "area_id", areaId);
    putIfPresent(json, "lat", lat);
    putIfPresent(json, "lng", lng);
    json["is_default"] = isDefault;
    return json;
}

}  // namespace rest

}  // namespace kelu

#include "data/models/parties/party_contact.h"

#include "data/models/model_json.h"

namespace rest {

namespace {

template <typename T>
void putIfPresent(Json &json, const char *key, const std::optional<T> &value) {
    if (value) json[key] = *value;
}

}  // namespace

PartyContact PartyContact::fromJson(const Json &json) {
    PartyContact contact;
    contact.id = asIntOrNull(jsonField(json, "id"));
    contact.name = asString(jsonField(json, "name"));
    contact.title = asStringOrNull(jsonField(json, "title"));
    contact.phone = asStringOrNull(jsonField(json, "phone"));
    contact.email = asStringOrNull(jsonField(json, "email"));
    contact.isPrimary = asBool(jsonField(json, "is_primary"));
    return contact;
}

Json PartyContact::toJson() const {
    Json json = Json::object();
    json["id"] = orNull(id);
    json["name"] = name;
    json["title"] = orNull(title);
    json["phone"] = orNull(phone);
    json["email"] = orNull(email);
    json["is_primary"] = isPrimary;
    return json;
}

Json PartyContact::toPayload() const {
    Json json = Json::object();
    json["name"] = name;
    putIfPresent(json, "title", title);
    putIfPresent(json, "phone", phone);
    putIfPresent(json, "email", email);
    json["is_primary"] = isPrimary;
    return json;
}

PartyAddress PartyAddress::fromJson(const Json &json) {
    PartyAddress address;
    address.id = asIntOrNull(jsonField(json, "id"));
    address.type = asString(jsonField(json, "type"), "billing");
    address.address = asString(jsonField(json, "address"));
    address.city = asStringOrNull(jsonField(json, "city"));
    address.areaId = asIntOrNull(jsonField(json, "area_id"));
    address.lat = asDoubleOrNull(jsonField(json, "lat"));
    address.lng = asDoubleOrNull(jsonField(json, "lng"));
    address.isDefault = asBool(jsonField(json, "is_default"));
    return address;
}

Json PartyAddress::toJson() const {
    Json json = Json::object();
    json["id"] = orNull(id);
    json["type"] = type;
    json["address"] = address;
    json["city"] = orNull(city);
    json["area_id"] = orNull(areaId);
    json["lat"] = orNull(lat);
    json["lng"] = orNull(lng);
    json["is_default"] = isDefault;
    return json;
}

Json PartyAddress::toPayload() const {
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

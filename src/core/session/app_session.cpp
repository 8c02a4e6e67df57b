/*
 * Builds the session of a signed-in user from JSON, writes it back as JSON and answers what the
 * user may open or do. fromJson accepts more than one shape of input and fills gaps with defaults,
 * while toJson writes a single shape that fromJson can read again. The queries use only the fields
 * filled this way and change nothing.
 */
#include "core/session/app_session.h"

#include <algorithm>
#include <cctype>

namespace kelu {

namespace {

std::map<std::string, bool> boolMap(const Json &value) {
    std::map<std::string, bool> out;
    // Named so that it outlives the loop: items() refers to the object it is called on.
    const Json map = asMap(value);
    for (const auto &[key, flag] : map.items()) out[key] = asBool(flag);
    return out;
}

Json boolMapJson(const std::map<std::string, bool> &map) {
    Json json = Json::object();
    for (const auto &[key, flag] : map) json[key] = flag;
    return json;
}

// A list grants each name in it, so ["a","b"] becomes a and b set to true; an object keeps its own
// flags, including false ones.
std::map<std::string, bool> readPermissions(const Json &value) {
    if (value.is_array()) {
        std::map<std::string, bool> out;
        for (const Json &element : value) out[asString(element)] = true;
        return out;
    }
    return boolMap(value);
}

// The store summary of a reply that has no "settings": name and currency of the company.
Json summaryFromCompany(const Json &company) {
    std::string currency = asString(jsonField(company, "base_currency"), "ILS");
    // The cast to unsigned char is needed because toupper is undefined for negative values. Upper
    // case comes before the symbol lookup, so "ils" and "ILS" get the same symbol.
    for (char &c : currency) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Json summary = Json::object();
    summary["company_name"] = jsonField(company, "name");
    summary["currency"] = currency;
    summary["currency_symbol"] = sessionCurrencySymbol(currency);
    return summary;
}

// A missing name and a name set to false both give false.
template <typename Map>
bool lookup(const Map &map, std::string_view key) {
    const auto it = map.find(std::string(key));
    return it != map.end() && it->second;
}

}  // namespace

AppSession AppSession::fromJson(const Json &json) {
    AppSession session;
    const Json company = asMap(jsonField(json, "company"));

    session.permissions = readPermissions(jsonField(json, "permissions"));
    session.features = boolMap(jsonField(json, "features"));

    const Json &settings = jsonField(json, "settings");
    // Only absent or null settings are derived from the company; an empty object is used as it is.
    session.settings = StoreSummary::fromJson(settings.is_null() ? summaryFromCompany(company)
                                                                 : asMap(settings));
    session.user = AppUser::fromJson(asMap(jsonField(json, "user")));

    const Json &services = jsonField(json, "services");
    if (services.is_array()) {
        for (const Json &element : services) session.services.push_back(asString(element));
    }
    session.scopes = UserScopes::fromJson(asMap(jsonField(json, "scopes")));

    session.simpleMode = asBool(jsonField(company, "simple_mode"));
    session.businessType = asString(jsonField(company, "business_type"), "retail");
    session.uiFeatures = boolMap(jsonField(company, "ui_features"));
    return session;
}

Json AppSession::toJson() const {
    Json json = Json::object();
    json["user"] = user.toJson();
    json["services"] = services;
    json["permissions"] = boolMapJson(permissions);
    json["features"] = boolMapJson(features);
    json["settings"] = settings.toJson();
    json["scopes"] = scopes.toJson();
    // Leaves out the company's name and currency: "settings" is always written above, so fromJson
    // does not need them.
    Json company = Json::object();
    company["simple_mode"] = simpleMode;
    company["ui_features"] = boolMapJson(uiFeatures);
    company["business_type"] = businessType;
    json["company"] = std::move(company);
    return json;
}

bool AppSession::can(std::string_view permission) const { return lookup(permissions, permission); }

bool AppSession::hasFeature(std::string_view feature) const { return lookup(features, feature); }

bool AppSession::hasService(std::string_view service) const {
    return std::find(services.begin(), services.end(), service) != services.end();
}

bool AppSession::showsAdvanced(std::string_view key) const {
    // Outside simple mode everything shows; within it, only keys whose flag is true.
    return !simpleMode || lookup(uiFeatures, key);
}

bool AppSession::canPos() const { return hasService("pos"); }

bool AppSession::canRestaurant() const {
    // Both are required even of administrators, who skip only the permission check below.
    if (!hasFeature("restaurant") || !hasService("pos")) return false;
    if (user.isAdmin || user.isSuperAdmin) return true;
    return std::any_of(permissions.begin(), permissions.end(), [](const auto &entry) {
        // rfind from position 0 tests the prefix: "restaurant.orders" set to true passes,
        // "restaurant" without the dot does not.
        return entry.second && entry.first.rfind("restaurant.", 0) == 0;
    });
}

// A company without a business type counts as "retail" in fromJson, so it does not open the
// restaurant.
bool AppSession::opensRestaurant() const { return canRestaurant() && businessType != "retail"; }

}  // namespace kelu

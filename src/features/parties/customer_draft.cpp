/*
 * Converts a stored party into editable form text, and that text back into the JSON body of a
 * save. CustomerDraft::of() fills the draft, the check functions judge single typed texts, and
 * payload() builds the body. Typed text is trimmed inside the checks and payload(), not in the
 * draft itself. payload() runs no check: a payment term that does not parse goes out as 0 and such
 * a credit limit as null, so the checks have to come first.
 */
#include "features/parties/customer_draft.h"

#include "base/text/number_text.h"
#include "base/text/trimmed.h"
#include "data/models/parties/party.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace kelu::features::parties {

namespace {

std::string trimmedText(std::string_view text) { return trimmed(std::string(text)); }

void putText(Json &body, const char *key, std::string_view text) {
    const std::string value = trimmedText(text);
    // Blank text leaves the key out, so a field of spaces is sent the same way as an empty one.
    if (!value.empty()) body[key] = value;
}

void putId(Json &body, const char *key, const std::optional<std::int64_t> &id) {
    if (id) body[key] = *id;
}

std::string upper(std::string text) {
    // std::toupper is undefined for negative values other than EOF, which non-ASCII bytes are
    // where char is signed; hence the unsigned char parameter.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::optional<double> decimalOf(std::string_view text) {
    const std::string value = trimmedText(text);
    // Blank and unparsable text both end as nullopt, so checks that accept a blank test for it
    // before calling this.
    if (value.empty()) return std::nullopt;
    return parseDecimalText(value);
}

}  // namespace

Json creditLimitPayload(std::string_view text) {
    const std::optional<double> limit = decimalOf(text);
    if (!limit || *limit < 0) return Json();
    return *limit;
}

bool currencyPasses(std::string_view text) {
    const std::string value = trimmedText(text);
    // Three characters, whatever their script: counted as code points.
    std::size_t points = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "€US" is five bytes but
    // counts as 3.
    for (const unsigned char c : value) points += (c & 0xC0) != 0x80;
    return value.empty() || points == 3;
}

bool paymentTermPasses(std::string_view text) {
    const std::optional<std::int64_t> days = parseIntegerText(trimmedText(text));
    return days && *days >= 0 && *days <= 365;
}

bool creditLimitPasses(std::string_view text) {
    if (trimmedText(text).empty()) return true;
    const std::optional<double> limit = decimalOf(text);
    return limit && *limit >= 0;
}

bool commissionRatePasses(std::string_view text) {
    if (trimmedText(text).empty()) return true;
    const std::optional<double> rate = decimalOf(text);
    return rate && *rate >= 0 && *rate <= 100;
}

bool namePasses(std::string_view text) { return !trimmedText(text).empty(); }

CustomerDraft CustomerDraft::of(const rest::Party &party, bool creditLimitNull) {
    CustomerDraft draft;
    auto text = [](const std::optional<std::string> &value) { return value.value_or(std::string()); };
    draft.code = text(party.code);
    draft.name = party.name;
    draft.nameEn = text(party.nameEn);
    draft.taxNumber = text(party.taxNumber);
    draft.idNumber = text(party.idNumber);
    draft.email = text(party.email);
    draft.phone = text(party.phone);
    draft.mobile = text(party.mobile);
    draft.notes = text(party.notes);
    draft.currency = party.currency;
    draft.paymentTerm = std::to_string(party.paymentTermsDays);
    // A negative stored limit gives an empty field too. A limit of 0 becomes "0.00", which
    // payload() sends as a real limit, so zero and no limit stay apart.
    if (!creditLimitNull && party.creditLimit >= 0) {
        char limit[64];
        std::snprintf(limit, sizeof limit, "%.2f", party.creditLimit);
        draft.creditLimit = limit;
    }
    draft.salesmanActive = party.salesmanIsActive.value_or(true);
    draft.commissionType = party.salesmanCommissionType.value_or("percent_of_sales");
    if (party.salesmanCommissionRate) draft.commissionRate = shortestDoubleText(*party.salesmanCommissionRate);
    draft.kind = party.kind;
    draft.creditPolicy = party.creditPolicy;
    draft.active = party.isActive;
    draft.areaId = party.areaId;
    draft.groupId = party.groupId;
    draft.salesmanId = party.salesmanId;
    draft.priceListId = party.priceListId;
    // setRole() only refuses to remove the last role, so a party stored without one gets
    // "customer" here.
    draft.roles = party.roles.empty() ? std::vector<std::string>{"customer"} : party.roles;
    draft.contacts = party.contacts;
    draft.addresses = party.addresses;
    return draft;
}

bool CustomerDraft::hasRole(const std::string &role) const { return std::find(roles.begin(), roles.end(), role) != roles.end(); }

bool CustomerDraft::setRole(const std::string &role, bool on) {
    if (on) {
        if (!hasRole(role)) roles.push_back(role);
        return true;
    }
    // The last role stays: a party always holds one.
    if (roles.size() > 1) std::erase(roles, role);
    // May still be true after a removal: with only "customer" held, setRole("customer", false)
    // changes nothing and returns true.
    return hasRole(role);
}

Json CustomerDraft::payload() const {
    Json body = Json::object();
    putText(body, "code", code);
    // Set even when blank, unlike the optional texts around it; namePasses() is what refuses a
    // blank name.
    body["name"] = trimmedText(name);
    putText(body, "name_en", nameEn);
    body["kind"] = kind;
    putText(body, "tax_number", taxNumber);
    putText(body, "id_number", idNumber);
    putText(body, "email", email);
    putText(body, "phone", phone);
    putText(body, "mobile", mobile);
    putId(body, "area_id", areaId);
    putId(body, "group_id", groupId);
    putId(body, "salesman_id", salesmanId);
    putId(body, "price_list_id", priceListId);
    putText(body, "currency", upper(trimmedText(currency)));
    body["payment_terms_days"] = parseIntegerText(trimmedText(paymentTerm)).value_or(0);
    body["credit_limit"] = creditLimitPayload(creditLimit);
    body["credit_policy"] = creditPolicy;
    putText(body, "notes", notes);
    body["is_active"] = active;
    body["roles"] = roles;
    if (hasRole("salesman")) {
        // Without a parsable rate the rule stays null, and the chosen commission type is not sent
        // either.
        Json rule;
        if (const std::optional<double> rate = decimalOf(commissionRate)) rule = Json{{"type", commissionType}, {"rate", *rate}};
        body["salesman"] = Json{{"is_active", salesmanActive}, {"commission_rule", rule}};
    }
    // Starting from an array makes an empty list go out as [] and not as null.
    Json contactList = Json::array();
    for (const rest::PartyContact &contact : contacts) contactList.push_back(contact.toPayload());
    body["contacts"] = contactList;
    Json addressList = Json::array();
    for (const rest::PartyAddress &address : addresses) addressList.push_back(address.toPayload());
    body["addresses"] = addressList;
    return body;
}

}  // namespace kelu::features::parties

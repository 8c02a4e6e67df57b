/*
 * Converts the settings map into an editable state and back into a request body. fromSettings
 * fills the state with defaults for what it cannot use, the two setters switch order types on and
 * off, and body produces the values to send. The service charge and auto-lock fields stay as typed
 * text in between, so they are parsed and limited only when body runs. The QR helpers stand apart
 * and keep no state.
 */
#include "restaurant/domain/rst_general_settings.h"

#include "base/json/json_utils.h"
#include "base/text/trimmed.h"
#include "base/text/two_digits.h"
#include "restaurant/domain/rst_json_readers.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

using J = RstJsonReaders;

// A stored text setting: the text, the default when absent or empty (any other text is kept).
std::string settingText(const Json &settings, const char *key, const char *fallback) {
    const std::string text = J::string(jsonField(settings, key));
    return text.empty() ? std::string(fallback) : text;
}

bool holds(const std::vector<std::string> &list, const std::string &value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

namespace RstOrderTypes {

// The order of this list is the order that with() writes, so moving an entry changes the saved
// lists. Built once and shared by reference.
const std::vector<std::string> &canonical() {
    static const std::vector<std::string> types{"DINE_IN", "TAKEAWAY", "DELIVERY", "COUNTER"};
    return types;
}

bool isOrderType(std::string_view text) {
    const auto &all = canonical();
    return std::find(all.begin(), all.end(), text) != all.end();
}

// Matching is exact and nothing is sorted: ["DELIVERY", "delivery", 5, "DINE_IN"] gives DELIVERY,
// DINE_IN.
std::vector<std::string> read(const Json &list) {
    std::vector<std::string> out;
    if (!list.is_array()) return out;
    for (const Json &entry : list) {
        if (!entry.is_string()) continue;
        const std::string text = entry.get<std::string>();
        if (isOrderType(text)) out.push_back(text);
    }
    return out;
}

// Walking the canonical list rather than the given one sorts the result and drops repeats:
// COUNTER, DINE_IN plus DELIVERY gives DINE_IN, DELIVERY, COUNTER. A type outside the canonical
// list adds nothing.
std::vector<std::string> with(const std::vector<std::string> &types, const std::string &type) {
    std::vector<std::string> out;
    for (const std::string &known : canonical())
        if (known == type || holds(types, known)) out.push_back(known);
    return out;
}

// Unlike with(), this leaves the remaining types in the order they came. A type that is not in the
// list returns it unchanged.
std::vector<std::string> without(const std::vector<std::string> &types, const std::string &type, bool keepOne) {
    if (!holds(types, type) || (keepOne && types.size() <= 1)) return types;
    std::vector<std::string> out;
    for (const std::string &t : types)
        if (t != type) out.push_back(t);
    return out;
}

}  // namespace RstOrderTypes

std::string rstDecimalText(double value) {
    if (!std::isfinite(value)) return "0";
    // The bound keeps the cast inside the range of long long, where going beyond would be
    // undefined. The cast also turns minus zero into "0". Whole values from 1e15 on take the
    // shortest form below, which may use an exponent.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value)).ptr;
        return std::string(buffer, end);
    }
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

double rstTypedNumber(std::string_view text) {
    const std::optional<double> value = parseDecimalText(trimmed(text));
    return value.value_or(0.0);
}

std::int64_t rstTypedInteger(std::string_view text, std::int64_t fallback) {
    const std::string clean = trimmed(text);
    if (const std::optional<std::int64_t> value = parseIntegerText(clean)) return *value;
    // Digits beyond the integer range still read as a (very large) number, so a clamp applies.
    if (!clean.empty() && std::all_of(clean.begin(), clean.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return INT64_MAX;
    return fallback;
}

// Hour and minute fall back separately: "25:10" gives 6 and 10, "7:75" gives 7 and 0. Without a
// colon, substr takes the whole text as the hour, so "08" gives 8 and 0.
std::pair<int, int> rstTimeOfDay(std::string_view text) {
    const std::size_t colon = text.find(':');
    const std::optional<std::int64_t> hour = parseIntegerText(trimmed(text.substr(0, colon)));
    std::optional<std::int64_t> minute;
    if (colon != std::string_view::npos) minute = parseIntegerText(trimmed(text.substr(colon + 1)));
    const bool hourOk = hour && *hour >= 0 && *hour <= 23;
    const bool minuteOk = minute && *minute >= 0 && *minute <= 59;
    return {hourOk ? int(*hour) : 6, minuteOk ? int(*minute) : 0};
}

std::string rstTimeText(int hour, int minute) { return twoDigits(hour) + ":" + twoDigits(minute); }

RstGeneralSettings RstGeneralSettings::fromSettings(const Json &settingsValue) {
    const Json settings = J::map(settingsValue);
    RstGeneralSettings out;
    out.businessType = settingText(settings, "company.business_type", "restaurant");
    out.orderTypes = RstOrderTypes::read(jsonField(settings, "rst.order_types"));
    // read() has just replaced the member's default, so a missing list or one with no known type
    // must be given DINE_IN again here.
    if (out.orderTypes.empty()) out.orderTypes = {"DINE_IN"};
    const Json lists = J::map(jsonField(settings, "rst.order_type_price_lists"));
    // Every key is copied, whether or not its type is enabled; body does the filtering.
    for (auto it = lists.begin(); it != lists.end(); ++it) out.typeLists[it.key()] = J::intOrNull(it.value());
    const Json charge = J::map(jsonField(settings, "rst.service_charge"));
    // Anything other than an exact "FIXED" becomes PERCENT, so body can only send one of these two
    // modes.
    out.scMode = J::string(jsonField(charge, "mode")) == "FIXED" ? "FIXED" : "PERCENT";
    out.scValue = rstDecimalText(J::number(jsonField(charge, "value")));
    // An empty result stays empty, unlike orderTypes: a charge may apply to no type at all.
    out.scTypes = RstOrderTypes::read(jsonField(charge, "order_types"));
    out.counterTiming = settingText(settings, "rst.counter_payment_timing", "BEFORE");
    out.afterClose = settingText(settings, "rst.table_after_close", "AVAILABLE");
    out.dayStart = settingText(settings, "rst.day_start_time", "06:00");
    // Held as text because it backs an input field; the limit of 3600 is applied in body, not
    // here.
    out.autoLock = std::to_string(J::integer(jsonField(settings, "rst.auto_lock_seconds")));
    out.defaultStation = J::intOrNull(jsonField(settings, "rst.default_station_id"));
    out.cashTips = J::boolean(jsonField(settings, "rst.record_cash_tips"));
    return out;
}

// An unknown type is ignored. Switching on rebuilds the list in canonical order, so a list loaded
// in another order is rearranged by the first such change.
void RstGeneralSettings::setOrderType(const std::string &type, bool on) {
    if (!RstOrderTypes::isOrderType(type)) return;
    orderTypes = on ? RstOrderTypes::with(orderTypes, type) : RstOrderTypes::without(orderTypes, type, true);
}

void RstGeneralSettings::setServiceChargeType(const std::string &type, bool on) {
    if (!RstOrderTypes::isOrderType(type)) return;
    scTypes = on ? RstOrderTypes::with(scTypes, type) : RstOrderTypes::without(scTypes, type, false);
}

Json RstGeneralSettings::body() const {
    Json lists = Json::object();
    // Going through orderTypes leaves out the lists remembered for types that are off. An enabled
    // type without a list is sent as null; the test asks whether an id is present, so an id of 0
    // would still be sent.
    for (const std::string &type : orderTypes) {
        const auto found = typeLists.find(type);
        lists[type] = found != typeLists.end() && found->second ? Json(*found->second) : Json();
    }
    Json charge = Json::object();
    charge["mode"] = scMode;
    // The value travels as text, not as a JSON number. Unreadable or negative input becomes "0",
    // and "12.50" is sent as "12.5".
    charge["value"] = rstDecimalText(std::max(0.0, rstTypedNumber(scValue)));
    charge["order_types"] = scTypes;
    Json values = Json::object();
    // The dotted names are single flat keys, not paths into nested objects; fromSettings looks
    // them up in the same form.
    values["company.business_type"] = businessType;
    values["rst.order_types"] = orderTypes;
    values["rst.order_type_price_lists"] = std::move(lists);
    values["rst.service_charge"] = std::move(charge);
    values["rst.record_cash_tips"] = cashTips;
    values["rst.counter_payment_timing"] = counterTiming;
    values["rst.table_after_close"] = afterClose;
    values["rst.day_start_time"] = dayStart;
    // "99999" is sent as 3600, and an empty or unreadable field as 0. Digits too long for an
    // integer arrive as INT64_MAX and so also end at 3600 instead of 0.
    values["rst.auto_lock_seconds"] = std::clamp<std::int64_t>(rstTypedInteger(autoLock), 0, kMaxAutoLock);
    values["rst.default_station_id"] = defaultStation ? Json(*defaultStation) : Json();
    return Json{{"values", std::move(values)}};
}

namespace RstQrSettings {

// The finite test comes first because rstDecimalText would write such a value as "0", which would
// look like a stored limit of zero instead of an empty field.
std::string maxOrderText(const Json &stored) {
    const std::optional<double> value = J::doubleOrNull(stored);
    return value && std::isfinite(*value) ? rstDecimalText(*value) : std::string();
}

// The match is exact, so a missing, misspelt or unknown mode falls back to the one that is not
// automatic.
std::string acceptMode(const Json &stored) {
    const std::string mode = J::string(stored);
    return mode == "AUTO_OPEN_TABLES" || mode == "AUTO_ALWAYS" ? mode : "MANUAL";
}

Json body(const std::string &key, Json value) {
    Json qr = Json::object();
    qr[key] = std::move(value);
    // The doubled braces around "rst.qr" are needed: with single ones nlohmann would build a
    // two-element array instead of an object. Only the one changed key is included.
    return Json{{"values", {{"rst.qr", std::move(qr)}}}};
}

}  // namespace RstQrSettings

}  // namespace kelu

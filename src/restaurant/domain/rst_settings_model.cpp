/*
 * Reads restaurant settings from JSON into typed fields and answers questions from them, such as
 * whether a service charge applies or which business day a moment falls in. fromMap is the entry
 * point; it hands the service charge part to ServiceChargeConfig::fromJson and reads the rest
 * through RstJsonReaders, with defaults for what is missing. The query methods change nothing.
 * businessDay also depends on the process's local time zone.
 */
#include "restaurant/domain/rst_settings_model.h"

#include "base/json/json_utils.h"
#include "restaurant/domain/rst_json_readers.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

using J = RstJsonReaders;

// One part of "HH:MM" as a whole number of the int range; anything else 0.
int timePart(std::string_view text) {
    // The range is checked before narrowing, so a huge number becomes 0 and does not wrap into a
    // plausible time.
    const auto value = parseIntegerText(text);
    return value && *value >= INT_MIN && *value <= INT_MAX ? int(*value) : 0;
}

} // namespace

ServiceChargeConfig ServiceChargeConfig::fromJson(const Json &value) {
    const Json map = J::map(value);
    ServiceChargeConfig out;
    if (map.empty()) return out;
    std::string mode = J::string(jsonField(map, "mode"), "NONE");
    std::transform(mode.begin(), mode.end(), mode.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    // Upper-casing lets "percent" pass; an unknown mode becomes "NONE", which appliesTo treats as
    // no charge.
    out.mode = (mode == "PERCENT" || mode == "FIXED") ? mode : "NONE";
    // The order of the arguments matters: max returns its first one when the comparison fails, so
    // NaN becomes 0 here, as a negative value does.
    out.value = std::max(0.0, J::number(jsonField(map, "value")));
    out.taxable = J::boolean(jsonField(map, "taxable"), true);
    auto types = map.find("order_types");
    if (types != map.end() && types->is_array() && !types->empty()) {
        // The default types are dropped only once a non-empty list is present. Its texts are kept
        // without the check for known names that fromMap makes.
        out.orderTypes.clear();
        for (const Json &t : *types) out.orderTypes.push_back(J::string(t));
    }
    return out;
}

bool ServiceChargeConfig::appliesTo(const std::string &orderType) const {
    // Written as a negation so that NaN is refused along with zero.
    if (mode == "NONE" || !(value > 0)) return false;
    return std::find(orderTypes.begin(), orderTypes.end(), orderType) != orderTypes.end();
}

RstSettingsModel RstSettingsModel::fromMap(const Json &settings) {
    const Json map = J::map(settings);
    const auto at = [&](const char *key) -> const Json & {
        // Static because the lambda returns a reference, which must outlive the call when the key
        // is missing.
        static const Json none;
        auto it = map.find(key);
        return it == map.end() ? none : *it;
    };
    RstSettingsModel m;
    const Json &types = at("order_types");
    if (types.is_array() && !types.empty()) {
        static const std::vector<std::string> known = {"DINE_IN", "TAKEAWAY", "DELIVERY", "COUNTER"};
        // Unknown names are skipped after the defaults are cleared, so a list holding only unknown
        // names leaves no order types.
        m.orderTypes.clear();
        for (const Json &t : types) {
            const std::string text = J::string(t);
            if (std::find(known.begin(), known.end(), text) != known.end()) m.orderTypes.push_back(text);
        }
    }
    m.serviceCharge = ServiceChargeConfig::fromJson(at("service_charge"));
    // The field's own default is passed as the fallback, so a missing text keeps it; the same
    // holds for the next three.
    m.counterPaymentTiming = J::string(at("counter_payment_timing"), m.counterPaymentTiming);
    m.qrAcceptMode = J::string(at("qr_accept_mode"), m.qrAcceptMode);
    m.tableAfterClose = J::string(at("table_after_close"), m.tableAfterClose);
    m.dayStartTime = J::string(at("day_start_time"), m.dayStartTime);
    m.autoLockSeconds = J::integer(at("auto_lock_seconds"), 30);
    m.reservationWindowMinutes = J::integer(at("reservation_window_minutes"), 30);
    m.defaultStationId = J::intOrNull(at("default_station_id"));
    const Json lists = J::map(at("order_type_price_lists"));
    // An entry whose value does not read as an integer is skipped, and priceListFor then gives
    // none for that order type.
    for (auto it = lists.begin(); it != lists.end(); ++it)
        if (auto id = J::intOrNull(it.value())) m.priceLists[it.key()] = *id;
    return m;
}

// A moment before the day's start belongs to the previous date: with a start of "04:00", 02:30 on
// the 5th gives the 4th, and 04:00 itself gives the 5th.
std::string RstSettingsModel::businessDay(std::chrono::sys_seconds at) const {
    const std::string_view start(dayStartTime);
    const std::size_t colon = start.find(':');
    const int hour = timePart(start.substr(0, colon));
    // A third part after another colon is ignored, as a missing minute counts as 0.
    const int minute = colon == std::string_view::npos ? 0 : timePart(start.substr(colon + 1, start.find(':', colon + 1) - colon - 1));
    // The start as a time of day, wrapped into the day as a clock would.
    long long startSeconds = (static_cast<long long>(hour) * 3600 + static_cast<long long>(minute) * 60) % 86400;
    // The remainder keeps the sign of the dividend, so an hour of -1 leaves -3600, which becomes
    // 82800, or 23:00.
    if (startSeconds < 0) startSeconds += 86400;

    std::time_t moment = static_cast<std::time_t>(at.time_since_epoch().count());
    std::tm local{};
    localtime_r(&moment, &local);
    std::tm dayStart = local;
    dayStart.tm_hour = 0;
    dayStart.tm_min = 0;
    // mktime normalises the fields, so 14400 seconds after midnight turn into 04:00.
    dayStart.tm_sec = static_cast<int>(startSeconds);
    // Lets mktime work out daylight saving for the start itself; the flag copied from the moment
    // may differ on a day when the clocks change.
    dayStart.tm_isdst = -1;
    if (moment < std::mktime(&dayStart)) {
        moment -= 86400;
        // The date is worked out anew from the earlier moment, so stepping back from the first of
        // a month lands on the last day of the one before.
        localtime_r(&moment, &local);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

std::optional<std::int64_t> RstSettingsModel::priceListFor(const std::string &orderType) const {
    auto it = priceLists.find(orderType);
    if (it == priceLists.end()) return std::nullopt;
    return it->second;
}

bool RstSettingsModel::payBeforeKitchen(const std::string &orderType) const {
    // The timing is compared exactly, including case, and dine-in and delivery orders give false
    // whatever it says.
    return counterPaymentTiming == "BEFORE" && (orderType == "COUNTER" || orderType == "TAKEAWAY");
}

}  // namespace kelu

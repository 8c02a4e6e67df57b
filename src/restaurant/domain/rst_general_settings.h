// The rules of the restaurant settings the manager edits against the cloud (the settings screen's
// general and QR tabs): the order types in their canonical order, the edit state read from the
// cloud's settings map and the PUT /rst/settings body made from it, the clamps of the number
// fields and the number texts. Qt-free.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelu {

namespace RstOrderTypes {

// DINE_IN, TAKEAWAY, DELIVERY, COUNTER.
const std::vector<std::string> &canonical();
bool isOrderType(std::string_view text);
// The elements of a stored list that are order types, in the list's order (none for no list).
std::vector<std::string> read(const nlohmann::ordered_json &list);
// The list in canonical order with the type added.
std::vector<std::string> with(const std::vector<std::string> &types, const std::string &type);
// The list without the type; with `keepOne` the last type stays.
std::vector<std::string> without(const std::vector<std::string> &types, const std::string &type, bool keepOne);

}  // namespace RstOrderTypes

// A number as the settings write it: a whole number as its integer digits (10, 150), any other
// in its shortest decimal form (12.5, 99.5).
std::string rstDecimalText(double value);
// A typed number: the trimmed text read as a real number, 0 when it does not read.
double rstTypedNumber(std::string_view text);
// A typed integer: the trimmed text read as an integer, `fallback` when it does not read.
std::int64_t rstTypedInteger(std::string_view text, std::int64_t fallback = 0);

// A time "HH:mm" of a day-start setting: the hour before the colon (6 when it does not read), the
// minute after it (0 when missing or unreadable).
std::pair<int, int> rstTimeOfDay(std::string_view text);
std::string rstTimeText(int hour, int minute);

struct RstGeneralSettings {
    static constexpr std::int64_t kMaxAutoLock = 3600;

    std::string businessType = "restaurant";
    std::vector<std::string> orderTypes{"DINE_IN"};  // never empty
    // Order type to price-list id; none is the cashier's list. Kept for types switched off, so a
    // type switched on again gets its list back.
    std::map<std::string, std::optional<std::int64_t>> typeLists;
    std::string scMode = "PERCENT";
    std::vector<std::string> scTypes;
    std::string scValue = "0";  // the value field's text
    bool cashTips = false;
    std::string counterTiming = "BEFORE";
    std::string afterClose = "AVAILABLE";
    std::string dayStart = "06:00";
    std::string autoLock = "0";  // the field's text
    std::optional<std::int64_t> defaultStation;

    // From the cloud's settings map; every unreadable value takes its assumed value.
    static RstGeneralSettings fromSettings(const nlohmann::ordered_json &settings);

    // A chip of the enabled order types: on adds in canonical order, off removes unless it is
    // the last one.
    void setOrderType(const std::string &type, bool on);
    // A chip of the service charge's order types (the list may become empty).
    void setServiceChargeType(const std::string &type, bool on);

    // {"values": {...}} of PUT /rst/settings.
    nlohmann::ordered_json body() const;
};

namespace RstQrSettings {

// The max-order field's text for the stored value: empty for none, else its number text.
std::string maxOrderText(const nlohmann::ordered_json &stored);
// "MANUAL" unless the stored mode is one of the two automatic ones.
std::string acceptMode(const nlohmann::ordered_json &stored);
// {"values": {"rst.qr": {key: value}}}
nlohmann::ordered_json body(const std::string &key, nlohmann::ordered_json value);

}  // namespace RstQrSettings

}  // namespace kelu

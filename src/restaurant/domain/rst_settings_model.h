// The typed restaurant settings with their defaults, built from the decoded settings map of the
// configuration store on each use; plain immutable values.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

struct ServiceChargeConfig {
    std::string mode = "NONE"; // "NONE", "PERCENT" or "FIXED"
    double value = 0.0;        // never negative
    bool taxable = true;
    std::vector<std::string> orderTypes = {"DINE_IN"};

    static ServiceChargeConfig fromJson(const nlohmann::ordered_json &value);
    bool appliesTo(const std::string &orderType) const;
    bool operator==(const ServiceChargeConfig &) const = default;
};

struct RstSettingsModel {
    ServiceChargeConfig serviceCharge;
    std::vector<std::string> orderTypes = {"DINE_IN", "TAKEAWAY", "DELIVERY", "COUNTER"};
    std::map<std::string, std::int64_t> priceLists;
    std::string counterPaymentTiming = "BEFORE";
    std::string qrAcceptMode = "AUTO_OPEN_TABLES";
    std::int64_t autoLockSeconds = 30;
    std::optional<std::int64_t> defaultStationId;
    std::string tableAfterClose = "CLEANING";
    std::string dayStartTime = "05:00";
    std::int64_t reservationWindowMinutes = 30;

    // From setting key to decoded value; every unreadable value takes its default.
    static RstSettingsModel fromMap(const nlohmann::ordered_json &settings);

    // The business day of a moment as "yyyy-MM-dd": local times before the day start belong to
    // the day before.
    std::string businessDay(std::chrono::sys_seconds at) const;
    std::optional<std::int64_t> priceListFor(const std::string &orderType) const;
    bool payBeforeKitchen(const std::string &orderType) const;
    bool operator==(const RstSettingsModel &) const = default;
};

}  // namespace kelu

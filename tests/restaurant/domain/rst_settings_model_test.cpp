/*
 * Feeds small JSON maps to RstSettingsModel::fromMap and ServiceChargeConfig::fromJson and
 * compares the resulting fields, or what the model's query methods derive from them, with expected
 * values. Default-constructed objects serve as the baseline for absent input. The tests share no
 * state, so each can run alone.
 */
#include "restaurant/domain/rst_settings_model.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <vector>

namespace kelu {

using Json = nlohmann::ordered_json;

TEST(RstSettingsModel, EmptyMapGivesTheDefaults) {
    EXPECT_EQ(RstSettingsModel::fromMap(Json::object()), RstSettingsModel{});
    EXPECT_EQ(RstSettingsModel{}.serviceCharge, ServiceChargeConfig{});
}

TEST(RstSettingsModel, ReadsValuesLeniently) {
    struct Case {
        Json orderTypes;
        std::vector<std::string> expected;
    };
    // An array is filtered entry by entry, case-sensitively: "dine_in" and 3 are dropped and
    // TAKEAWAY stays. An array holding only unknown names yields an empty list, while an empty
    // array or a bare string falls back to the full four.
    const std::vector<Case> cases = {
        {Json::array({"TAKEAWAY", "dine_in", 3}), {"TAKEAWAY"}},
        {Json::array({"BRUNCH"}), {}},
        {Json::array(), {"DINE_IN", "TAKEAWAY", "DELIVERY", "COUNTER"}},
        {"DINE_IN", {"DINE_IN", "TAKEAWAY", "DELIVERY", "COUNTER"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RstSettingsModel::fromMap(Json{{"order_types", c.orderTypes}}).orderTypes, c.expected);

    // Numbers may arrive as text ("7", "45") and fractions are cut (4.9 gives 4). A boolean is no
    // number, so the window stays at 30, and an empty time gives 05:00.
    const auto m = RstSettingsModel::fromMap(Json{
        {"order_type_price_lists", {{"DINE_IN", 3}, {"TAKEAWAY", "7"}, {"DELIVERY", "x"}}},
        {"auto_lock_seconds", "45"},
        {"reservation_window_minutes", true},
        {"default_station_id", 4.9},
        {"day_start_time", ""}});
    EXPECT_EQ(m.priceListFor("DINE_IN"), 3);
    EXPECT_EQ(m.priceListFor("TAKEAWAY"), 7);
    EXPECT_EQ(m.priceListFor("DELIVERY"), std::nullopt);
    EXPECT_EQ(m.autoLockSeconds, 45);
    EXPECT_EQ(m.reservationWindowMinutes, 30);
    EXPECT_EQ(m.defaultStationId, 4);
    EXPECT_EQ(m.dayStartTime, "05:00");
}

TEST(RstSettingsModel, ServiceCharge) {
    auto sc = ServiceChargeConfig::fromJson(Json{{"mode", "percent"}, {"value", 10}});
    EXPECT_EQ(sc.mode, "PERCENT");
    EXPECT_EQ(sc.value, 10.0);
    EXPECT_TRUE(sc.taxable);
    EXPECT_EQ(sc.orderTypes, std::vector<std::string>{"DINE_IN"});
    EXPECT_TRUE(sc.appliesTo("DINE_IN"));
    EXPECT_FALSE(sc.appliesTo("TAKEAWAY"));
    // A negative charge becomes 0, and a zero charge does not apply even to DINE_IN, the type
    // listed when none is given.
    auto negative = ServiceChargeConfig::fromJson(Json{{"mode", "PERCENT"}, {"value", -3}});
    EXPECT_EQ(negative.value, 0.0);
    EXPECT_FALSE(negative.appliesTo("DINE_IN"));
    EXPECT_EQ(ServiceChargeConfig::fromJson(Json{{"mode", "TIP"}, {"value", 3}}).mode, "NONE");
    EXPECT_EQ(ServiceChargeConfig::fromJson(Json::object()), ServiceChargeConfig{});
}

TEST(RstSettingsModel, BusinessDayStartsAtTheDayStart) {
    struct Case {
        const char *dayStart;
        std::chrono::sys_seconds local;
        const char *day;
    };
    // A local time of this computer's zone as a moment.
    const auto at = [](int y, int mo, int d, int h, int mi) {
        // std::tm counts years from 1900 and months from 0; tm_isdst = -1 lets mktime work out
        // daylight saving itself.
        std::tm t{};
        t.tm_year = y - 1900;
        t.tm_mon = mo - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        t.tm_isdst = -1;
        return std::chrono::sys_seconds(std::chrono::seconds(std::mktime(&t)));
    };
    // 04:59 still belongs to the day before, across a leap February too. "5" acts like 05:00,
    // whereas "ab:cd" already puts 00:01 in the new day.
    const std::vector<Case> cases = {
        {"05:00", at(2024, 3, 7, 4, 59), "2024-03-06"},
        {"05:00", at(2024, 3, 7, 5, 0), "2024-03-07"},
        {"05:00", at(2024, 3, 7, 23, 30), "2024-03-07"},
        {"05:00", at(2024, 3, 1, 4, 59), "2024-02-29"},
        {"5", at(2024, 3, 7, 4, 59), "2024-03-06"},
        {"ab:cd", at(2024, 3, 7, 0, 1), "2024-03-07"},
        // A start past midnight wraps into the day, as a clock would.
        {"25:30", at(2024, 3, 7, 1, 29), "2024-03-06"},
        {"25:30", at(2024, 3, 7, 1, 30), "2024-03-07"},
    };
    for (const Case &c : cases) {
        auto m = RstSettingsModel::fromMap(Json{{"day_start_time", c.dayStart}});
        EXPECT_EQ(m.businessDay(c.local), c.day) << c.dayStart;
    }
}

TEST(RstSettingsModel, PayBeforeKitchen) {
    // The default timing makes TAKEAWAY pay first as well as COUNTER.
    RstSettingsModel before;
    EXPECT_TRUE(before.payBeforeKitchen("COUNTER"));
    EXPECT_TRUE(before.payBeforeKitchen("TAKEAWAY"));
    EXPECT_FALSE(before.payBeforeKitchen("DINE_IN"));
    EXPECT_FALSE(before.payBeforeKitchen("DELIVERY"));
    auto after = RstSettingsModel::fromMap(Json{{"counter_payment_timing", "AFTER"}});
    EXPECT_FALSE(after.payBeforeKitchen("COUNTER"));
}

}  // namespace kelu

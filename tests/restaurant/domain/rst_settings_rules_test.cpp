// The restaurant settings' rules: the order types' canonical order, the general settings read
// from the cloud's map and the PUT body made from them, the station printer settings with their
// clamps, the station code and the area body.
#include "restaurant/domain/rst_general_settings.h"
#include "restaurant/domain/rst_station_form.h"

#include <gtest/gtest.h>

namespace kelu {
namespace {

using Json = nlohmann::ordered_json;
using Types = std::vector<std::string>;

TEST(RstSettingsRules, OrderTypesKeepTheirCanonicalOrder) {
    // Reading keeps known names only, so the unknown "PIZZA" and the number 3 disappear.
    EXPECT_EQ(RstOrderTypes::read(Json::array({"COUNTER", "PIZZA", 3})), Types{"COUNTER"});
    EXPECT_EQ(RstOrderTypes::with({"DELIVERY", "DINE_IN"}, "TAKEAWAY"), (Types{"DINE_IN", "TAKEAWAY", "DELIVERY"}));
    // The last argument guards the final entry: with true the only enabled type cannot be removed,
    // with false the list may become empty.
    EXPECT_EQ(RstOrderTypes::without({"DINE_IN"}, "DINE_IN", true), Types{"DINE_IN"});
    EXPECT_TRUE(RstOrderTypes::without({"DINE_IN"}, "DINE_IN", false).empty());

    // An empty list, an absent key, a bare string and a list of unknown names must all leave
    // DINE_IN enabled, so the form never starts without an order type.
    for (const Json &stored : {Json::array(), Json(), Json("DINE_IN"), Json::array({"BAR"})}) {
        Json settings = Json::object();
        // A null case stands for the key being absent, so nothing is written to the map.
        if (!stored.is_null()) settings["rst.order_types"] = stored;
        EXPECT_EQ(RstGeneralSettings::fromSettings(settings).orderTypes, Types{"DINE_IN"}) << stored.dump();
    }
}

TEST(RstSettingsRules, TheBodyCarriesEveryKeyInItsOrderWithClampsAndNumberTexts) {
    // The stored values are deliberately uneven: a list id as text, one with a fraction, one for a
    // type that is not enabled, and an unknown type inside the service charge.
    const Json settings{{"company.business_type", "bistro"},
                        {"rst.order_types", Json::array({"DELIVERY", "DINE_IN"})},
                        {"rst.order_type_price_lists", {{"DINE_IN", "7"}, {"DELIVERY", 9.8}, {"COUNTER", 4}}},
                        {"rst.service_charge", {{"mode", "FIXED"}, {"value", "12.50"}, {"order_types", Json::array({"TAKEAWAY", "X"})}}},
                        {"rst.default_station_id", 42}};
    RstGeneralSettings edits = RstGeneralSettings::fromSettings(settings);
    // The charge is held as text for editing and loses its trailing zero on reading, "12.50"
    // becoming "12.5".
    EXPECT_EQ(edits.scValue, "12.5");
    EXPECT_EQ(edits.counterTiming, "BEFORE");
    EXPECT_EQ(edits.dayStart, "06:00");
    // Off and on again: the type gets back the list it had; COUNTER, never enabled, is left out.
    edits.setOrderType("DELIVERY", false);
    edits.setOrderType("TAKEAWAY", true);
    edits.setOrderType("DELIVERY", true);
    // The edit itself is not limited; body() brings 99999 down to 3600.
    edits.autoLock = "99999";
    const Json values = edits.body()["values"];
    std::vector<std::string> keys;
    // ordered_json iterates in insertion order, so this comparison fails on a moved key as well as
    // on a missing or additional one.
    for (auto it = values.begin(); it != values.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (Types{"company.business_type", "rst.order_types", "rst.order_type_price_lists", "rst.service_charge",
                            "rst.record_cash_tips", "rst.counter_payment_timing", "rst.table_after_close", "rst.day_start_time",
                            "rst.auto_lock_seconds", "rst.default_station_id"}));
    EXPECT_EQ(values["company.business_type"], "bistro");
    // DELIVERY was switched on last but still comes third, because the canonical order wins over
    // the order of the edits.
    EXPECT_EQ(values["rst.order_types"], Json::array({"DINE_IN", "TAKEAWAY", "DELIVERY"}));
    // Each enabled type gets an entry, and TAKEAWAY, which had no list, is sent as null rather
    // than left out. The text "7" turns into a number and 9.8 is cut to 9.
    EXPECT_EQ(values["rst.order_type_price_lists"].dump(), R"({"DINE_IN":7,"TAKEAWAY":null,"DELIVERY":9})");
    EXPECT_EQ(values["rst.service_charge"].dump(), R"({"mode":"FIXED","value":"12.5","order_types":["TAKEAWAY"]})");
    EXPECT_EQ(values["rst.auto_lock_seconds"], 3600);
    EXPECT_EQ(values["rst.default_station_id"], 42);
}

TEST(RstSettingsRules, TypedNumbersAndTimes) {
    struct Case {
        const char *typed;
        const char *charge;
        std::int64_t lock;
    };
    // The same text goes through two readings. The charge accepts decimals and drops trailing
    // zeros, while the lock accepts whole numbers only, so "15.0" gives "15" and 0. Empty or
    // unreadable text counts as 0 in both, and only the lock has the upper limit of 3600.
    for (const Case &c : {Case{"15", "15", 15}, Case{"15.0", "15", 0}, Case{"", "0", 0}, Case{"abc", "0", 0},
                          Case{"12.50", "12.5", 0}, Case{"4000", "4000", 3600}}) {
        RstGeneralSettings edits;
        edits.scValue = c.typed;
        edits.autoLock = c.typed;
        const Json values = edits.body()["values"];
        EXPECT_EQ(values["rst.service_charge"]["value"], c.charge) << c.typed;
        EXPECT_EQ(values["rst.auto_lock_seconds"], c.lock) << c.typed;
    }
    // Single digits are accepted when reading, and text that is no time gives 06:00, the same
    // start the form shows when none is stored. Writing pads both parts to two digits.
    EXPECT_EQ(rstTimeOfDay("7:5"), std::make_pair(7, 5));
    EXPECT_EQ(rstTimeOfDay("later"), std::make_pair(6, 0));
    EXPECT_EQ(rstTimeText(9, 30), "09:30");
    EXPECT_EQ(RstQrSettings::maxOrderText(Json(150.0)), "150");
    EXPECT_EQ(RstQrSettings::maxOrderText(Json("99.50")), "99.5");
    // An unreadable limit becomes empty text, not "0", unlike the typed charge above.
    EXPECT_EQ(RstQrSettings::maxOrderText(Json("much")), "");
    EXPECT_EQ(RstQrSettings::acceptMode(Json()), "MANUAL");
    // Only the one changed field is sent, nested under "rst.qr".
    EXPECT_EQ(RstQrSettings::body("enabled", true).dump(), R"({"values":{"rst.qr":{"enabled":true}}})");
}

TEST(RstSettingsRules, StationPrinterSettingsAreSevenClampedKeys) {
    struct Case {
        const char *port, *copies, *codepage;
        std::int64_t wantPort, wantCopies, wantCodepage;
    };
    // Out-of-range numbers move to the nearest limit, while empty text takes a default. Port 70000
    // gives 65535 and 0 gives 1, but "" gives 9100; codepage 300 gives 255, but "" gives 22.
    // Copies stay between 1 and 5.
    for (const Case &c : {Case{"70000", "9", "300", 65535, 5, 255}, Case{"0", "0", "", 1, 1, 22}, Case{"", "", "7", 9100, 1, 7}}) {
        RstStationForm form;
        form.name = " Grill ";
        form.code = "grill";
        form.output = "BOTH";
        form.printer.host = " 192.168.1.50 ";
        form.printer.port = c.port;
        form.printer.copies = c.copies;
        form.printer.codepage = c.codepage;
        const Json body = form.body();
        EXPECT_EQ(body["code"], "GRILL");
        EXPECT_EQ(body["name"], "Grill");
        const Json printer = body["printer_json"];
        // Comparing the dumped text checks the order of the seven keys and the number types along
        // with the values.
        EXPECT_EQ(printer.dump(), Json({{"type", "network"}, {"host", "192.168.1.50"}, {"port", c.wantPort}, {"paper", "80mm"},
                                        {"copies", c.wantCopies}, {"mode", "raster"}, {"codepage", c.wantCodepage}})
                                      .dump());
    }
    RstStationForm display;
    // With KDS as output there is no printer to describe, so the key is present but null.
    display.output = "KDS";
    EXPECT_TRUE(display.body()["printer_json"].is_null());

    // Stored choices must match exactly: "58 mm" with a space and upper-case "TEXT" fall back to
    // 80mm and raster. The numeric port becomes text for the form field.
    const RstStationPrinterForm stored =
        RstStationPrinterForm::fromStored(Json{{"paper", "58 mm"}, {"mode", "TEXT"}, {"port", 9101}, {"extra", 1}});
    EXPECT_EQ(stored.paper, "80mm");
    EXPECT_EQ(stored.mode, "raster");
    EXPECT_EQ(stored.port, "9101");
    EXPECT_FALSE(RstStationPrinterForm::fromStored(Json("nope")).toJson().contains("extra"));
    // Lower-case letters pass here because body() upper-cases the code; a space or a slash is
    // refused.
    EXPECT_TRUE(rstStationCodeAccepts("BAR_2-a"));
    EXPECT_FALSE(rstStationCodeAccepts("BAR 2"));
    EXPECT_FALSE(rstStationCodeAccepts("A/B"));
}

TEST(RstSettingsRules, AStationsTrackingIsShownAsTheHubAppliesItAndSentBackUnchanged) {
    struct Case {
        Json stored;
        const char *shown;
        Json sentUnchanged;
    };
    for (const Case &c : {Case{Json(true), "KDS", Json(true)}, Case{Json(false), "NONE", Json(false)},
                          Case{Json("MANUAL"), "MANUAL", Json("MANUAL")}, Case{Json(), "NONE", Json("NONE")},
                          Case{Json("later"), "NONE", Json("NONE")}}) {
        // The form shows a stored boolean as a word but has to remember the boolean, since an
        // untouched form sends true back as true, not as "KDS". Null and unknown text have no such
        // form to keep and go out as "NONE".
        RstStationForm form = RstStationForm::fromStation(Json{{"name", "Grill"}, {"code", "G"}, {"track_ready", c.stored}});
        EXPECT_EQ(form.trackReady, c.shown) << c.stored.dump();
        EXPECT_EQ(form.body()["track_ready"], c.sentUnchanged) << c.stored.dump();
        // Once the choice is edited, the new word replaces the remembered boolean.
        form.trackReady = "MANUAL";
        EXPECT_EQ(form.body()["track_ready"], "MANUAL") << c.stored.dump();
    }
}

TEST(RstSettingsRules, RoutingKeepsTheStationsItemsAndAreasSendThreeKeys) {
    // The text id "6" is read as a number, and the row of station 1 is filtered out, which leaves
    // 5 and 6 in row order.
    const Json rows = Json::array({{{"item_id", 5}, {"station_id", 2}}, {{"item_id", "6"}, {"station_id", 2}}, {{"item_id", 7}, {"station_id", 1}}});
    EXPECT_EQ(rstRoutedTo(rows, "item_id", 2), (std::vector<std::int64_t>{5, 6}));
    // An empty selection is sent as an empty array, not omitted.
    EXPECT_EQ(rstRoutingBody({3}, {}).dump(), R"({"group_ids":[3],"item_ids":[]})");
    // The name is trimmed and an empty sort field counts as 0.
    EXPECT_EQ(rstAreaBody("  Roof  ", "", true).dump(), R"({"name":"Roof","sort":0,"is_active":true})");
    EXPECT_EQ(rstAreaBody("Roof", "3", false).dump(), R"({"name":"Roof","sort":3,"is_active":false})");
}

}  // namespace
}  // namespace kelu

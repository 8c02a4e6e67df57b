// The strict device records: Cashier, DeviceSettings, StoreConfig.
#include "core/models/cashier.h"
#include "core/models/device_settings.h"
#include "base/json/json_type_error.h"
#include "core/models/store_config.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

Json parse(const char *text) { return Json::parse(text); }

// A missing key is no error: the field keeps its default. Every permission starts as false, so a
// record that lacks them grants nothing.
TEST(Cashier, EmptyMapGivesDefaults) {
    const Cashier c = Cashier::fromJson(Json::object());
    EXPECT_EQ(c, Cashier{});
    EXPECT_EQ(c.id, 0);
    EXPECT_FALSE(c.canReturn || c.canReceipt || c.canEditPrice || c.canCancel ||
                 c.canDefineProduct || c.canSellCredit || c.canCreateCustomer || c.isAdmin);
    // No limit and no price are empty optionals, which keeps them apart from a real value of 0.
    EXPECT_EQ(c.discountLimit, std::nullopt);
    EXPECT_EQ(c.priceId, std::nullopt);
}

// This field is looser than the others: it takes a number or a text holding one, and a text that
// is no number counts as no limit. A boolean still throws.
TEST(Cashier, DiscountLimitTakesNumbersAndDecimalTexts) {
    EXPECT_EQ(Cashier::fromJson(parse(R"({"discount_limit":"12.5"})")).discountLimit, 12.5);
    EXPECT_EQ(Cashier::fromJson(parse(R"({"discount_limit":"lots"})")).discountLimit,
              std::nullopt);
    EXPECT_EQ(Cashier::fromJson(parse(R"({"discount_limit":10})")).discountLimit, 10.0);
    EXPECT_THROW(Cashier::fromJson(parse(R"({"discount_limit":true})")), JsonTypeError);
}

// Kinds are not converted into one another: "5" is no id, 1 is no boolean and "true" is no boolean
// either. The last case is an array where the record needs an object.
TEST(Cashier, WrongKindsFail) {
    for (const char *json : {R"({"id":"5"})", R"({"is_admin":1})", R"({"name":7})",
                             R"({"price_id":"3"})", R"({"can_return":"true"})", "[]"}) {
        EXPECT_THROW(Cashier::fromJson(parse(json)), JsonTypeError) << json;
    }
}

TEST(Cashier, IntegersKeepTheWholePartAndRoundTrip) {
    const Cashier c = Cashier::fromJson(parse(R"({"id":7.9,"name":"Sami","price_id":null,
        "pos_price_id":2,"price_list_id":3,"cash_account_id":4,"can_sell_credit":true,
        "discount_limit":15.5,"is_admin":false})"));
    // The fraction is dropped and not rounded, so 7.9 gives 7, not 8.
    EXPECT_EQ(c.id, 7);
    EXPECT_EQ(Cashier::fromJson(c.toJson()), c);
    const Json json = c.toJson();
    // All 17 keys are written although the input named only nine, and an absent price is written
    // as null instead of being left out. "id" comes first because the keys keep the order they
    // were added in; sorted keys would put "cash_account_id" before it.
    EXPECT_EQ(json.size(), 17u);
    EXPECT_EQ(json.begin().key(), "id");
    EXPECT_TRUE(json["price_id"].is_null());
}

TEST(DeviceSettings, DefaultsAndDark) {
    EXPECT_EQ(DeviceSettings::fromJson(Json::object()), DeviceSettings{});
    const DeviceSettings d;
    EXPECT_TRUE(d.autoSync);
    EXPECT_TRUE(d.scanSound);
    EXPECT_EQ(d.language, "ar");
    EXPECT_FALSE(d.dark());
    EXPECT_TRUE(DeviceSettings::fromJson(parse(R"({"theme":"dark"})")).dark());
    // The theme is compared exactly, so another spelling of "dark" is accepted as a value but does
    // not switch to dark.
    EXPECT_FALSE(DeviceSettings::fromJson(parse(R"({"theme":"Dark"})")).dark());
    EXPECT_THROW(DeviceSettings::fromJson(parse(R"({"auto_print":1})")), JsonTypeError);
    EXPECT_THROW(DeviceSettings::fromJson(parse(R"({"printer_name":5})")), JsonTypeError);
}

TEST(DeviceSettings, ApplyPatch) {
    DeviceSettings base;
    base.printerName = "Front";
    base.theme = "dark";

    // Null clears a field that may be absent, such as the printer name.
    const auto cleared = base.applyPatch(parse(R"({"printer_name":null})"));
    EXPECT_EQ(cleared.printerName, std::nullopt);

    // The theme must have a value, so null in a patch means no change there and the whole record
    // stays equal.
    const auto keptTheme = base.applyPatch(parse(R"({"theme":null})"));
    EXPECT_EQ(keptTheme, base);

    // Keys the record does not know are passed over, and fields the patch does not name keep their
    // values. Known keys of the wrong kind still throw, as "auto_sync" shows below.
    const auto english = base.applyPatch(parse(R"({"language":"en","unknown":1})"));
    DeviceSettings expected = base;
    expected.language = "en";
    EXPECT_EQ(english, expected);

    EXPECT_THROW(base.applyPatch(parse(R"({"auto_sync":"yes"})")), JsonTypeError);
    EXPECT_EQ(DeviceSettings::fromJson(base.toJson()), base);
}

// The rate is kept as the JSON number it came as. Turning it into a double on the way would write
// 16 back as "16.0". Unlike the cashier's discount limit, a text such as "16" is refused.
TEST(StoreConfig, TaxRateKeepsItsNumberKind) {
    EXPECT_EQ(StoreConfig::fromJson(parse(R"({"tax_rate":16})")).toJson()["tax_rate"].dump(), "16");
    EXPECT_EQ(StoreConfig::fromJson(parse(R"({"tax_rate":16.5})")).toJson()["tax_rate"].dump(),
              "16.5");
    EXPECT_TRUE(StoreConfig::fromJson(Json::object()).toJson()["tax_rate"].is_null());
    EXPECT_EQ(StoreConfig::fromJson(parse(R"({"tax_rate":16.5})")).taxRateValue(), 16.5);
    EXPECT_THROW(StoreConfig::fromJson(parse(R"({"tax_rate":"16"})")), JsonTypeError);
}

// Here the kind is not kept: 3.7 is cut to 3 and goes out as the integer 3.
TEST(StoreConfig, ConfigVersionIsTruncatedAndWrittenAsInteger) {
    const StoreConfig c = StoreConfig::fromJson(parse(R"({"config_version":3.7})"));
    EXPECT_EQ(c.configVersion, 3);
    EXPECT_EQ(c.toJson()["config_version"].dump(), "3");
}

TEST(StoreConfig, CurrencyDisplay) {
    StoreConfig c;
    c.currency = "ILS";
    c.currencySymbol = "\u20AA";
    // The symbol is added in brackets only when there is one, so clearing it leaves the bare code
    // without empty brackets.
    EXPECT_EQ(c.currencyDisplay(), "ILS (\u20AA)");
    c.currencySymbol.clear();
    EXPECT_EQ(c.currencyDisplay(), "ILS");
    c.currency.clear();
    EXPECT_EQ(c.currencyDisplay(), "");
}

// The input names all nine keys, so a field that is left out of either direction would break the
// equality or the count.
TEST(StoreConfig, RoundTripKeepsEveryKey) {
    const StoreConfig c = StoreConfig::fromJson(parse(R"({"company_name":"Shop","logo_url":"x",
        "vat_number":"123","tax_rate":17,"tax_inclusive":true,"currency":"ILS",
        "currency_symbol":"\u20AA","receipt_footer":"Thanks","config_version":4})"));
    EXPECT_EQ(StoreConfig::fromJson(c.toJson()), c);
    EXPECT_EQ(c.toJson().size(), 9u);
}

}  // namespace

}  // namespace kelu

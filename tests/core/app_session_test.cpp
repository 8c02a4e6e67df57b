// The session model and its permission checks.
#include "core/session/app_session.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

// The text must be valid JSON, since a parse error would throw before fromJson runs; the odd
// shapes in these tests are wrong types inside valid JSON.
AppSession sessionOf(const char *json) { return AppSession::fromJson(Json::parse(json)); }

// A key must match in full and in case: holding "catalog.items.view" grants neither its parent
// "catalog.items" nor a sibling. The number 7 in the list is kept as the text "7".
TEST(AppSession, PermissionListGrantsExactlyItsKeys) {
    const auto s = sessionOf(R"({"permissions":["catalog.items.view", 7]})");
    EXPECT_TRUE(s.can("catalog.items.view"));
    EXPECT_TRUE(s.can("7"));
    EXPECT_FALSE(s.can("catalog.items"));
    EXPECT_FALSE(s.can("catalog.items.create"));
    EXPECT_FALSE(s.can("CATALOG.ITEMS.VIEW"));
}

// In the map form a key being present is not enough, its value must read as true: "yes" does, 0
// and false do not.
TEST(AppSession, PermissionMapReadsEachValueAsBool) {
    const auto s = sessionOf(R"({"permissions":{"catalog.items.view":"yes",
                                                "catalog.items.create":0,
                                                "catalog.items.delete":false}})");
    EXPECT_TRUE(s.can("catalog.items.view"));
    EXPECT_FALSE(s.can("catalog.items.create"));
    EXPECT_FALSE(s.can("catalog.items.delete"));
    EXPECT_FALSE(s.can("catalog.items"));
    EXPECT_FALSE(s.can("catalog"));
    // A bare string is neither a list nor a map, so it doesn't even grant the key it spells.
    EXPECT_FALSE(sessionOf(R"({"permissions":"all"})").can("all"));
}

// can() answers from the permissions alone, so code that wants to favour administrators has to
// look at the user flags itself, as canRestaurant() does below.
TEST(AppSession, AdministratorGetsNoShortcutInCan) {
    const auto s = sessionOf(R"({"user":{"is_admin":true,"is_super_admin":true},
                                "permissions":{}})");
    EXPECT_FALSE(s.can("treasury.vouchers.create"));
}

// Unlike permissions, a list of feature names turns nothing on; in the map, 1 counts as true.
TEST(AppSession, FeaturesAreAMapOnly) {
    EXPECT_TRUE(sessionOf(R"({"features":{"restaurant":1}})").hasFeature("restaurant"));
    EXPECT_FALSE(sessionOf(R"({"features":["restaurant"]})").hasFeature("restaurant"));
}

// Without settings the summary is built from the company: the currency code is put in capitals and
// its symbol is derived from it, while the tax fields stay at zero and false.
TEST(AppSession, StoreSummaryFromCompanyWhenNoSettings) {
    const auto usd = sessionOf(R"({"company":{"name":"Shop","base_currency":"usd"}})");
    EXPECT_EQ(usd.settings.currency, "USD");
    EXPECT_EQ(usd.settings.currencySymbol, "$");
    EXPECT_EQ(usd.settings.companyName, "Shop");
    EXPECT_EQ(usd.settings.taxRate, 0);
    EXPECT_FALSE(usd.settings.taxInclusive);

    // A null for settings counts as absent. GBP gets its own code as the symbol, whereas "jod" in
    // small letters still finds a symbol.
    const auto gbp = sessionOf(R"({"settings":null,"company":{"base_currency":"GBP"}})");
    EXPECT_EQ(gbp.settings.currencySymbol, "GBP");
    EXPECT_EQ(sessionOf(R"({"company":{"base_currency":"jod"}})").settings.currencySymbol,
              "\u062F.\u0623");

    const auto none = sessionOf("{}");
    EXPECT_EQ(none.settings.currency, "ILS");
    EXPECT_EQ(none.settings.currencySymbol, "\u20AA");
}

// An empty object counts as present, unlike null, so the company is not consulted even for the
// name, and the currency falls back to ILS.
TEST(AppSession, EmptySettingsWinOverCompany) {
    const auto s = sessionOf(R"({"settings":{},"company":{"name":"Shop","base_currency":"USD"}})");
    EXPECT_EQ(s.settings.currency, "ILS");
    EXPECT_EQ(s.settings.currencySymbol, "\u20AA");
    EXPECT_EQ(s.settings.companyName, std::nullopt);
}

TEST(AppSession, LogoUrlIsForcedToHttps) {
    const auto s = sessionOf(R"({"settings":{"logo_url":"http://cdn.example.com/l.png"}})");
    EXPECT_EQ(s.settings.logoUrl, "https://cdn.example.com/l.png");
}

TEST(AppSession, ScopeIdsKeepPositiveIntegersInOrder) {
    // The texts "3" and "7 " are read as numbers, 0 and -2 are dropped as not positive, "abc" as
    // no number, and 5.0 adds no second 5.
    const auto s = sessionOf(R"({"scopes":{"warehouse_ids":["3",0,-2,5,"abc",5.0,"7 "],
                                          "branch_ids":"1,2","amount_limit":""}})");
    EXPECT_EQ(s.scopes.warehouseIds, (std::vector<std::int64_t>{3, 5, 7}));
    // The text "1,2" is not split into IDs: anything but a list leaves the scope empty here. An
    // empty amount limit is read as no limit, not as zero.
    EXPECT_TRUE(s.scopes.branchIds.empty());
    EXPECT_EQ(s.scopes.amountLimit, std::nullopt);
    EXPECT_TRUE(s.scopes.allowsWarehouse(3));
    EXPECT_FALSE(s.scopes.allowsWarehouse(4));
    EXPECT_TRUE(s.scopes.allowsCashAccount(99));  // empty list: no restriction
}

TEST(AppSession, RestaurantAccess) {
    struct Case {
        const char *json;
        bool canRestaurant;
        bool opensRestaurant;
    };
    // canRestaurant() needs the feature, the pos service, and either an administrator flag or a
    // granted key that starts with "restaurant."; the dot matters, as "restaurants" does not
    // count. opensRestaurant() also needs the business type to be a restaurant or a cafe, so the
    // retail administrator may use it but does not start there.
    const Case cases[] = {
        // administrator without restaurant permissions: feature and pos service decide
        {R"({"user":{"is_admin":true},"features":{"restaurant":true},"services":["pos"]})", true,
         false},
        {R"({"user":{"is_admin":true},"features":{"restaurant":true},"services":["customers"]})",
         false, false},
        {R"({"user":{"is_admin":true},"services":["pos"]})", false, false},
        // a granted "restaurant." permission opens it for others
        {R"({"features":{"restaurant":true},"services":["pos"],
             "permissions":{"restaurant.orders.create":true},
             "company":{"business_type":"restaurant"}})", true, true},
        {R"({"features":{"restaurant":true},"services":["pos"],
             "permissions":{"restaurant.orders.create":false,"restaurants":true}})", false, false},
        {R"({"user":{"is_super_admin":true},"features":{"restaurant":true},"services":["pos"],
             "company":{"business_type":"cafe"}})", true, true},
        {R"({"user":{"is_admin":true},"features":{"restaurant":true},"services":["pos"],
             "company":{"business_type":"retail"}})", true, false},
    };
    for (const Case &c : cases) {
        const auto s = sessionOf(c.json);
        EXPECT_EQ(s.canRestaurant(), c.canRestaurant) << c.json;
        EXPECT_EQ(s.opensRestaurant(), c.opensRestaurant) << c.json;
    }
}

// Outside simple mode a part is shown without being listed. In simple mode it needs a true value
// in ui_features, so both a 0 and a missing key hide it.
TEST(AppSession, ShowsAdvanced) {
    const auto full = sessionOf(R"({"company":{"simple_mode":false}})");
    EXPECT_TRUE(full.showsAdvanced("salesmen"));
    const auto simple =
        sessionOf(R"({"company":{"simple_mode":true,"ui_features":{"salesmen":true,"price_lists":0}}})");
    EXPECT_TRUE(simple.showsAdvanced("salesmen"));
    EXPECT_FALSE(simple.showsAdvanced("price_lists"));
    EXPECT_FALSE(simple.showsAdvanced("advanced_accounting"));
}

TEST(AppSession, ServicesKeepTheirOrder) {
    const auto s = sessionOf(R"({"services":["inventory","pos",3]})");
    EXPECT_EQ(s.services, (std::vector<std::string>{"inventory", "pos", "3"}));
    EXPECT_TRUE(s.canPos());
    EXPECT_TRUE(s.hasService("inventory"));
    EXPECT_FALSE(s.hasService("accounting"));
}

// IDs sent as text are converted, an empty mobile becomes none, and true is not taken for the ID
// 1. A user that is not an object gives the default user.
TEST(AppSession, UserDefaultsAndNulls) {
    const auto s = sessionOf(R"({"user":{"id":"12","mobile":"","admin_group":"Managers",
                                        "cashbox_account_id":"4","default_warehouse_id":true}})");
    EXPECT_EQ(s.user.id, 12);
    EXPECT_EQ(s.user.mobile, std::nullopt);
    EXPECT_EQ(s.user.adminGroup, "Managers");
    EXPECT_EQ(s.user.cashboxAccountId, 4);
    EXPECT_EQ(s.user.defaultWarehouseId, std::nullopt);
    EXPECT_EQ(sessionOf(R"({"user":[1]})").user, AppUser{});
}

TEST(AppSession, StoredFormReadsBackTheSameSessionButItemGroups) {
    const auto original = sessionOf(R"({
        "user":{"id":9,"name":"Rana","username":"rana","mobile":"0599","type":2,"is_admin":true,
                "pos_enabled":true,"cashbox_account_id":4,"admin_group":"Managers"},
        "services":["pos","customers"],
        "permissions":{"catalog.items.view":true,"catalog.items.delete":false},
        "features":{"restaurant":true,"inventory":false},
        "settings":{"company_name":"Shop","currency":"JOD","currency_symbol":"JD",
                    "tax_rate":16,"tax_inclusive":true},
        "scopes":{"branch_ids":[1],"warehouse_ids":[2,3],"cash_account_ids":[4],
                  "item_group_ids":[5,6],"amount_limit":"1500.50"},
        "company":{"simple_mode":true,"business_type":"cafe","ui_features":{"salesmen":true}}})");
    // The input holds values whose form may change on the way, such as the whole number 16 for the
    // tax rate and the text "1500.50" for the limit; the comparison at the end shows that they
    // survive.
    const Json stored = original.toJson();
    // Stored key order.
    std::vector<std::string> keys;
    // Keys are gathered in iteration order, so the check below fails on a reordering and not only
    // on a missing key.
    for (const auto &[key, value] : stored.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"user", "services", "permissions", "features",
                                              "settings", "scopes", "company"}));
    EXPECT_TRUE(stored["settings"]["tax_rate"].is_number_float());
    EXPECT_FALSE(stored["scopes"].contains("item_group_ids"));

    // Going through dump and parse compares what the written text can carry, not just the JSON
    // object in memory.
    const auto readBack = AppSession::fromJson(Json::parse(stored.dump()));
    // The item groups are the one permitted loss, so they are cleared in the copy; any other field
    // lost in storage makes the comparison fail.
    AppSession expected = original;
    expected.scopes.itemGroupIds.clear();
    EXPECT_EQ(readBack, expected);
    EXPECT_FALSE(readBack.can("catalog.items.delete"));
}

}  // namespace

}  // namespace kelu

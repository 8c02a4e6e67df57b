// The configuration store: a bootstrap applied as the cloud sync applies it, then read back.
#include "rst_hub_fixture.h"

#include "data/db/db_connection.h"

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// What the cloud configuration sync hands over, already renamed to the local keys.
struct Bootstrap {
    // The second area's sort order of -1 puts it ahead of the first, which gives none. The layout
    // arrives as an object and is stored as its JSON text.
    Json areas = Json::array({{{"id", 1}, {"name", "Hall"}, {"layout_json", {{"w", 800}}}},
                              {{"id", 2}, {"name", "Terrace"}, {"sort_order", -1}, {"kind", "OUTDOOR"}}});
    // Numbers may come as text ("1", "4"). Table 1 has no number and an unreadable width, so it
    // takes its id as number and the size 90 by 60. The last entry has no usable id and is
    // dropped, leaving three rows.
    Json tables = Json::array(
        {{{"id", 10}, {"area_id", 1}, {"number", "10"}, {"seats", Json::array({{{"id", 101}, {"seat_no", 1}},
                                                                                {{"id", 102}, {"seat_no", 2}}})}},
         {{"id", 2}, {"area_id", "1"}, {"number", "2"}, {"capacity", "4"}},
         {{"id", 1}, {"area_id", 1}, {"w", "bad"}},
         {{"id", "x"}, {"number", "skipped"}}});
    // Three forms of printer_json: text that does not parse is stored as "{}", an object as its
    // JSON text, and a missing one as NULL.
    Json stations = Json::array({{{"id", 7}, {"name", "Grill"}, {"printer_json", "{not json"}, {"active", false}},
                                 {{"id", 3}, {"name", "Bar"}, {"printer_json", {{"ip", "10.0.0.9"}}}},
                                 {{"id", 4}, {"name", "Cold"}}});
    Json groupRouting = Json::array({{{"group_id", 5}, {"station_id", 3}}});
    Json productRouting = Json::array({{{"product_id", "P1"}, {"station_id", 7}}});
    // For "qr_enabled" the key value_json is present and null, and it wins over value: the row
    // stores "null" and reads back as no setting, not as true.
    Json settings = Json::array({{{"key", "auto_lock_seconds"}, {"value", "5"}},
                                 {{"key", "default_station_id"}, {"value", 5}},
                                 {{"key", "day_start_time"}, {"value", "05:00"}},
                                 {{"key", "qr_enabled"}, {"value_json", nullptr}, {"value", true}},
                                 {{"key", "fees"}, {"value", {{"minor_units", 3}}}}});
    // Both groups share a sort order, and the second has only an inactive value. The negative
    // price difference is stored as 0.0.
    Json options = Json::array(
        {{{"product_id", "P1"},
          {"groups", Json::array({{{"id", 2}, {"name", "Extras"}, {"sort_order", 1},
                                   {"values", Json::array({{{"id", 22}, {"label", "Cheese"}, {"price_delta", -2.5}},
                                                           {{"id", 21}, {"label", "Bacon"}, {"price_delta", "1.5"}}})}},
                                  {{"id", 1}, {"name", "Size"}, {"sort_order", 1},
                                   {"values", Json::array({{{"id", 11}, {"label", "L"}, {"active", false}}})}}})}}});
    // The staff id is accepted under either "id" or "user_id". Permissions that do not parse
    // become "{}", so that person is kept without any.
    Json staff = Json::array({{{"id", 12}, {"name", "Dana"}, {"pos_role", "MANAGER"},
                               {"permissions_json", {{"discount_limit", 10}}}},
                              {{"user_id", 13}, {"name", "Eli"}, {"permissions_json", "oops"}}});
};

class RstConfigTest : public RstHubTest {
protected:
    // The replace calls drop what the new list lacks, while the apply calls touch only the entries
    // they are given. That is why a setting the cloud stopped sending disappears here, and why the
    // tests can apply one more entry afterwards without losing the rest.
    void apply(const Bootstrap &b) {
        await(config->applyAreas(b.areas));
        await(config->applyTables(b.tables));
        await(config->applyStations(b.stations));
        await(config->applyProductStations(b.groupRouting, b.productRouting));
        await(config->replaceSettings(b.settings));
        await(config->clearOptionsExcept({QStringLiteral("P1")}));
        await(config->applyOptionGroups(b.options));
        await(config->replaceUnavailable({QStringLiteral("P9")}));
        await(config->replaceStaff(b.staff));
    }
};

} // namespace

TEST_F(RstConfigTest, BootstrapAppliedGivesTheExpectedRows) {
    // An earlier configuration: table 10 had other seats, a setting the cloud no longer sends.
    await(config->applyTables(Json::array({{{"id", 10}, {"area_id", 1}, {"seats", Json::array({{{"id", 900}}})}}})));
    await(config->applySettings(Json::array({{{"key", "stale"}, {"value", 1}}})));
    apply(Bootstrap{});

    RawDb raw(path());
    EXPECT_EQ(raw.text("SELECT group_concat(id) FROM (SELECT id FROM rst_table_seats WHERE table_id = 10 ORDER BY id)"),
              "101,102");
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM rst_tables"), 3);
    EXPECT_EQ(raw.text("SELECT number || '/' || w || '/' || h FROM rst_tables WHERE id = 1"), "1/90.0/60.0");
    EXPECT_EQ(raw.number("SELECT capacity FROM rst_tables WHERE id = 2"), 4);
    EXPECT_EQ(raw.text("SELECT printer_json FROM rst_stations WHERE id = 7"), "{}");
    EXPECT_EQ(raw.text("SELECT printer_json FROM rst_stations WHERE id = 3"), R"({"ip":"10.0.0.9"})");
    EXPECT_EQ(raw.number("SELECT printer_json IS NULL FROM rst_stations WHERE id = 4"), 1);
    EXPECT_EQ(raw.text("SELECT layout_json FROM rst_areas WHERE id = 1"), R"({"w":800})");
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM rst_settings WHERE key = 'stale'"), 0);
    EXPECT_EQ(raw.text("SELECT value_json FROM rst_settings WHERE key = 'qr_enabled'"), "null");
    // Each setting is stored as JSON text, so a string keeps its quotes in the column.
    EXPECT_EQ(raw.text("SELECT value_json FROM rst_settings WHERE key = 'day_start_time'"), R"("05:00")");
    EXPECT_EQ(raw.text("SELECT price_delta FROM product_option_values WHERE id = 22"), "0.0");
    EXPECT_EQ(raw.text("SELECT permissions_json FROM rst_staff WHERE user_id = 12"), R"({"discount_limit":10})");
    EXPECT_EQ(raw.text("SELECT permissions_json FROM rst_staff WHERE user_id = 13"), "{}");

    // Setting "5" reads back as the number 5.
    auto lock = await(config->setting(QStringLiteral("auto_lock_seconds")));
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->is_number_integer());
    EXPECT_EQ(*lock, 5);
    EXPECT_EQ(await(config->setting(QStringLiteral("qr_enabled"))), std::nullopt);
    EXPECT_EQ(await(engine->settings()).autoLockSeconds, 5);

    // Areas by sort order; only active stations listed, but a single read finds an inactive one.
    auto areas = await(config->areas());
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0].id, 2);
    // Three stations were applied and station 7 is inactive, so two are listed.
    EXPECT_EQ(await(config->stations()).size(), 2u);
    EXPECT_TRUE(await(config->station(7)).has_value());

    // Option groups: the group without an active value is left out; values by sort order, then id.
    auto groups = await(config->optionGroupsOf(QStringLiteral("P1")));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].group.id, 2);
    // Neither value has a sort order, so the id decides: 21 comes first although 22 was sent
    // first.
    EXPECT_EQ(groups[0].values[0].id, 21);
    EXPECT_EQ(await(config->productIdsWithOptions()), (std::set<QString>{QStringLiteral("P1")}));

    // Applying the same bootstrap again changes nothing.
    const std::string before = raw.text("SELECT group_concat(id || ':' || table_id) FROM rst_table_seats");
    apply(Bootstrap{});
    EXPECT_EQ(raw.text("SELECT group_concat(id || ':' || table_id) FROM rst_table_seats"), before);
}

TEST_F(RstConfigTest, StationRoutingProductBeatsGroupBeatsDefault) {
    apply(Bootstrap{});
    struct Case {
        std::optional<std::int64_t> group;
        const char *product;
        std::optional<std::int64_t> station;
    };
    // Station 5 is not among the stations applied, yet it is returned: routing hands out the
    // configured id without checking that such a station exists. Group 6 has no route of its own
    // and so falls through to the default.
    const std::vector<Case> cases = {
        {5, "P1", 7},             // product routing wins, even to an inactive station
        {5, "P2", 3},             // group routing
        {std::nullopt, "P2", 5},  // straight to "default_station_id"
        {6, "P2", 5},
    };
    for (const Case &c : cases) EXPECT_EQ(await(config->stationIdFor(c.group, QString::fromLatin1(c.product))), c.station);
    struct Default {
        Json value;
        std::optional<std::int64_t> station;
    };
    // The default station may be a number or numeric text, and a fraction is cut off, so 4.9 gives
    // 4. A boolean or an object gives no station at all, rather than station 1 for true.
    for (const Default &d : std::vector<Default>{{"4", 4}, {4.9, 4}, {true, std::nullopt}, {Json::object(), std::nullopt}}) {
        await(config->applySettings(Json::array({{{"key", "default_station_id"}, {"value", d.value}}})));
        EXPECT_EQ(await(config->stationIdFor(std::nullopt, QStringLiteral("P2"))), d.station) << d.value.dump();
    }
}

TEST_F(RstConfigTest, ReplaceFamiliesAndKeptValues) {
    apply(Bootstrap{});
    // A table being cleaned keeps its mark through the next download.
    await(db().run([](DbConnection &c) { c.execute(QStringLiteral("UPDATE rst_tables SET cleaning_since = 1700000000 WHERE id = 2")); }));
    RawDb raw(path());
    const std::string since = raw.text("SELECT since FROM rst_unavailable_products WHERE product_id = 'P9'");
    apply(Bootstrap{});
    EXPECT_EQ(raw.number("SELECT cleaning_since FROM rst_tables WHERE id = 2"), 1700000000);
    EXPECT_EQ(raw.text("SELECT since FROM rst_unavailable_products WHERE product_id = 'P9'"), since);

    // Deleted flags; empty replacement lists empty their tables.
    await(config->applyAreas(Json::array({{{"id", 1}, {"deleted", true}}})));
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM rst_areas"), 1);
    // Deleting an area leaves its tables in place, still pointing at it.
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM rst_tables WHERE area_id = 1"), 3);
    // The flag also counts when it comes as the text "1". The table's seats go with it, and they
    // were the only ones.
    await(config->applyTables(Json::array({{{"id", 10}, {"deleted", "1"}}})));
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM rst_table_seats"), 0);
    // The table ends up empty for two reasons: "fees" is flagged as deleted, and the other keys
    // are missing from the list.
    await(config->replaceSettings(Json::array({{{"key", "fees"}, {"deleted", true}}})));
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM rst_settings"), 0);
    await(config->replaceStaff(Json::array()));
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM rst_staff"), 0);
    // An empty list of groups means that the product has none now, so its earlier groups are
    // removed.
    await(config->applyOptionGroups(Json::array({{{"product_id", "P1"}, {"groups", Json::array()}}})));
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM product_option_groups"), 0);
    await(config->replaceUnavailable({}));
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM rst_unavailable_products"), 0);
}

TEST_F(RstConfigTest, OptionValuesOfOneGroupOrTwoComeAlike) {
    // The same values under a product with one group and, with a second group beside it, under
    // one with two: active ones only, by sort order, then id.
    const Json values = Json::array({{{"id", 33}, {"label", "C"}, {"sort_order", 1}},
                                     {{"id", 31}, {"label", "A"}, {"sort_order", 2}},
                                     {{"id", 32}, {"label", "B"}, {"sort_order", 1}},
                                     {{"id", 34}, {"label", "D"}, {"sort_order", 0}, {"active", false}}});
    // Copies the values under new ids that keep their last digit, so 33 becomes 43 for base 40.
    // Both products can then hold them side by side, and the expected orders are easy to compare.
    const auto withIds = [&](std::int64_t base) {
        Json out = values;
        for (Json &v : out) v["id"] = base + v["id"].get<std::int64_t>() % 10;
        return out;
    };
    await(config->applyOptionGroups(Json::array(
        {{{"product_id", "P1"}, {"groups", Json::array({{{"id", 3}, {"name", "Sauce"}, {"values", values}}})}},
         {{"product_id", "P2"},
          {"groups", Json::array({{{"id", 4}, {"name", "Sauce"}, {"sort_order", 1}, {"values", withIds(40)}},
                                  {{"id", 5}, {"name", "Side"}, {"sort_order", 2},
                                   {"values", Json::array({{{"id", 51}, {"label", "Fries"}}})}}})}}})));
    const auto idsOf = [](const OptionGroupWithValues &g) {
        std::vector<std::int64_t> ids;
        for (const auto &v : g.values) ids.push_back(v.id);
        return ids;
    };
    const auto one = await(config->optionGroupsOf(QStringLiteral("P1")));
    ASSERT_EQ(one.size(), 1u);
    // 32 and 33 share sort order 1 and go by id, then comes 31 with sort order 2. 34 would be
    // first with sort order 0, but it is inactive.
    EXPECT_EQ(idsOf(one[0]), (std::vector<std::int64_t>{32, 33, 31}));
    const auto two = await(config->optionGroupsOf(QStringLiteral("P2")));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(idsOf(two[0]), (std::vector<std::int64_t>{42, 43, 41}));
    EXPECT_EQ(idsOf(two[1]), (std::vector<std::int64_t>{51}));
}

TEST_F(RstConfigTest, WatchedTablesComeInTextOrderAndFollowChanges) {
    await(config->applyTables(Json::array({{{"id", 1}, {"number", "1"}}, {{"id", 2}, {"number", "2"}},
                                           {{"id", 3}, {"number", "10"}}})));
    auto watch = config->watchTables();
    // The watch has no value until its first read has finished, so the test waits before looking
    // inside.
    ASSERT_TRUE(eventually([&] { return watch->value().has_value(); }));
    std::vector<QString> numbers;
    for (const auto &t : *watch->value()) numbers.push_back(t.number);
    // The numbers are sorted as text, so "10" stands between "1" and "2".
    EXPECT_EQ(numbers, (std::vector<QString>{"1", "10", "2"}));
    await(config->applyTables(Json::array({{{"id", 2}, {"number", "2"}, {"active", false}}})));
    // The watch notices the change by itself, and the table that was made inactive leaves the list
    // although its row was only updated.
    ASSERT_TRUE(eventually([&] { return watch->value()->size() == std::size_t(2); }));
}

}  // namespace kelu

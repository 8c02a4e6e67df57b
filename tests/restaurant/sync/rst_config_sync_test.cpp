// The restaurant configuration pulled from the tenant API stand-in into the hub's store on a real
// database file: what each step stores, the service charge and QR rules, entries without an id,
// the reservations, 401/403 and the last message and status.
#include "rst_sync_fixture.h"

#include "restaurant/sync/rst_config_sync.h"

namespace kelu {

namespace {

// Puts a sync on top of the base fixture's client, storage and configuration store. The tenant
// answers with the bootstrap below unless a test changes it or queues another reply, which is used
// up by one request.
class RstConfigSyncTest : public RstSyncTest {
protected:
    void SetUp() override {
        RstSyncTest::SetUp();
        sync = std::make_unique<RstConfigSync>(*client, *storage, *config);
        sync->onReservations = [this](Json list) -> QCoro::Task<void> {
            // Copied before the list is moved into the engine, so the tests can look at exactly
            // what the sync handed over.
            reservationsHanded.push_back(list);
            QCoro::Task<void> storing = engine->applyCloudReservations(std::move(list));
            co_await storing;
        };
        tenant->bootstrap = bootstrap();
    }
    // Mixes complete entries with edge cases: a routing entry and an option group without an item
    // id, an unavailable id given as text, and a staff entry with both user_id and id.
    static Json bootstrap() {
        return Json::parse(R"({
          "areas": [{"id": 1, "name": "Hall", "sort": 2, "is_active": true, "floor": 2,
                     "tables": [{"id": 10, "number": "10", "capacity": 4, "is_active": true,
                                 "seats": [{"id": 100, "seat_no": 1, "is_active": false}]},
                                {"id": 11, "number": "11", "is_active": false, "seats": []}]}],
          "stations": [{"id": 7, "name": "Grill", "output": "PRINTER", "is_active": true}],
          "item_stations": [{"item_id": 42, "station_id": 7}, {"station_id": 7}],
          "group_stations": [{"group_id": 3, "station_id": 7}],
          "settings": {"company.business_type": "restaurant", "rst.order_types": ["DINE_IN", "TAKEAWAY"],
                       "rst.service_charge": {"mode": "PERCENT", "value": "10"},
                       "rst.qr": {"enabled": true, "accept_mode": "MANUAL", "max_order_total": 300},
                       "rst.default_station_id": 7},
          "fees": {"delivery_tax_rate": 17},
          "option_groups": [{"id": 21, "item_id": 42, "name": "Size", "is_required": true, "sort": 1,
                             "is_active": true,
                             "values": [{"id": 211, "label": "L", "price_delta": 2, "sort": 3, "is_active": true}]},
                            {"id": 22, "name": "Orphan", "values": [{"id": 221, "label": "x"}]}],
          "unavailable_item_ids": [12, "13"],
          "staff": [{"user_id": 7, "id": 99, "name": "Salma", "pos_role": "CASHIER", "active": true}]
        })");
    }
    SyncJobOutcome pull() { return await(sync->syncAll()); }
    // Gives the stored JSON text as it is, so a string value comes back with its quotes, as in
    // "MANUAL", and a missing value can be told apart as the bare word null.
    std::string setting(const char *key) {
        return text(std::string("SELECT value_json FROM rst_settings WHERE key = '") + key + "'");
    }
    // The value is dumped as JSON, where a string has quotes, so the bare word returned for an
    // absent key cannot be mistaken for a value.
    static std::string settingOf(const Json &rows, const char *key) {
        for (const Json &row : rows)
            if (row["key"] == key) return row["value"].dump();
        return "missing";
    }

    // Held by pointer so that a test can replace the sync, or destroy it while a pull is still
    // waiting.
    std::unique_ptr<RstConfigSync> sync;
    // One element for each hand-over, not for each reservation: a single pull that brings two
    // reservations adds one list of two.
    std::vector<Json> reservationsHanded;
};

} // namespace

TEST_F(RstConfigSyncTest, ABootstrapFillsTheConfigurationStore) {
    // A setting the reply does not know. The pull replaces the settings as a whole, so this row
    // must be gone afterwards.
    RawDb(path()).exec("INSERT INTO rst_settings (key, value_json) VALUES ('old_key', '1')");
    EXPECT_EQ(pull(), SyncJobOutcome::ok);
    EXPECT_EQ(sync->lastMessage(), std::nullopt);
    EXPECT_EQ(sync->lastStatus(), std::nullopt);

    // The area's floor arrives as 2 but is stored as 0, while its sort order 2 and its active flag
    // come through as sent.
    EXPECT_EQ(text("SELECT floor || '|' || sort_order || '|' || active FROM rst_areas WHERE id = 1"), "0|2|1");
    // The tables carry no area id of their own; it comes from the area they are nested in. The
    // inactive table 11 is stored with active 0 rather than left out.
    EXPECT_EQ(text("SELECT group_concat(id || ':' || area_id || ':' || active, ',') FROM rst_tables"), "10:1:1,11:1:0");
    EXPECT_EQ(text("SELECT table_id || ':' || active FROM rst_table_seats WHERE id = 100"), "10:0");
    EXPECT_EQ(text("SELECT name FROM rst_stations WHERE id = 7"), "Grill");
    // The routing entry without an item id is skipped, never stored under the text "null".
    EXPECT_EQ(text("SELECT group_concat(product_id || ':' || station_id) FROM rst_product_stations"), "42:7");
    EXPECT_EQ(text("SELECT group_id || ':' || station_id FROM rst_group_stations"), "3:7");

    // The number of rows does not depend on how many settings the reply names: those it leaves out
    // are still written, with a default or null.
    EXPECT_EQ(rows("rst_settings"), 15);
    EXPECT_EQ(rows("rst_settings WHERE key = 'old_key'"), 0);
    // The value stays the text "10" as it was sent, and taxable is added although the reply does
    // not mention it.
    EXPECT_EQ(setting("service_charge"), R"({"mode":"PERCENT","value":"10","taxable":true})");
    EXPECT_EQ(setting("qr_enabled"), "true");
    EXPECT_EQ(setting("qr_accept_mode"), R"("MANUAL")");
    EXPECT_EQ(setting("qr_max_order_total"), "300");
    EXPECT_EQ(setting("order_types"), R"(["DINE_IN","TAKEAWAY"])");
    EXPECT_EQ(setting("default_station_id"), "7");
    EXPECT_EQ(setting("fees"), R"({"delivery_tax_rate":17})");
    // Not part of the reply, so it is stored as a JSON null instead of having no row.
    EXPECT_EQ(setting("table_after_close"), "null");

    // Group 22 names no item, so it is not stored, and its value 221 is missing from the values
    // checked next as well.
    EXPECT_EQ(text("SELECT group_concat(id || ':' || product_id || ':' || required || ':' || sort_order) "
                   "FROM product_option_groups"),
              "21:42:1:1");
    EXPECT_EQ(text("SELECT group_concat(id || ':' || sort_order) FROM product_option_values"), "211:3");
    // The id 12 came as a number and "13" as text; both are taken. The inner query sorts the ids
    // so that the joined text has a fixed order.
    EXPECT_EQ(text("SELECT group_concat(product_id, ',') FROM (SELECT product_id FROM rst_unavailable_products "
                   "ORDER BY product_id)"),
              "12,13");
    // The entry has user_id 7 and id 99; the staff row is stored under user_id.
    EXPECT_EQ(text("SELECT user_id || ':' || name FROM rst_staff"), "7:Salma");
}

TEST_F(RstConfigSyncTest, TheServiceChargeAndQrSettingsFollowTheirRules) {
    struct Case {
        const char *name;
        Json settings;
        std::string serviceCharge;
        std::string qrEnabled, acceptMode, maxTotal;
    };
    // The charge keeps its mode only when its value is a number above 0, or a text such as "10"
    // that reads as one; otherwise the mode becomes NONE while the value stays as sent. A taxable
    // of false is still written as true, and QR counts as enabled only for a JSON true, not for
    // the text "true".
    const std::vector<Case> cases{
        {"percent 0", {{"rst.service_charge", {{"mode", "PERCENT"}, {"value", 0}}}},
         R"({"mode":"NONE","value":0,"taxable":true})", "false", R"("AUTO_OPEN_TABLES")", "null"},
        {"percent 10 as a number", {{"rst.service_charge", {{"mode", "PERCENT"}, {"value", 10}, {"taxable", false}}}},
         R"({"mode":"PERCENT","value":10,"taxable":true})", "false", R"("AUTO_OPEN_TABLES")", "null"},
        {"a text that is no number", {{"rst.service_charge", {{"mode", "FIXED"}, {"value", "ten"}}}},
         R"({"mode":"NONE","value":"ten","taxable":true})", "false", R"("AUTO_OPEN_TABLES")", "null"},
        {"none at all", Json::object(), R"({"mode":"NONE","taxable":true})", "false", R"("AUTO_OPEN_TABLES")", "null"},
        {"qr enabled as a text", {{"rst.qr", {{"enabled", "true"}, {"max_order_total", 50}}}},
         R"({"mode":"NONE","taxable":true})", "false", R"("AUTO_OPEN_TABLES")", "50"},
    };
    for (const Case &c : cases) {
        // The rows are worked out from the JSON alone, so these cases need no request and no
        // database.
        const Json rows = RstConfigSync::settingRows(Json{{"settings", c.settings}});
        ASSERT_EQ(rows.size(), 15u) << c.name;
        // Fixes the place of this row in the list as well as its content.
        EXPECT_EQ(rows[3]["key"], "service_charge") << c.name;
        EXPECT_EQ(settingOf(rows, "service_charge"), c.serviceCharge) << c.name;
        EXPECT_EQ(settingOf(rows, "qr_enabled"), c.qrEnabled) << c.name;
        EXPECT_EQ(settingOf(rows, "qr_accept_mode"), c.acceptMode) << c.name;
        EXPECT_EQ(settingOf(rows, "qr_max_order_total"), c.maxTotal) << c.name;
        EXPECT_EQ(settingOf(rows, "fees"), "{}") << c.name;
    }
}

TEST_F(RstConfigSyncTest, CloudReservationsReachTheEngineBookedAsPending) {
    tenant->reservations = Json::array(
        {{{"uuid", "r1"}, {"status", "BOOKED"}, {"version", 2}, {"customer_name", "Lina"},
          {"reserved_at", "2024-03-07T18:00:00Z"}, {"guest_count", 3}},
         {{"uuid", "r2"}, {"status", "CANCELLED"}, {"version", 1}, {"reserved_at", "2024-03-07T19:00:00Z"}}});
    EXPECT_EQ(pull(), SyncJobOutcome::ok);
    ASSERT_EQ(reservationsHanded.size(), 1u);
    // BOOKED is already turned into PENDING when the list is handed over, before the engine sees
    // it; CANCELLED passes unchanged.
    EXPECT_EQ(reservationsHanded[0][0]["status"], "PENDING");
    EXPECT_EQ(reservationsHanded[0][1]["status"], "CANCELLED");
    EXPECT_EQ(text("SELECT group_concat(uuid || ':' || status || ':' || source, ',') FROM rst_reservations"),
              "r1:PENDING:CLOUD,r2:CANCELLED:CLOUD");

    // A failed reservations request does not fail the pull.
    api.enqueue("GET", QStringLiteral("/api/v2/rst/reservations"), StandInReply::error(500, QStringLiteral("E")));
    EXPECT_EQ(pull(), SyncJobOutcome::ok);
    // The count still stands at the first pull's one: after the failed request the callback is not
    // run, not even with an empty list.
    EXPECT_EQ(reservationsHanded.size(), 1u);
}

TEST_F(RstConfigSyncTest, RefusalsBlockAndTheNextGoodPullClearsTheirMessage) {
    struct Case {
        StandInReply reply;
        SyncJobOutcome outcome;
        std::optional<int> status;
        std::optional<QString> message;
    };
    // 401 and 403 block the sync, while 404 asks for a retry. The message is the server's own, or
    // "HTTP 401" when the body has none. The 404 case must stay last, because the checks after the
    // loop expect its status and text to be still there.
    const std::vector<Case> cases{
        {StandInReply::error(403, QStringLiteral("ERR_FORBIDDEN"), QStringLiteral("No restaurant rights")),
         SyncJobOutcome::blocked, 403, QStringLiteral("No restaurant rights")},
        {StandInReply::json(401, Json::object()), SyncJobOutcome::blocked, 401, QStringLiteral("HTTP 401")},
        {StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("gone")), SyncJobOutcome::retry, 404,
         QStringLiteral("gone")},
    };
    for (const Case &c : cases) {
        api.enqueue("GET", QStringLiteral("/api/v2/hub/bootstrap"), c.reply);
        EXPECT_EQ(pull(), c.outcome);
        EXPECT_EQ(sync->lastStatus(), c.status);
        EXPECT_EQ(sync->lastMessage(), c.message);
        EXPECT_EQ(rows("rst_areas"), 0);  // nothing stored
    }
    // A server failure keeps the earlier status and message.
    api.enqueue("GET", QStringLiteral("/api/v2/hub/bootstrap"), StandInReply::error(502, QStringLiteral("E")));
    EXPECT_EQ(pull(), SyncJobOutcome::retry);
    EXPECT_EQ(sync->lastStatus(), 404);
    EXPECT_EQ(sync->lastMessage(), QStringLiteral("gone"));

    EXPECT_EQ(pull(), SyncJobOutcome::ok);
    EXPECT_EQ(sync->lastStatus(), std::nullopt);
    EXPECT_EQ(sync->lastMessage(), std::nullopt);
    EXPECT_EQ(rows("rst_areas"), 1);
}

TEST_F(RstConfigSyncTest, APullWhileOneRunsAnswersAtOnceAndNoAccountPullsNothing) {
    // Started but not awaited, so the pull is left waiting for its reply and the next call meets a
    // busy sync.
    QCoro::Task<SyncJobOutcome> first = sync->syncAll();
    EXPECT_TRUE(sync->isBusy());
    // An ok here does not mean that this call fetched anything; the single bootstrap request
    // counted below shows that it did not.
    EXPECT_EQ(pull(), SyncJobOutcome::ok);
    EXPECT_EQ(await(std::move(first)), SyncJobOutcome::ok);
    EXPECT_EQ(tenant->bootstrapRequests, 1);

    // Without a base address there is no account to pull from, which counts as ok and not as a
    // failure.
    await(storage->removePref(QStringLiteral("base_url")));
    EXPECT_EQ(pull(), SyncJobOutcome::ok);
    EXPECT_EQ(tenant->bootstrapRequests, 1);
}

// The program closing or signing out while a pull waits for the cloud (the stores it writes to
// are about to close): the pull ends without storing the reply or handing on its reservations,
// whether the sync was stopped or is gone, and a stopped one pulls no more.
TEST_F(RstConfigSyncTest, APullUnderWayWhenTheSyncStopsOrGoesStoresNothing) {
    // The tenant has a reservation ready, so a pull that ran on to its end would have something to
    // hand over.
    tenant->reservations = Json::array(
        {{{"uuid", "r1"}, {"status", "BOOKED"}, {"version", 1}, {"reserved_at", "2024-03-07T18:00:00Z"}}});
    QCoro::Task<SyncJobOutcome> stopped = sync->syncAll();
    sync->stop();
    EXPECT_EQ(await(std::move(stopped)), SyncJobOutcome::ok);
    EXPECT_FALSE(sync->isBusy());
    EXPECT_EQ(pull(), SyncJobOutcome::ok);
    // This one request belongs to the pull that was stopped; the call made after stop() sent none.
    EXPECT_EQ(tenant->bootstrapRequests, 1);

    // A stopped sync does not start again, so the second half needs a new one.
    sync = std::make_unique<RstConfigSync>(*client, *storage, *config);
    QCoro::Task<SyncJobOutcome> gone = sync->syncAll();
    // Destroys the sync while its pull is suspended. The test still owns the task, which has to
    // end with ok without the object it was started on.
    sync.reset();
    EXPECT_EQ(await(std::move(gone)), SyncJobOutcome::ok);
    EXPECT_EQ(tenant->bootstrapRequests, 2);
    EXPECT_EQ(text("SELECT count(*) FROM rst_areas"), "0");
    EXPECT_TRUE(reservationsHanded.empty());
}

TEST_F(RstConfigSyncTest, AnUnreadableUnavailableListFailsThePull) {
    Json data = bootstrap();
    // A text where a list is expected, placed in a step that comes after the areas and before the
    // staff.
    data["unavailable_item_ids"] = "12";
    tenant->bootstrap = data;
    EXPECT_FALSE(waitOutcome(sync->syncAll()).ok());
    // The busy mark must be cleared on failure too, or later pulls would answer ok at once without
    // doing anything.
    EXPECT_FALSE(sync->isBusy());
    EXPECT_EQ(rows("rst_areas"), 1);  // the steps before it stay written
    EXPECT_EQ(rows("rst_staff"), 0);
}

}  // namespace kelu

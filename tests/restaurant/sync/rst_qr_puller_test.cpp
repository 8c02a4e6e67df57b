// The QR puller against the tenant API stand-in and the hub's engine on a real database file:
// the cursor and its persistence, the poll interval, the items' product ids, phone payments and
// the QR switch.
#include "rst_sync_fixture.h"

#include "restaurant/sync/rst_qr_puller.h"

namespace kelu {

namespace {

class RstQrPullerTest : public RstSyncTest {
protected:
    void SetUp() override {
        RstSyncTest::SetUp();
        seedFloor();
        qrEnabled(true);
        puller = std::make_unique<RstQrPuller>(*client, db(), *storage, *engine, *config);
    }
    void TearDown() override {
        puller.reset();
        RstSyncTest::TearDown();
    }
    void qrEnabled(bool on) {
        await(config->applySettings(Json::array({{{"key", "qr_enabled"}, {"value", on}},
                                                 {{"key", "qr_accept_mode"}, {"value", "MANUAL"}}})));
    }
    static Json order(const std::string &uuid, Json itemId) {
        return Json{{"uuid", uuid}, {"kind", "ORDER"}, {"table_id", 1},
                    {"items", Json::array({{{"item_id", itemId}, {"qty", 1}, {"unit_price", 2}}})}};
    }
    int pull() { return await(puller->pullOnce()); }

    std::unique_ptr<RstQrPuller> puller;
};

} // namespace

TEST_F(RstQrPullerTest, TheCursorIsSavedAfterTheRequestsAreStoredAndSurvivesARestart) {
    tenant->qrQueue = {{5, order("q1", 42)}, {8, order("q2", "P3")}};
    EXPECT_EQ(pull(), 2);
    EXPECT_EQ(await(puller->cursor()), 8);
    EXPECT_EQ(text("SELECT group_concat(product_id, ',') FROM (SELECT product_id FROM rst_qr_request_items "
                   "ORDER BY id)"),
              "42,P3");

    restartHub();
    puller = std::make_unique<RstQrPuller>(*client, db(), *storage, *engine, *config);
    tenant->qrQueue.push_back({9, order("q3", "P3")});
    EXPECT_EQ(pull(), 1);
    EXPECT_EQ(tenant->qrCursors, (std::vector<std::int64_t>{0, 8}));
    EXPECT_EQ(await(puller->cursor()), 9);

    // A reply without a cursor keeps the one that was sent; the engine stores nothing twice.
    tenant->omitCursor = true;
    tenant->qrQueue.push_back({12, order("q4", "P3")});
    EXPECT_EQ(pull(), 1);
    EXPECT_EQ(await(puller->cursor()), 9);
    EXPECT_EQ(pull(), 0);
    EXPECT_EQ(rows("rst_qr_requests"), 4);
}

TEST_F(RstQrPullerTest, ThePollIntervalIsTheCloudsHeldWithin3To60Seconds) {
    struct Case {
        std::optional<Json> sent;
        long long seconds;
    };
    for (const Case &c : {Case{Json(1), 3}, Case{Json(600), 60}, Case{std::nullopt, 5}, Case{Json("10"), 10},
                          Case{Json(3.9), 3}}) {
        tenant->pollInterval = c.sent;
        pull();
        EXPECT_EQ(puller->interval().count(), c.seconds) << (c.sent ? c.sent->dump() : "absent");
    }
    // A refused poll changes neither the interval nor the cursor.
    tenant->pollInterval = Json(20);
    pull();
    api.enqueue("GET", QStringLiteral("/api/v2/hub/qr/pull"), StandInReply::error(403, QStringLiteral("E")));
    EXPECT_EQ(pull(), 0);
    EXPECT_EQ(puller->interval().count(), 20);

    // The ticks plan the next poll after the interval in force.
    QSignalSpy ticked(puller.get(), &RstQrPuller::ticked);
    tenant->pollInterval = Json(600);
    puller->start();
    ASSERT_TRUE(ticked.wait(20000));
    EXPECT_TRUE(puller->tickPlanned());
    EXPECT_EQ(puller->plannedWait().count(), 60000);
}

TEST_F(RstQrPullerTest, NothingIsAskedWhileQrOrderingIsOff) {
    qrEnabled(false);
    tenant->qrQueue = {{1, order("q1", "P3")}};
    EXPECT_EQ(pull(), 0);
    EXPECT_TRUE(api.requests().isEmpty());
    QSignalSpy ticked(puller.get(), &RstQrPuller::ticked);
    puller->start();
    ASSERT_TRUE(ticked.wait(20000));
    EXPECT_TRUE(puller->tickPlanned());  // the ticks go on
    EXPECT_TRUE(api.requests().isEmpty());

    // A puller without ticks, so that no tick's poll meets the one of the test.
    puller = std::make_unique<RstQrPuller>(*client, db(), *storage, *engine, *config);
    qrEnabled(true);
    EXPECT_EQ(pull(), 1);
}

TEST_F(RstQrPullerTest, APhonePaymentIsBookedOnTheTablesBill) {
    const std::string session = sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 1}})["uuid"];
    sendOk(QStringLiteral("CREATE_ORDER"),
           Json{{"session_uuid", session}, {"items", Json::array({{{"product_id", "P1"}, {"qty", 3}}})}});
    tenant->qrQueue = {{3, Json{{"uuid", "pay-1"}, {"kind", "PAYMENT"}, {"session_uuid", session}, {"amount", 10},
                                {"reference_no", "ref-1"}}}};
    EXPECT_EQ(pull(), 1);
    EXPECT_EQ(text("SELECT method || ' ' || amount || ' ' || reference_no FROM rst_payments"), "card 10.0 ref-1");
    EXPECT_EQ(text("SELECT status FROM rst_qr_requests WHERE uuid = 'pay-1'"), "ACCEPTED");
}

}  // namespace kelu

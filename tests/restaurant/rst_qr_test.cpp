// QR requests from guests' phones: intake, the automatic acceptance rules, staff decisions and
// phone payments, through the engine and the gateway on a real database file.
#include "rst_hub_fixture.h"

namespace kelu {

namespace {

// Fixture for guests' requests on a seeded floor. A test stores a request through the engine's
// intake, then lets the engine judge, accept, reject, acknowledge or book it, and reads the
// outcome from the tables by raw SQL. Requests are told apart by their uuid, which the intake
// takes once, so each new case needs a new one. Sessions, orders and settings stay in the database
// within a test, and later steps build on them.
class RstQrTest : public RstHubTest {
protected:
    void SetUp() override {
        RstHubTest::SetUp();
        seedFloor();
        // The prices sit just on or over the limits tested below: 101 and 101.01 around 1 % above
        // 100, and 50, 50.01 and 50.4 around the caps. A tax rate of 0 keeps tax out of these
        // comparisons.
        RawDb(path()).exec("INSERT INTO products (id, name, sale_price, tax_rate) VALUES "
                           "('H101', 'a', 101, 0), ('H10101', 'b', 101.01, 0), ('H50', 'c', 50, 0), "
                           "('H5001', 'd', 50.01, 0), ('H504', 'e', 50.4, 0)");
    }
    static QString newKey() { return RstCommandContext::newUuid(); }
    // Stores one request; gives what the intake reported as new.
    std::vector<QString> pull(Json request) { return await(engine->storeIncomingQr(Json::array({request}), QStringLiteral("hub-1"))); }
    static Json orderRequest(const std::string &uuid, int table, Json items) {
        return Json{{"uuid", uuid}, {"kind", "ORDER"}, {"table_id", table}, {"items", items}};
    }
    // unit_price is the price the guest saw. The hub's own price is in the products table and may
    // differ.
    static Json item(const char *product, double qty, double unitPrice) {
        return Json{{"product_id", product}, {"qty", qty}, {"unit_price", unitPrice}};
    }
    // The settings are replaced as a whole, as the cloud sends them.
    void qrSettings(const char *mode, Json cap) {
        // Both keys are sent each time, so no mode or cap is left over from an earlier case. A
        // null cap sets no limit.
        await(config->applySettings(
            Json::array({{{"key", "qr_accept_mode"}, {"value", mode}}, {{"key", "qr_max_order_total"}, {"value", cap}}})));
    }
    std::string text(const std::string &sql) { return RawDb(path()).text(sql); }
    static RstActor manager() { return RstActor::fromStaff(std::string("hub-1"), "Boss", "{}", "MANAGER", 1); }
};

} // namespace

TEST_F(RstQrTest, IntakeStoresOnceAndWaiterCallsAreAcknowledgedOnce) {
    // The spy must be in place before the first request is stored, or the event would be missed.
    QSignalSpy events(engine.get(), &RstEngine::events);
    const Json call{{"uuid", "q-call"}, {"kind", "CALL"}, {"table_id", 1}};
    EXPECT_EQ(pull(call), std::vector<QString>{QStringLiteral("q-call")});
    // The same uuid again is not reported as new, and one pending request remains below.
    EXPECT_TRUE(pull(call).empty());
    EXPECT_TRUE(pull(Json{{"kind", "CALL"}}).empty()); // no uuid: skipped
    // The event may arrive after the intake has returned, so the test waits for it.
    ASSERT_TRUE(eventually([&] { return events.count() >= 1; }));
    EXPECT_EQ(events.at(0).at(0).value<RstEmittedEvent>().eventType, "WAITER_CALLED");
    EXPECT_EQ(await(engine->pendingQrRequests()).size(), 1u);

    RstActor kitchen = RstActor::fromStaff(std::string("hub-1"), "Cook", "{}", "KITCHEN", 7);
    // The message names the right that the kitchen role lacks.
    EXPECT_EQ(failure(engine->ackWaiterCall(kitchen, QStringLiteral("q-call"))).message(), "qr_accept");
    EXPECT_FALSE(await(engine->ackWaiterCall(actor, QStringLiteral("q-call"))).replayed);
    // The repeat succeeds as a replay and puts no second QR_ACK into the outbox.
    const RstResult again = await(engine->ackWaiterCall(actor, QStringLiteral("q-call")));
    EXPECT_TRUE(again.replayed);
    EXPECT_EQ(again.data, Json({{"uuid", "q-call"}}));
    EXPECT_EQ(rows("rst_outbox WHERE kind = 'QR_ACK'"), 1);
    EXPECT_TRUE(await(engine->pendingQrRequests()).empty());

    // An order is accepted only with its order: acknowledging it is refused.
    pull(orderRequest("q-ord", 1, Json::array({item("P3", 1, 2)})));
    EXPECT_EQ(failure(engine->ackWaiterCall(actor, QStringLiteral("q-ord"))).code(), "INVALID_TRANSITION");
    // The refused acknowledgement leaves the request as it was, still open to a real decision.
    EXPECT_EQ(text("SELECT status FROM rst_qr_requests WHERE uuid = 'q-ord'"), "DELIVERED_TO_POS");
}

TEST_F(RstQrTest, AutomaticAcceptanceFollowsItsRules) {
    // Opens table 1 and leaves table 2 free, as the rows below expect.
    sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 1}});
    RawDb(path()).exec("INSERT INTO rst_unavailable_products (product_id, since) VALUES ('P2', 1709805600)");
    struct Row {
        const char *name;
        const char *mode;
        int table; // 1 is open, 2 is free
        Json items;
        Json cap;
        bool expected;
    };
    // Each row should turn on one rule. A hub price of 101 against 100 is exactly 1 % more and
    // passes, while 101.01 does not. With 50 against 50.4 the gap is 0.8 %, so the price rule
    // passes, but the hub's 50.4 exceeds the cap of 50.2: the cap is measured by the hub's price.
    // The cap "50" given as text counts like a number.
    const std::vector<Row> table = {
        {"open table", "AUTO_OPEN_TABLES", 1, Json::array({item("P3", 2, 2)}), nullptr, true},
        {"free table, open tables only", "AUTO_OPEN_TABLES", 2, Json::array({item("P3", 2, 2)}), nullptr, false},
        {"free table, always", "AUTO_ALWAYS", 2, Json::array({item("P3", 2, 2)}), nullptr, true},
        {"manual", "MANUAL", 1, Json::array({item("P3", 2, 2)}), nullptr, false},
        {"unavailable product", "AUTO_ALWAYS", 1, Json::array({item("P2", 1, 3.5)}), nullptr, false},
        {"product unknown to the hub", "AUTO_ALWAYS", 1, Json::array({item("NOPE", 1, 1)}), nullptr, false},
        {"hub 1 % above the guest", "AUTO_ALWAYS", 1, Json::array({item("H101", 1, 100)}), nullptr, true},
        {"hub more than 1 % above", "AUTO_ALWAYS", 1, Json::array({item("H10101", 1, 100)}), nullptr, false},
        {"at the cap", "AUTO_ALWAYS", 1, Json::array({item("H50", 1, 50)}), 50, true},
        {"over the cap", "AUTO_ALWAYS", 1, Json::array({item("H5001", 1, 50.01)}), "50", false},
        {"guest under the cap, hub over it", "AUTO_ALWAYS", 1, Json::array({item("H504", 1, 50)}), 50.2, false},
        {"a zero cap sets none", "AUTO_ALWAYS", 1, Json::array({item("H504", 1, 50.4)}), 0, true},
    };
    int n = 0;
    for (const Row &r : table) {
        SCOPED_TRACE(r.name);
        qrSettings(r.mode, r.cap);
        // A repeated uuid would be skipped by the intake, and the row would judge an older
        // request.
        const std::string uuid = "q-" + std::to_string(++n);
        pull(orderRequest(uuid, r.table, r.items));
        EXPECT_EQ(await(engine->shouldAutoAcceptQr(QString::fromStdString(uuid))), r.expected);
    }
    // A table in checkout is not served automatically.
    qrSettings("AUTO_ALWAYS", nullptr);
    // Written straight into the table. With the mode at AUTO_ALWAYS and no cap, the session's
    // status is what refuses the order.
    RawDb(path()).exec("UPDATE rst_sessions SET status = 'CHECKOUT'");
    pull(orderRequest("q-checkout", 1, Json::array({item("P3", 1, 2)})));
    EXPECT_FALSE(await(engine->shouldAutoAcceptQr(QStringLiteral("q-checkout"))));
}

TEST_F(RstQrTest, AcceptingOpensTheTableAppliesEditsAndDecidesOnce) {
    pull(orderRequest("q-a", 2, Json::array({item("P3", 1, 2), item("P1", 1, 10), item("P3", 5, 2)})));
    // The edits name items by row id. The test counts on the three items having consecutive ids,
    // so first + 1 is P1.
    const long long first = RawDb(path()).number("SELECT MIN(id) FROM rst_qr_request_items");
    // Drops the first P3 line and raises P1 from 1 to 2. The third line is not mentioned and keeps
    // its 5, which gives P1x2.0,P3x5.0 below.
    const Json edits{{"remove_item_ids", {std::to_string(first)}}, {"qty", {{std::to_string(first + 1), "2"}}}};
    const RstActor system = RstActor::system(std::string("hub-1"));
    const RstResult accepted = await(engine->acceptQrRequest(system, QStringLiteral("q-a"), edits));
    EXPECT_EQ(accepted.data["status"], "ACCEPTED");
    // Table 2 had no session, so accepting opened one, with a guest count of 1.
    EXPECT_EQ(text("SELECT guest_count FROM rst_sessions"), "1");
    EXPECT_EQ(text("SELECT group_concat(product_id || 'x' || qty, ',') FROM (SELECT * FROM rst_order_items ORDER BY rowid)"),
              "P1x2.0,P3x5.0");
    EXPECT_EQ(text("SELECT source || ' ' || qr_request_uuid FROM rst_orders"), "QR q-a");
    // The request keeps the uuid of its order, which links the two both ways.
    EXPECT_EQ(text("SELECT order_uuid FROM rst_qr_requests"), std::string(accepted.data["order_uuid"]));

    const RstResult again = await(engine->acceptQrRequest(system, QStringLiteral("q-a")));
    EXPECT_TRUE(again.replayed);
    // A rejection after the acceptance does not fail: it returns the standing decision, marked as
    // a replay, and changes nothing.
    const RstResult late = await(engine->rejectQrRequest(actor, QStringLiteral("q-a"), std::nullopt));
    EXPECT_TRUE(late.replayed);
    EXPECT_EQ(late.data, Json({{"uuid", "q-a"}, {"status", "ACCEPTED"}}));
    EXPECT_EQ(rows("rst_orders"), 1);

    // A rejected request cannot be accepted; removing everything leaves nothing to accept.
    pull(orderRequest("q-r", 1, Json::array({item("P3", 1, 2)})));
    await(engine->rejectQrRequest(actor, QStringLiteral("q-r"), QStringLiteral("closed")));
    // The other way round it does fail, and the message carries the status that stands.
    EXPECT_EQ(failure(engine->acceptQrRequest(actor, QStringLiteral("q-r"))).message(), "REJECTED");
    pull(orderRequest("q-e", 1, Json::array({item("P3", 1, 2)})));
    // The highest id is the single item just stored. It is passed as a number here and as text
    // above, and both forms are understood.
    const long long only = RawDb(path()).number("SELECT MAX(id) FROM rst_qr_request_items");
    EXPECT_EQ(failure(engine->acceptQrRequest(actor, QStringLiteral("q-e"), Json{{"remove_item_ids", {only}}})).message(),
              "nothing left to accept");
    RstActor kitchen = RstActor::fromStaff(std::string("hub-1"), "Cook", "{}", "KITCHEN", 7);
    EXPECT_EQ(failure(engine->acceptQrRequest(kitchen, QStringLiteral("q-e"))).message(), "qr_accept");
}

TEST_F(RstQrTest, PhonePaymentsAreBookedWithinTheRemainderOnAnOpenBill) {
    const std::string session = sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 1}})["uuid"];
    const Json order = sendOk(QStringLiteral("CREATE_ORDER"),
                              Json{{"session_uuid", session}, {"items", Json::array({{{"product_id", "P1"}, {"qty", 3}}})}});
    // Stores a phone payment for the one session and applies it at once, returning the result. A
    // refused payment comes back as data with status REJECTED, not as an exception.
    auto phone = [&](const std::string &uuid, double amount) {
        pull(Json{{"uuid", uuid}, {"kind", "PAYMENT"}, {"session_uuid", session}, {"amount", amount},
                  {"reference_no", "ref-" + uuid}});
        return await(engine->applyQrPayment(QString::fromStdString(uuid), QStringLiteral("hub-1")));
    };
    // The bill is 3 times 10, so 30 remain. 30.006 rounds to 30.01 and is too much, while 30.004
    // below rounds to 30.00 and fits.
    const RstResult over = phone("p-over", 30.006);
    EXPECT_EQ(over.data["status"], "REJECTED");
    EXPECT_EQ(text("SELECT reject_reason FROM rst_qr_requests WHERE uuid = 'p-over'"), "EXCEEDS_REMAINING");
    EXPECT_EQ(rows("rst_payments"), 0);
    const RstResult booked = phone("p-ok", 30.004);
    EXPECT_EQ(booked.data["status"], "ACCEPTED");
    // The rounded 30.0 is booked, not the 30.004 that was sent.
    EXPECT_EQ(text("SELECT method || ' ' || amount || ' ' || reference_no FROM rst_payments"), "card 30.0 ref-p-ok");
    // Booking the payment moved the open session to checkout.
    EXPECT_EQ(text("SELECT status FROM rst_sessions"), "CHECKOUT");
    EXPECT_TRUE(await(engine->pendingQrRequests()).empty());

    // Closing the bill is done as a manager. It is fully paid by now.
    actor = manager();
    sendOk(QStringLiteral("COMPLETE_CHECKOUT"), Json{{"bill_uuid", order["bill_uuid"]}}, newKey());
    // Even a small amount is refused once the bill is closed, with a reason of its own.
    phone("p-closed", 1);
    EXPECT_EQ(text("SELECT reject_reason FROM rst_qr_requests WHERE uuid = 'p-closed'"), "BILL_CLOSED");
}

TEST_F(RstQrTest, AnAcceptanceAndARejectionRacingLeaveOneDecisionAndNoStrayOrder) {
    pull(orderRequest("q-race", 1, Json::array({item("P3", 1, 2)})));
    // Both start before either has written, so each passes its own look at the status.
    QCoro::Task<RstResult> accepting = engine->acceptQrRequest(actor, QStringLiteral("q-race"));
    // Must start before the first task is waited for, or the two would run one after the other and
    // not race.
    QCoro::Task<RstResult> rejecting = engine->rejectQrRequest(actor, QStringLiteral("q-race"), QStringLiteral("busy"));
    // Either call may lose, so the outcome is kept as a value or an error instead of letting an
    // exception end the test.
    auto accepted = waitOutcome(std::move(accepting));
    auto rejected = waitOutcome(std::move(rejecting));
    // Which side wins is left open. The stored status names the winner, and the rest must agree
    // with it.
    const std::string status = text("SELECT status FROM rst_qr_requests WHERE uuid = 'q-race'");
    if (status == "REJECTED") {
        EXPECT_FALSE(accepted.ok());
        // A lost acceptance must not leave behind an order it had begun.
        EXPECT_EQ(rows("rst_orders"), 0);
    } else {
        ASSERT_EQ(status, "ACCEPTED");
        EXPECT_EQ(rows("rst_orders"), 1);
        // The rejection came second: a replay of the acceptance, or refused while it was under way.
        EXPECT_TRUE(rejected.ok() ? rejected.value->replayed : true);
    }
    // Whoever wins, a single decision goes to the outbox.
    EXPECT_EQ(rows("rst_outbox WHERE kind = 'QR_ACK'"), 1);
}

}  // namespace kelu

// The hub's named reads over the LAN: each query key answers what the read model answers on the
// hub itself, with the args read leniently, and an unknown or unoffered key is an error.
#include "lan_hub_fixture.h"

#include "restaurant/lan/rst_hub_readers.h"

namespace kelu {

namespace {

// Gives an empty string when the payload has no code, so a reply that is not an error fails a
// comparison instead of throwing. The message must hold a payload object: operator[] on a const
// value does not create a missing key.
std::string code(const nlohmann::ordered_json &message) { return message["payload"].value("code", ""); }

// SetUp leaves a seeded, running server. Each test calls install() before its first query and then
// asks through data(), or through request() where it expects an error.
class LanHubReadersTest : public LanHubTest {
protected:
    void SetUp() override {
        LanHubTest::SetUp();
        seedFloor();
        startServer();
    }
    // The readers, with the engine's reads played by the test (they answer what they were asked).
    void install(bool withEngineReads = true) {
        // With withEngineReads false the three callbacks stay unset, which plays a hub that offers
        // no engine reads.
        RstHubEngineReads engineReads;
        if (withEngineReads) {
            engineReads.reservationsOn = [this](QDateTime day) -> QCoro::Task<Json> {
                // The answer is the same for any day, so this record is the test's only view of
                // the day the reader took from the args.
                days.push_back(day);
                co_return Json::array({{{"uuid", "r1"}, {"phone", "050"}}});
            };
            engineReads.openDeliveries = []() -> QCoro::Task<Json> {
                co_return Json::array({{{"order_uuid", "d1"}, {"payments", Json::array()}}});
            };
            engineReads.pendingQrRequests = []() -> QCoro::Task<Json> {
                co_return Json::array({{{"uuid", "q1"}, {"kind", "ORDER"}}});
            };
        }
        // The clock is passed as a callback over the fixture's clock, so a reservations query
        // without a usable day falls back to the test's time, not the wall clock.
        server->readers = rstHubReaders(*queries, engineReads, [this] { return clock.toLocalTime(); });
    }
    Json data(LanTestDevice &d, const char *query, Json args = Json::object()) {
        Json reply = d.request(QStringLiteral("QUERY"), Json{{"query", query}, {"args", std::move(args)}});
        EXPECT_EQ(reply["type"], "RESULT") << reply.dump();
        return reply["payload"]["data"];
    }
    std::vector<QDateTime> days;
};

} // namespace

TEST_F(LanHubReadersTest, EachKeyAnswersItsReadModel) {
    install();
    Json created = sendOk(QStringLiteral("CREATE_ORDER"),
                          Json{{"order_type", "COUNTER"},
                               {"items", Json::array({{{"product_id", "P1"}, {"name", "Burger"}, {"unit_price", 10}},
                                                      {{"product_id", "P2"}, {"name", "Cola"}}})}});
    const std::string order = created["order_uuid"];
    LanTestDevice &pos = online(QStringLiteral("pos"));
    LanTestDevice &kitchen = online(QStringLiteral("kds"), 7);
    LanTestDevice &queue = online(QStringLiteral("queue_display"));

    const Json grill = await(queries->openTickets(7));
    const Json bar = await(queries->openTickets(8));
    // These two checks give the kitchen case below its meaning: if stations 7 and 8 had equal
    // tickets, a reader that obeyed the requested station 8 would pass as well.
    ASSERT_EQ(grill.size(), 1u);
    ASSERT_NE(grill, bar);
    struct Case {
        LanTestDevice *device;
        const char *query;
        Json args;
        Json expected;
    };
    // The expected values come from the read model directly, before any query is sent. An unknown
    // or absent order_uuid answers null; station "8" as text counts as 8, while "x" counts as no
    // station and gives the tickets of all.
    const std::vector<Case> cases{
        {&pos, "order_detail", Json{{"order_uuid", order}}, *await(queries->orderDetail(QString::fromStdString(order)))},
        {&pos, "order_detail", Json{{"order_uuid", "no-such-order"}}, Json()},
        {&pos, "order_detail", Json::object(), Json()},
        {&pos, "open_counter_orders", Json::object(), await(queries->openCounterOrders())},
        {&pos, "open_tickets", Json::object(), await(queries->openTickets(std::nullopt))},
        {&pos, "open_tickets", Json{{"station_id", "8"}}, bar},
        {&pos, "open_tickets", Json{{"station_id", "x"}}, await(queries->openTickets(std::nullopt))},
        // A kitchen display reads its own station's tickets whatever it asks for.
        {&kitchen, "open_tickets", Json{{"station_id", 8}}, grill},
        {&pos, "ready_queue", Json::object(), await(queries->readyQueueNumbers())},
        {&queue, "ready_queue", Json::object(), await(queries->readyQueueNumbers())},
        {&pos, "open_deliveries", Json::object(), Json::array({{{"order_uuid", "d1"}, {"payments", Json::array()}}})},
        {&pos, "qr_pending", Json::object(), Json::array({{{"uuid", "q1"}, {"kind", "ORDER"}}})},
        {&pos, "reservations", Json::object(), Json::array({{{"uuid", "r1"}, {"phone", "050"}}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.query) + " " + c.args.dump());
        EXPECT_EQ(data(*c.device, c.query, c.args), c.expected);
    }
    // Guards the comparison above, which two empty lists would also satisfy.
    EXPECT_FALSE(data(pos, "open_counter_orders").empty());

    // Unknown keys, and keys a role may not ask.
    EXPECT_EQ(code(pos.request(QStringLiteral("QUERY"), Json{{"query", "order_details"}})), "VALIDATION_FAILED");
    // A query without a key is answered like an unknown key.
    EXPECT_EQ(code(pos.request(QStringLiteral("QUERY"), Json::object())), "VALIDATION_FAILED");
    // This key exists, so the refusal is about the role: NOT_AUTHORIZED, not VALIDATION_FAILED.
    EXPECT_EQ(code(kitchen.request(QStringLiteral("QUERY"), Json{{"query", "order_detail"}})), "NOT_AUTHORIZED");
    EXPECT_EQ(code(queue.request(QStringLiteral("QUERY"), Json{{"query", "open_counter_orders"}})), "NOT_AUTHORIZED");
}

TEST_F(LanHubReadersTest, ReservationsReadTheirDayLenientlyAndWaitersLoseThePaymentKeys) {
    install();
    LanTestDevice &pos = online(QStringLiteral("pos"));
    const QDateTime now = clock.toLocalTime();
    struct Case {
        Json args;
        QDateTime day;
    };
    // A bare date means local midnight. A UTC time is converted, so at UTC+3 22:30Z on 9 March
    // becomes 01:30 on 10 March. Unreadable text, a number and an empty string all mean now.
    const std::vector<Case> cases{
        {Json::object(), now},
        {Json{{"day", "2024-03-09"}}, QDateTime(QDate(2024, 3, 9), QTime(0, 0), Qt::LocalTime)},
        {Json{{"day", "2024-03-09T22:30:00Z"}},
         QDateTime(QDate(2024, 3, 9), QTime(22, 30), Qt::UTC).toLocalTime()},
        {Json{{"day", "Tuesday"}}, now},
        {Json{{"day", 5}}, now},
        {Json{{"day", ""}}, now},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.dump());
        // Emptied for each case, so a size of 1 shows that one query made exactly one engine read.
        days.clear();
        data(pos, "reservations", c.args);
        ASSERT_EQ(days.size(), 1u);
        EXPECT_EQ(days[0], c.day);
        // QDateTime equality compares the instant, so a UTC value would pass the check above; the
        // time spec needs its own.
        EXPECT_EQ(days[0].timeSpec(), Qt::LocalTime);
    }

    // A waiter without a staff session that may take payments gets no payment keys.
    LanTestDevice &waiter = online(QStringLiteral("waiter"));
    // The payments key is gone altogether, though the engine read returned it as an empty array.
    EXPECT_EQ(data(waiter, "open_deliveries"), Json::array({{{"order_uuid", "d1"}}}));
}

TEST_F(LanHubReadersTest, EngineReadsNotOfferedAnswerAnError) {
    install(false);
    LanTestDevice &pos = online(QStringLiteral("pos"));
    for (const char *query : {"reservations", "open_deliveries", "qr_pending"}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(code(pos.request(QStringLiteral("QUERY"), Json{{"query", query}})), "VALIDATION_FAILED");
    }
    // This key is read from the query object, not from the engine reads, so it still answers.
    EXPECT_TRUE(data(pos, "ready_queue").is_array());
}

}  // namespace kelu

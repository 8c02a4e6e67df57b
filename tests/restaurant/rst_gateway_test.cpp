// Commands by name through the hub's own gateway, and the read models they leave behind.
#include "rst_hub_fixture.h"

namespace kelu {

namespace {

// Sends commands by name and reads the results back through the gateway and the raw tables. The
// floor is seeded before each test, so there are tables to open from the start.
class RstGatewayTest : public RstHubTest {
protected:
    void SetUp() override {
        RstHubTest::SetUp();
        seedFloor();
    }
    // The items differ in form: P1 has a numeric price, a quantity and an option, P2 a price as
    // text and no quantity, P3 no price, and the last entry, 7, is no item at all. send travels as
    // text, "1" or "0".
    Json orderPayload(const std::string &session, bool send = true) {
        return Json{{"session_uuid", session},
                    {"send", send ? "1" : "0"},
                    {"items", Json::array({{{"product_id", "P1"}, {"name", "Burger"}, {"unit_price", 10}, {"qty", 2},
                                            {"options", Json::array({{{"group_id", 11}, {"value_id", 111}}})}},
                                           {{"product_id", "P2"}, {"name", "Cola"}, {"unit_price", "3.5"}},
                                           {{"product_id", "P3"}, {"name", "Bread"}},
                                           7})}};
    }
};

} // namespace

TEST_F(RstGatewayTest, OpenOrderAndSendShowOnTheFloorAndInTheSessionDetail) {
    int kicks = 0;
    engine->onPrintJobsQueued = [&] { ++kicks; };
    QSignalSpy changes(gateway.get(), &RstGateway::changes);
    // The table id is sent as text and comes back as the number 1 in table_ids.
    Json session = sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", "1"}, {"guest_count", 3}}, QStringLiteral("o1"));
    EXPECT_EQ(session["already_open"], false);
    EXPECT_EQ(session["table_ids"], Json::array({1}));
    EXPECT_EQ(session["waiter_id"], 42);
    // A replayed key answers with the same map.
    EXPECT_EQ(sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 1}}, QStringLiteral("o1")), session);
    // Opening an occupied table answers with its session.
    Json again = sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 1}});
    EXPECT_EQ(again["already_open"], true);
    EXPECT_EQ(again["uuid"], session["uuid"]);

    const std::string uuid = session["uuid"];
    Json created = sendOk(QStringLiteral("CREATE_ORDER"), orderPayload(uuid), QStringLiteral("c1"));
    EXPECT_EQ(created["status"], "SENT_TO_KITCHEN");
    Json order = (*await(gateway->orderDetail(QString::fromStdString(created["order_uuid"]))))["orders"][0];
    // Four entries were sent; the plain 7 is skipped without failing the order.
    ASSERT_EQ(order["items"].size(), 3u);
    EXPECT_EQ(order["items"][0]["name"], "Burger");
    EXPECT_EQ(order["items"][0]["unit_price"], 10.0);
    // The payload named the option only by its ids, so the 2.5 does not come from the sender.
    EXPECT_EQ(order["items"][0]["options_total"], 2.5);
    EXPECT_EQ(order["items"][0]["kitchen_status"], "NEW");
    EXPECT_EQ(order["items"][1]["kitchen_status"], "NEW");
    // P3 goes to no station, which is why three items give only two tickets, for stations 7 and 8.
    EXPECT_EQ(order["items"][2]["kitchen_status"], "NONE");
    EXPECT_EQ(order["status"], "SENT_TO_KITCHEN");
    EXPECT_EQ(rows("rst_kitchen_tickets"), 2);
    // One call for the whole command, not one for each ticket.
    EXPECT_EQ(kicks, 1);
    RawDb raw(path());
    EXPECT_EQ(raw.text("SELECT printer_json FROM rst_print_jobs"), R"({"ip":"127.0.0.1"})");
    // The inner query sorts by seq so that the joined text follows the order in which the events
    // were written.
    EXPECT_EQ(raw.text("SELECT group_concat(audience) FROM (SELECT audience FROM rst_events "
                       "WHERE event_type = 'KITCHEN_TICKET_CREATED' ORDER BY seq)"),
              "STATION:7,STATION:8");

    Json floor = await(gateway->floor());
    ASSERT_EQ(floor["tables"].size(), 3u);
    EXPECT_EQ(floor["tables"][0]["status"], "ORDERING");
    EXPECT_EQ(floor["tables"][0]["session"]["in_kitchen"], true);
    // P1 costs 10 plus 2.5 for the option, twice, which is 25. P2 adds 3.5 for a quantity of 1,
    // and P3, sent without a price, adds 2: 30.5 in all.
    EXPECT_EQ(floor["tables"][0]["session"]["total"], 2 * 12.5 + 3.5 + 2);
    EXPECT_EQ(floor["tables"][1]["status"], "AVAILABLE");
    EXPECT_EQ(floor["tables"][1]["session"], nullptr);

    auto detail = await(gateway->sessionDetail(QString::fromStdString(uuid)));
    ASSERT_TRUE(detail);
    EXPECT_EQ((*detail)["session"]["status"], "ORDERING");
    EXPECT_EQ((*detail)["session"]["table_ids"], Json::array({1}));
    EXPECT_EQ((*detail)["orders"].size(), 1u);
    EXPECT_EQ((*detail)["bill"]["status"], "UNPOSTED");
    EXPECT_EQ((*detail)["shares"].size(), 3u);
    // An unknown session gives an empty result rather than an error.
    EXPECT_EQ(await(gateway->sessionDetail(QStringLiteral("nope"))), std::nullopt);

    // Change notices: every event, in order, with its seq.
    ASSERT_TRUE(eventually([&] { return changes.count() >= 6; }));
    // Starting from 0, the strict comparison rules out a repeated seq as well as a first seq of 0.
    std::int64_t last = 0;
    for (const auto &args : changes) {
        const auto change = args[0].value<RstChange>();
        EXPECT_GT(change.seq, last);
        last = change.seq;
    }
    EXPECT_EQ(changes[0][0].value<RstChange>().type, "SESSION_OPENED");
}

TEST_F(RstGatewayTest, HeldBackOrderIsSentLater) {
    Json session = sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 2}});
    Json order = sendOk(QStringLiteral("CREATE_ORDER"), orderPayload(session["uuid"], false));
    EXPECT_EQ(order["status"], "CONFIRMED");
    EXPECT_EQ(rows("rst_kitchen_tickets"), 0);
    // Sent without a key, here and below, so the second send is a real run and not a replay.
    Json sent = sendOk(QStringLiteral("SEND_ORDER_TO_KITCHEN"), Json{{"order_uuid", order["order_uuid"]}});
    EXPECT_EQ(sent["status"], "SENT_TO_KITCHEN");
    // Both tickets of the one send carry number 1.
    EXPECT_EQ(RawDb(path()).text("SELECT group_concat(ticket_no) FROM rst_kitchen_tickets"), "1,1");
    // Nothing pending is left: sending again makes no ticket and keeps the version.
    Json again = sendOk(QStringLiteral("SEND_ORDER_TO_KITCHEN"), Json{{"order_uuid", order["order_uuid"]}});
    EXPECT_EQ(again["version"], sent["version"]);
    EXPECT_EQ(rows("rst_kitchen_tickets"), 2);
}

TEST_F(RstGatewayTest, DispatcherRefusals) {
    struct Case {
        const char *command;
        Json payload;
        const char *code;
        const char *message;
    };
    // The cases also fix the order of the checks: an empty item list is refused before the absent
    // session, and COUNTER needs no session, so that case gets as far as the options. Command
    // names are case-sensitive, and a table_id that is no number counts as missing.
    const std::vector<Case> cases = {
        {"open_session", Json{{"table_id", 1}}, "VALIDATION_FAILED", "unknown command open_session"},
        {"NO_SUCH", Json::object(), "VALIDATION_FAILED", "unknown command NO_SUCH"},
        {"OPEN_SESSION", Json{{"table_id", "x"}}, "VALIDATION_FAILED", "missing table_id"},
        {"OPEN_SESSION", Json{{"table_id", 99}}, "NOT_FOUND", "table 99"},
        {"SEND_ORDER_TO_KITCHEN", Json{{"order_uuid", ""}}, "VALIDATION_FAILED", "missing order_uuid"},
        {"SEND_ORDER_TO_KITCHEN", Json{{"order_uuid", "o-9"}}, "NOT_FOUND", "order o-9"},
        {"CREATE_ORDER", Json{{"items", Json::array()}}, "VALIDATION_FAILED", "order has no items"},
        {"CREATE_ORDER", Json{{"items", Json::array({{{"product_id", "P1"}}})}}, "VALIDATION_FAILED",
         "dine-in needs a session"},
        {"CREATE_ORDER",
         Json{{"order_type", "COUNTER"},
              {"items", Json::array({{{"product_id", "P1"}, {"options", Json::array({{{"value_id", 5}}})}}})}},
         "OPTIONS_INVALID", "OptionSelectionIssue(OptionSelectionError.unknownValue, g=null, v=5)"},
        {"CREATE_ORDER", Json{{"order_type", "SOMETIME"}, {"items", Json::array({{{"product_id", "P1"}}})}},
         "VALIDATION_FAILED", "SOMETIME"},
    };
    for (const Case &c : cases) {
        RstException e = failure(gateway->send(QString::fromLatin1(c.command), c.payload));
        EXPECT_EQ(e.code(), c.code) << c.command;
        EXPECT_EQ(e.message(), c.message) << c.command;
    }
    EXPECT_EQ(rows("rst_orders"), 0);
    EXPECT_EQ(rows("rst_events"), 0);
    // A closed session refuses new orders as a state change.
    Json session = sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 3}});
    // Closes the session directly in the database, without a command. No WHERE is needed, as the
    // refused OPEN_SESSION cases opened none and this is the only one.
    RawDb(path()).exec("UPDATE rst_sessions SET status = 'CLOSED'");
    // The order is otherwise complete, so only the session's status can refuse it. The message is
    // that status alone.
    RstException closed = failure(gateway->send(QStringLiteral("CREATE_ORDER"), orderPayload(session["uuid"])));
    EXPECT_EQ(closed.code(), "INVALID_TRANSITION");
    EXPECT_EQ(closed.message(), "CLOSED");
}

}  // namespace kelu

// Sessions, tables, orders, kitchen tickets and restore through the hub's gateway on a real
// database file.
#include "rst_hub_fixture.h"

namespace kelu {

namespace {

// Commands go through the gateway as the fixture's current actor, a cashier until a test replaces
// it, and results are checked both in the replies and in the database file.
class RstOrdersTest : public RstHubTest {
protected:
    void SetUp() override {
        // The base must run first: seedFloor writes through the config store that it creates.
        RstHubTest::SetUp();
        seedFloor();
    }
    std::string open(int table) { return sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", table}})["uuid"]; }
    // With send true the items go to the kitchen within the same command; with false they wait for
    // a separate SEND_ORDER_TO_KITCHEN.
    Json order(const std::string &session, Json items, bool send = true) {
        return sendOk(QStringLiteral("CREATE_ORDER"), Json{{"session_uuid", session}, {"send", send}, {"items", items}});
    }
    // Reads the order back instead of trusting the reply of its creation. The optional is
    // dereferenced unchecked, so the order must exist.
    Json detail(const Json &created) { return (*await(gateway->orderDetail(QString::fromStdString(created["order_uuid"]))))["orders"][0]; }
    // Lines without a qty count as one piece each.
    static Json items(std::initializer_list<const char *> products) {
        Json list = Json::array();
        for (const char *p : products) list.push_back({{"product_id", p}});
        return list;
    }
    // If the command succeeds after all, failure() records a test failure and returns the code
    // NONE, so the comparison at the caller fails as well.
    RstException refused(const char *command, Json payload) {
        return failure(gateway->send(QString::fromLatin1(command), std::move(payload)));
    }
    static RstActor manager() { return RstActor::fromStaff(std::string("hub-1"), "Boss", "{}", "MANAGER", 1); }
    // These two read the file by its path, apart from the engine's own objects, so they show what
    // the command really stored.
    std::string text(const std::string &sql) { return RawDb(path()).text(sql); }
    long long number(const std::string &sql) { return RawDb(path()).number(sql); }
};

} // namespace

TEST_F(RstOrdersTest, SessionsOpenOnceNumberPerBusinessDayAndRefuseBadGuestCounts) {
    Json first = sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 1}, {"guest_count", 2}});
    EXPECT_EQ(first["display_no"], 1);
    // Opening a session creates its bill at once, before there is any order.
    EXPECT_EQ(rows("rst_bills"), 1);
    // Opening an occupied table is no error: the reply carries the running session's uuid and the
    // flag, and no row is added.
    Json again = sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 1}});
    EXPECT_EQ(again["already_open"], true);
    EXPECT_EQ(again["uuid"], first["uuid"]);
    EXPECT_EQ(rows("rst_sessions"), 1);
    // 04:59 next morning still belongs to the same business day; 05:00 starts the next.
    clock = QDateTime(QDate(2024, 3, 8), QTime(4, 59), Qt::LocalTime).toUTC();
    // Each opening takes another table, since a table still occupied would only return its running
    // session and draw no new number.
    EXPECT_EQ(sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 2}})["display_no"], 2);
    clock = QDateTime(QDate(2024, 3, 8), QTime(5, 0), Qt::LocalTime).toUTC();
    EXPECT_EQ(sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 3}})["display_no"], 1);

    // A party of no one is refused, on opening and on update.
    actor = manager();
    // Frees table 1, so that open(1) below starts a new session instead of returning this one.
    sendOk(QStringLiteral("CANCEL_SESSION"), Json{{"session_uuid", first["uuid"]}, {"reason", "left"}});
    for (int guests : {0, -2})
        EXPECT_EQ(refused("OPEN_SESSION", Json{{"table_id", 1}, {"guest_count", guests}}).message(), "guest_count");
    const std::string s = open(1);
    EXPECT_EQ(refused("UPDATE_SESSION", Json{{"session_uuid", s}, {"guest_count", 0}}).code(), "VALIDATION_FAILED");
    Json updated = sendOk(QStringLiteral("UPDATE_SESSION"), Json{{"session_uuid", s}, {"guest_count", 4}});
    EXPECT_EQ(updated["guest_count"], 4);
    // The refused update did not touch the version; the single successful one brings it to 2.
    EXPECT_EQ(updated["version"], 2);
    // The last argument is the version the caller believes to be current. 1 is out of date after
    // the update above, so the write is refused.
    EXPECT_EQ(failure(gateway->send(QStringLiteral("UPDATE_SESSION"), Json{{"session_uuid", s}}, 1)).code(),
              "VERSION_CONFLICT");
}

TEST_F(RstOrdersTest, CreateOrderWithOptionsPostsTheBillAndAFailingItemLeavesNothing) {
    QSignalSpy changes(gateway.get(), &RstGateway::changes);
    const std::string s = open(1);
    // Value 111 is named both in value_ids and in options, to show that the two lists are merged
    // without doubling the surcharge.
    Json created = order(s, Json::array({{{"product_id", "P1"}, {"qty", 2}, {"value_ids", {111}},
                                          {"options", Json::array({{{"value_id", 111}}})}},
                                         {{"product_id", "P2"}}}),
                         false);
    EXPECT_EQ(created["display_number"], 1);
    Json o = detail(created);
    ASSERT_EQ(o["items"][0]["options"].size(), 1u); // one row although named twice
    EXPECT_EQ(o["items"][0]["options_total"], 2.5);
    EXPECT_EQ(o["items"][0]["tax_rate"], 17.0);
    EXPECT_EQ(text("SELECT status FROM rst_bills"), "UNPOSTED");
    // Two burgers at 10 + 2.5 make 25, and the cola adds 3.5. Tax is not added on top.
    EXPECT_EQ(text("SELECT grand_total FROM rst_bills"), "28.5");
    // The change signal may arrive after the reply, so the event loop is run until it is seen.
    ASSERT_TRUE(eventually([&] {
        for (const auto &args : changes)
            if (args[0].value<RstChange>().type == "ORDER_CREATED") return true;
        return false;
    }));

    // The third item fails: no order, item, event or number is left of the command.
    const long long events = rows("rst_events");
    // Counted after the successful order, as the baseline that the refused commands must not move.
    struct Case {
        Json third;
        const char *code;
    };
    // One case for each check on a line: an unknown product, a quantity of zero, and an option
    // value that P1's only group does not hold.
    const std::vector<Case> cases = {
        {{{"product_id", "NOPE"}}, "NOT_FOUND"},
        {{{"product_id", "P1"}, {"qty", 0}}, "VALIDATION_FAILED"},
        {{{"product_id", "P1"}, {"options", Json::array({{{"value_id", 999}}})}}, "OPTIONS_INVALID"},
    };
    for (const Case &c : cases) {
        // Two good lines stand before the bad one, so anything written before the failure would
        // show up in the counts below.
        Json list = items({"P1", "P2"});
        list.push_back(c.third);
        EXPECT_EQ(refused("CREATE_ORDER", Json{{"session_uuid", s}, {"items", list}}).code(), c.code);
    }
    EXPECT_EQ(rows("rst_orders"), 1);
    EXPECT_EQ(rows("rst_order_items"), 2);
    EXPECT_EQ(rows("rst_events"), events);
    // Order number 2 follows directly on 1: the three refused commands used up no number.
    EXPECT_EQ(order(s, items({"P3"}))["display_number"], 2);

    // Cancelling the session cancels every item and the bill and frees the table.
    actor = manager();
    Json cancelled = sendOk(QStringLiteral("CANCEL_SESSION"), Json{{"session_uuid", s}, {"reason", " walked out "}});
    EXPECT_EQ(cancelled["status"], "CANCELLED");
    EXPECT_EQ(number("SELECT COUNT(*) FROM rst_order_items WHERE kitchen_status <> 'CANCELLED'"), 0);
    // The reason is stored as typed, with its outer blanks.
    EXPECT_EQ(text("SELECT cancel_reason FROM rst_sessions"), " walked out ");
    EXPECT_EQ(text("SELECT status FROM rst_bills"), "CANCELLED");
    // A row without to_at means that the session still holds the table.
    EXPECT_EQ(number("SELECT COUNT(*) FROM rst_session_tables WHERE to_at IS NULL"), 0);
    // A cancelled session frees its table without marking it for cleaning.
    EXPECT_EQ(number("SELECT COUNT(*) FROM rst_tables WHERE cleaning_since IS NOT NULL"), 0);
}

// The right follows the role of the staff member, not the device: a waiter is refused even at the
// pos, and a cashier may take a takeaway order on a waiter's device.
TEST_F(RstOrdersTest, OrderTypeRightHoldsOnEveryDevice) {
    struct Case {
        const char *role;
        const char *deviceRole;
        const char *type;
        const char *refusal; // none: allowed
    };
    const std::vector<Case> cases = {
        {"WAITER", "waiter", "COUNTER", "create_counter_order"},
        {"WAITER", "pos", "COUNTER", "create_counter_order"},
        {"WAITER", "pos", "TAKEAWAY", "create_takeaway_order"},
        {"WAITER", "pos", "DELIVERY", "create_delivery_order"},
        {"CASHIER", "pos", "COUNTER", nullptr},
        {"CASHIER", "waiter", "TAKEAWAY", nullptr},
    };
    for (const Case &c : cases) {
        actor = RstActor::fromStaff(std::string("hub-1"), "Staff", "{}", c.role, 5, c.deviceRole);
        auto outcome = waitOutcome(gateway->send(QStringLiteral("CREATE_ORDER"),
                                                 Json{{"order_type", c.type}, {"items", items({"P3"})}}));
        // A null refusal marks an allowed combination, for which success is all that is checked.
        if (!c.refusal) {
            EXPECT_TRUE(outcome.ok()) << c.role << " " << c.type;
            continue;
        }
        // The refused command is sent a second time to get hold of its exception; a refusal leaves
        // nothing behind that could change the answer.
        RstException e = failure(gateway->send(QStringLiteral("CREATE_ORDER"),
                                                Json{{"order_type", c.type}, {"items", items({"P3"})}}));
        EXPECT_EQ(e.code(), "NOT_AUTHORIZED") << c.role << " " << c.deviceRole << " " << c.type;
        // The message names the missing right, which differs by order type.
        EXPECT_EQ(e.message(), c.refusal);
    }
}

TEST_F(RstOrdersTest, KitchenSendTicketsPrintJobsAndStatuses) {
    int kicks = 0;
    // Counts how often the engine reports queued print jobs, as opposed to how many jobs there
    // are.
    engine->onPrintJobsQueued = [&] { ++kicks; };
    RawDb(path()).exec("UPDATE rst_stations SET output = 'BOTH' WHERE id = 8");
    const std::string s = open(1);
    Json firstItems = items({"P1", "P2", "P1", "P3"});
    // The option goes on the third line, which has the same product as the first, so that an
    // option attached by product instead of by item would be noticed.
    firstItems[2]["options"] = Json::array({{{"value_id", 111}}});
    // Created unsent, so the spy set up next sees the tickets of the explicit send.
    Json first = order(s, firstItems, false);
    QSignalSpy changes(gateway.get(), &RstGateway::changes);
    sendOk(QStringLiteral("SEND_ORDER_TO_KITCHEN"), Json{{"order_uuid", first["order_uuid"]}});
    // Each ticket as the send announces it is the ticket as the tables hold it: items sent, the
    // option on its own item, the table's number.
    Json announced = Json::array();
    ASSERT_TRUE(eventually([&] {
        // Rebuilt on each poll, because the spy keeps its earlier signals and they would otherwise
        // be added twice.
        announced = Json::array();
        for (const auto &args : changes)
            if (args[0].value<RstChange>().type == "KITCHEN_TICKET_CREATED") announced.push_back(args[0].value<RstChange>().payload);
        return announced.size() == 2;
    }));
    Json stored = await(gateway->openTickets(std::nullopt));
    // The whole JSON is compared, so the order of the tickets and every field must agree between
    // the announcement and the later read.
    EXPECT_EQ(announced, stored);
    EXPECT_EQ(stored[0]["items"].size(), 2u);
    EXPECT_EQ(stored[0]["table_numbers"], Json::array({"1"}));
    EXPECT_EQ(stored[0]["items"][0]["kitchen_status"], "NEW");
    // Station 7 first (two items), then 8; the unrouted item is NONE on no ticket.
    EXPECT_EQ(text("SELECT group_concat(station_id || ':' || kind || ':' || ticket_no) FROM "
                   "(SELECT * FROM rst_kitchen_tickets ORDER BY rowid)"),
              "7:NEW:1,8:NEW:1");
    // Four lines were ordered, but the bread has no station and so gets no ticket item.
    EXPECT_EQ(number("SELECT COUNT(*) FROM rst_kitchen_ticket_items"), 3);
    EXPECT_EQ(rows("rst_print_jobs"), 2);
    // Two jobs, one call: the hook fires once for the send, not once per job.
    EXPECT_EQ(kicks, 1);
    Json o = detail(first);
    EXPECT_EQ(o["items"][3]["kitchen_status"], "NONE");
    EXPECT_FALSE(o["sent_at"].is_null());

    // A later order of the session gets ADDITION tickets; only its PENDING items go.
    Json second = order(s, items({"P2"}));
    EXPECT_EQ(text("SELECT kind FROM rst_kitchen_tickets ORDER BY rowid DESC LIMIT 1"), "ADDITION");
    // 3 from the first send plus the new cola; the items already sent are not ticketed again.
    EXPECT_EQ(number("SELECT COUNT(*) FROM rst_kitchen_ticket_items"), 4);
    // A screen-only station gets no print job.
    RawDb(path()).exec("UPDATE rst_stations SET output = 'KDS' WHERE id = 8");
    order(s, items({"P2"}));
    // Two jobs from the first send and one from the addition, which came while station 8 still
    // printed; this last order adds none.
    EXPECT_EQ(rows("rst_print_jobs"), 3);

    // Kitchen status on a MANUAL station by a cashier holding create_order; the order follows.
    const auto itemsOf = [&](const Json &created) { return detail(created)["items"]; };
    // Items keep the order in which they were entered: 0 and 2 are on the grill, 1 is at station 8
    // and 3 has no station.
    Json grill = itemsOf(first);
    const auto set = [&](const Json &item, const char *status) {
        return sendOk(QStringLiteral("SET_ITEM_KITCHEN_STATUS"), Json{{"item_uuid", item["uuid"]}, {"status", status}});
    };
    EXPECT_EQ(set(grill[0], "PREPARING")["order_status"], "PREPARING");
    EXPECT_EQ(refused("SET_ITEM_KITCHEN_STATUS", Json{{"item_uuid", grill[1]["uuid"]}, {"status", "READY"}}).code(),
              "NOT_AUTHORIZED"); // station 8 is not MANUAL
    // DONE is a status of tickets, not one an item can be set to here; the message returns the
    // refused value.
    EXPECT_EQ(refused("SET_ITEM_KITCHEN_STATUS", Json{{"item_uuid", grill[0]["uuid"]}, {"status", "DONE"}}).message(),
              "DONE");
    set(grill[0], "READY");
    // Station 8 does not track readiness: the order is ready with the grill's items.
    EXPECT_EQ(set(grill[2], "READY")["order_status"], "READY");
    // Both items of the grill ticket are READY, which closes the ticket without a command of its
    // own.
    EXPECT_EQ(text("SELECT status FROM rst_kitchen_tickets WHERE station_id = 7"), "DONE");
    Json tickets = await(gateway->openTickets(8));
    // One ticket from each of the three sends. Nothing has marked them ready, so they stay open
    // even though the first order already counts as READY.
    EXPECT_EQ(tickets.size(), 3u);
    EXPECT_EQ(await(gateway->openTickets(7)).size(), 0u);
}

TEST_F(RstOrdersTest, CancelRulesByStatusAndTheLastOpenItemClosesItsTicket) {
    const std::string s = open(1);
    // Sent at once: the two burgers share one grill ticket, and the bread stays at NONE.
    Json created = order(s, items({"P1", "P1", "P3"}));
    Json list = detail(created)["items"];
    // Returns the task unawaited, so that the same call can be passed to failure() or awaited for
    // its result.
    const auto cancel = [&](const Json &item, Json reason) {
        return gateway->send(QStringLiteral("CANCEL_ORDER_ITEM"), Json{{"item_uuid", item["uuid"]}, {"reason", reason}});
    };
    // A sent item needs a reason and the right for its status.
    actor = RstActor::fromStaff(std::string("hub-1"), "Waiter", "{}", "WAITER", 6);
    EXPECT_EQ(failure(cancel(list[0], "burnt")).message(), "cancel_item_sent");
    actor = manager();
    // A reason made of blanks counts as none.
    EXPECT_EQ(failure(cancel(list[0], "  ")).message(), "cancel reason required");
    // The paid lock has a tolerance: 0.006 locks the item, while 0.004, set below, counts as
    // unpaid and lets the cancel go through.
    RawDb(path()).exec("UPDATE rst_order_items SET paid_amount = 0.006 WHERE uuid = '" + list[1]["uuid"].get<std::string>() + "'");
    EXPECT_EQ(failure(cancel(list[1], "x")).code(), "ITEM_LOCKED_PAID");
    RawDb(path()).exec("UPDATE rst_order_items SET paid_amount = 0.004");

    // The other burger is finished first, which leaves list[0] as the only open item on the
    // ticket.
    sendOk(QStringLiteral("SET_ITEM_KITCHEN_STATUS"), Json{{"item_uuid", list[1]["uuid"]}, {"status", "READY"}});
    Json result = await(cancel(list[0], "burnt"));
    EXPECT_EQ(result["kitchen_status"], "CANCELLED");
    EXPECT_FALSE(result["ticket_uuid"].is_null());
    // The kitchen learns of the cancellation through a ticket of its own kind, next to the
    // original one.
    EXPECT_EQ(text("SELECT kind FROM rst_kitchen_tickets WHERE uuid = '" + result["ticket_uuid"].get<std::string>() + "'"),
              "CANCEL");
    // The cancelled item was the grill ticket's last unfinished one: the ticket is done.
    EXPECT_EQ(text("SELECT status FROM rst_kitchen_tickets WHERE kind = 'NEW'"), "DONE");
    // A cancelled item cannot be cancelled again, not even with a valid reason and the right to do
    // so.
    EXPECT_EQ(failure(cancel(list[0], "again")).code(), "INVALID_TRANSITION");
    // An unrouted item (NONE) goes without a reason and makes no ticket.
    EXPECT_TRUE(await(cancel(list[2], nullptr))["ticket_uuid"].is_null());
}

TEST_F(RstOrdersTest, CounterOrdersAndThePickUpQueue) {
    // A counter order belongs to no session, so the session_uuid sent along is dropped without an
    // error, although no such session exists.
    Json counter = sendOk(QStringLiteral("CREATE_ORDER"),
                          Json{{"order_type", "COUNTER"}, {"session_uuid", "ignored"}, {"items", items({"P1"})}});
    Json o = detail(counter);
    EXPECT_EQ(o["session_uuid"], nullptr);
    Json open = await(gateway->openCounterOrders());
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]["paid"], false);
    EXPECT_EQ(open[0]["total"], 10.0);
    // Being sent to the kitchen is not enough; the number joins the pick-up queue once the order
    // is ready.
    EXPECT_EQ(await(gateway->readyQueueNumbers()), Json::array());
    QSignalSpy changes(gateway.get(), &RstGateway::changes);
    sendOk(QStringLiteral("SET_ITEM_KITCHEN_STATUS"), Json{{"item_uuid", o["items"][0]["uuid"]}, {"status", "READY"}});
    // The only item is READY, so the order is too, and the queue shows its display number.
    EXPECT_EQ(await(gateway->readyQueueNumbers()), Json::array({1}));
    EXPECT_EQ(text("SELECT audience FROM rst_events WHERE event_type = 'QUEUE_ORDER_READY'"), "PUBLIC");
    // An unknown uuid gives an empty optional rather than an exception.
    EXPECT_EQ(await(gateway->orderDetail(QStringLiteral("nope"))), std::nullopt);
}

TEST_F(RstOrdersTest, TransferMergeAndSplit) {
    await(config->applyTables(Json::array({{{"id", 4}, {"area_id", 1}, {"number", "4"}},
                                           {{"id", 5}, {"area_id", 1}, {"number", "5"}},
                                           {{"id", 6}, {"area_id", 1}, {"number", "6"}}})));
    const std::string a = open(4);
    // The session's own table counts as occupied too, so a transfer onto itself is refused.
    EXPECT_EQ(refused("TRANSFER_TABLE", Json{{"session_uuid", a}, {"to_table_id", 4}}).code(), "TABLE_OCCUPIED");
    // Marks the target as waiting for cleaning. The move below is still allowed and clears the
    // mark, and the table left behind gets none.
    RawDb(path()).exec("UPDATE rst_tables SET cleaning_since = 1700000000 WHERE id = 6");
    Json moved = sendOk(QStringLiteral("TRANSFER_TABLE"), Json{{"session_uuid", a}, {"to_table_id", 6}});
    EXPECT_EQ(moved["table_ids"], Json::array({6}));
    EXPECT_EQ(number("SELECT COUNT(*) FROM rst_tables WHERE cleaning_since IS NOT NULL"), 0);
    // Back to table 4, so that the merge and its label below start from there.
    sendOk(QStringLiteral("TRANSFER_TABLE"), Json{{"session_uuid", a}, {"to_table_id", 4}});

    // The other session with an order comes along; a failure on the third table undoes it all.
    const std::string b = open(5);
    Json bOrder = order(b, items({"P3"}));
    // Taken before the refused merge, to show that no table assignment is left of it.
    const long long before = rows("rst_session_tables");
    EXPECT_EQ(refused("MERGE_TABLES", Json{{"session_uuid", a}, {"table_ids", {99}}, {"other_session_uuid", b}}).code(),
              "NOT_FOUND");
    EXPECT_EQ(rows("rst_session_tables"), before);
    EXPECT_EQ(rows("rst_table_groups"), 0);
    EXPECT_EQ(text("SELECT status FROM rst_sessions WHERE uuid = '" + b + "'"), "ORDERING");
    EXPECT_EQ(text("SELECT session_uuid FROM rst_orders"), b);

    // The table id is given as text here and is read like a number.
    Json merged = sendOk(QStringLiteral("MERGE_TABLES"), Json{{"session_uuid", a}, {"table_ids", {"5"}}, {"other_session_uuid", b}});
    EXPECT_EQ(merged["table_ids"], Json::array({4, 5}));
    // The label is made of the table numbers of the group, joined by a plus sign.
    EXPECT_EQ(text("SELECT label FROM rst_table_groups"), "4+5");
    EXPECT_EQ(text("SELECT status FROM rst_sessions WHERE uuid = '" + b + "'"), "MERGED");
    // The order now belongs to the surviving session and keeps its former session as its origin.
    EXPECT_EQ(text("SELECT session_uuid || '/' || origin_session_uuid FROM rst_orders"), a + "/" + b);
    // The order is billed with the surviving session from now on, so the bill of the merged one is
    // closed as cancelled.
    EXPECT_EQ(text("SELECT status FROM rst_bills WHERE session_uuid = '" + b + "'"), "CANCELLED");
    EXPECT_EQ(number("SELECT guest_count FROM rst_sessions WHERE uuid = '" + a + "'"), 2);

    // Releasing both tables would leave the session without a place, so the whole command is
    // refused.
    EXPECT_EQ(refused("SPLIT_TABLE_GROUP", Json{{"session_uuid", a}, {"release_table_ids", {4, 5}}}).message(),
              "a session must keep at least one table");
    // With table 5 released only one table remains, so the group is dissolved and the session's
    // link to it is cleared.
    Json split = sendOk(QStringLiteral("SPLIT_TABLE_GROUP"), Json{{"session_uuid", a}, {"release_table_ids", {5}}});
    EXPECT_EQ(split["table_ids"], Json::array({4}));
    EXPECT_EQ(number("SELECT COUNT(*) FROM rst_sessions WHERE uuid = '" + a + "' AND table_group_uuid IS NULL"), 1);
    EXPECT_EQ(number("SELECT COUNT(*) FROM rst_table_groups WHERE dissolved_at IS NOT NULL"), 1);
    // Marking an unknown table clean is accepted and simply returns its id.
    EXPECT_EQ(sendOk(QStringLiteral("MARK_TABLE_CLEAN"), Json{{"table_id", 404}})["table_id"], 404);
}

TEST_F(RstOrdersTest, RestoreBringsBackTheOpenState) {
    // Good and faulty entries are mixed on purpose: a table id as text, one that is no number, a
    // table already left, and a session, an item and an option without usable keys. The faulty
    // ones must be skipped without failing the restore.
    const Json snapshot = {
        {"sessions", Json::array({{{"uuid", "s1"}, {"display_no", 3}, {"status", "ORDERING"},
                                   {"tables", Json::array({{{"table_id", "2"}}, {{"table_id", "x"}},
                                                           {{"table_id", 3}, {"to_at", "2024-03-07T10:00:00Z"}}})}},
                                  {{"uuid", "s2"}, {"display_no", 12}},
                                  {{"display_no", 40}, {"tables", Json::array({{{"table_id", 1}}})}}})},
        {"orders", Json::array({{{"uuid", "o1"}, {"session_uuid", "s1"}, {"display_number", 5}, {"status", "CONFIRMED"},
                                 {"items", Json::array({{{"uuid", "i1"}, {"product_id", "P1"},
                                                         {"options", Json::array({{{"group_id", 11}, {"value_id", 111}}, {{"group_id", "a"}}})}},
                                                        {{"product_id", "P2"}}})}}})},
        {"bills", Json::array({{{"uuid", "b1"}, {"session_uuid", "s1"}, {"grand_total", 12.5}}})},
        {"payments", Json::array({{{"uuid", "p1"}, {"bill_uuid", "b1"}, {"amount", 5},
                                   {"allocations", Json::array({{{"item_uuid", "i1"}, {"amount", 5}}})}}})}};
    const RstActor manager = RstActor::fromStaff(std::string("hub-1"), "Boss", "{}", "MANAGER", 1);
    // The default actor, a cashier, lacks the right; the refusal comes before anything is written,
    // so the manager can restore the same snapshot below.
    EXPECT_EQ(failure(engine->restoreOpenState(actor, snapshot)).message(), "manage_devices");
    // A stored counter above the snapshot's numbers is kept.
    RawDb(path()).exec("INSERT INTO rst_counters (key, next_value) VALUES ('order_no:2024-03-07', 50)");

    Json counts = await(engine->restoreOpenState(manager, snapshot));
    // These are the entries in the snapshot, not the rows written: three sessions are counted,
    // though only two are stored.
    EXPECT_EQ(counts, (Json{{"sessions", 3}, {"orders", 1}, {"bills", 1}, {"payments", 1}}));
    EXPECT_EQ(rows("rst_sessions"), 2); // the entry without a uuid is left out with its table
    // "2" is read as a number, "x" is dropped, and table 3 has a to_at, so it is no longer held.
    EXPECT_EQ(text("SELECT group_concat(table_id) FROM rst_session_tables WHERE to_at IS NULL"), "2");
    EXPECT_EQ(rows("rst_order_items"), 1);
    // The snapshot gave none of these three fields, so they show the defaults: no kitchen status,
    // one piece, tax included.
    EXPECT_EQ(text("SELECT kitchen_status || '/' || qty || '/' || tax_inclusive FROM rst_order_items"), "NONE/1.0/1");
    EXPECT_EQ(rows("rst_order_item_options"), 1);
    // The snapshot has no key for the payment, so one is derived from its uuid.
    EXPECT_EQ(text("SELECT idempotency_key FROM rst_payments"), "restored:p1");
    // One above the highest restored number, 12. The 40 belongs to the entry without a uuid and
    // does not count.
    EXPECT_EQ(number("SELECT next_value FROM rst_counters WHERE key = 'session_no:2024-03-07'"), 13);
    // The restored order number 5 would ask for 6, but a counter is never moved back, or numbers
    // already given out could come again.
    EXPECT_EQ(number("SELECT next_value FROM rst_counters WHERE key = 'order_no:2024-03-07'"), 50);
    // A restore is silent: it writes no event and queues nothing in the outbox.
    EXPECT_EQ(rows("rst_events"), 0);
    EXPECT_EQ(rows("rst_outbox"), 0);
    Json floor = await(gateway->floor());
    // The tables come in order of their number, so index 1 is table 2 and index 2 is table 3.
    EXPECT_EQ(floor["tables"][1]["session"]["uuid"], "s1");
    EXPECT_EQ(floor["tables"][2]["session"], nullptr);

    // Open work refuses a second restore; so does a sessionless order still in progress.
    EXPECT_TRUE(await(engine->hasActiveWork()));
    // Even an empty snapshot is refused, so the check looks at the hub's own state and not at what
    // would be written.
    EXPECT_EQ(failure(engine->restoreOpenState(manager, Json::object())).message(), "device already has active sessions");
    RawDb(path()).exec("UPDATE rst_sessions SET status = 'CLOSED'");
    // The restored order is still CONFIRMED, but its session is closed, so it does not count as
    // open work.
    EXPECT_FALSE(await(engine->hasActiveWork()));
    RawDb(path()).exec("UPDATE rst_orders SET session_uuid = NULL");
    EXPECT_TRUE(await(engine->hasActiveWork()));
    RawDb(path()).exec("UPDATE rst_orders SET status = 'COMPLETED'");
    // With the order completed nothing is in progress, and an empty snapshot is restored as four
    // zeros, its missing lists read as empty.
    EXPECT_EQ(await(engine->restoreOpenState(manager, Json::object())),
              (Json{{"sessions", 0}, {"orders", 0}, {"bills", 0}, {"payments", 0}}));
}

}  // namespace kelu

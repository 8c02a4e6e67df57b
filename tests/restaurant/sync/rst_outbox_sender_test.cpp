// The outbox sender against the tenant API stand-in on a real database file: the step order of
// a pass, the request bodies, bill results applied to the local sale invoices, the texts and
// delays of the back-off, refusals, 401, a reply lost after the server took a batch, the purge
// and the staff's retries.
#include "rst_sync_fixture.h"

#include "data/repositories/sale_repository.h"
#include "restaurant/sync/rst_outbox_sender.h"
#include "restaurant/sync/rst_snapshots.h"

namespace kelu {

namespace {

// Runs the sender on a clock and a random number that the tests control, and writes outbox and
// entity rows straight into the database with SQL. A test then calls flush() for one pass and
// reads back the rows, the requests and the tenant's records.
class RstOutboxTest : public RstSyncTest {
protected:
    void SetUp() override {
        RstSyncTest::SetUp();
        sales = std::make_unique<SaleRepository>(db());
        snapshots = std::make_unique<RstSnapshots>(db());
        RstOutboxSenderOptions options;
        // Both functions read the fixture's members at the moment they are called, so a test can
        // move the clock between two passes without building a new sender.
        options.now = [this] { return clock; };
        options.random = [this] { return random; };
        sender = std::make_unique<RstOutboxSender>(*client, db(), *sales, *snapshots, *storage, options);
        sender->onBillPosted = [this] { ++billsPosted; };
    }
    void TearDown() override {
        // The sender was built on the base fixture's client, database and storage, so it has to go
        // before the base takes those down.
        sender.reset();
        RstSyncTest::TearDown();
    }

    void exec(const std::string &sql) { RawDb(path()).exec(sql); }
    // Seconds since the epoch on the test clock as text for SQL; a negative offset lies in the
    // past.
    std::string seconds(long long offset = 0) const { return std::to_string(clock.toSecsSinceEpoch() + offset); }
    // An outbox row; gives its id.
    long long outbox(const std::string &kind, const std::string &type, const std::string &uuid,
                     const std::string &key, const std::string &payload = "{}", const std::string &eventId = "",
                     long long age = 0) {
        // An empty argument is written as SQL NULL, so a row without an event id has none instead
        // of an empty one.
        const auto quoted = [](const std::string &v) { return v.empty() ? std::string("NULL") : "'" + v + "'"; };
        RawDb raw(path());
        raw.exec("INSERT INTO rst_outbox (kind, entity_type, entity_uuid, event_id, payload_json, idempotency_key, "
                 "created_at) VALUES ('" + kind + "', " + quoted(type) + ", " + quoted(uuid) + ", " + quoted(eventId) +
                 ", '" + payload + "', '" + key + "', " + seconds(-age) + ")");
        // Read on the connection that has just inserted, so the highest id is that of the new row.
        return raw.number("SELECT MAX(id) FROM rst_outbox");
    }
    void session(const std::string &uuid) {
        exec("INSERT INTO rst_sessions (uuid, opened_at) VALUES ('" + uuid + "', " + seconds() + ")");
    }
    void event(const std::string &id) {
        exec("INSERT INTO rst_events (event_id, event_type, entity_type, entity_uuid, created_at) VALUES ('" + id +
             "', 'SESSION_OPENED', 'session', 's1', " + seconds() + ")");
    }
    // A bill; a POSTED one with its local sale invoice ("rst:" + uuid).
    void bill(const std::string &uuid, const std::string &status) {
        // Only a POSTED bill names an invoice and gets a sale_invoices row; for other states the
        // invoice uuid is NULL and there is no local sale to mark.
        const bool posted = status == "POSTED";
        exec("INSERT INTO rst_bills (uuid, status, invoice_client_uuid, created_at) VALUES ('" + uuid + "', '" + status +
             "', " + (posted ? "'rst:" + uuid + "'" : std::string("NULL")) + ", " + seconds() + ")");
        if (posted)
            exec("INSERT INTO sale_invoices (client_uuid, manual_number, created_at) VALUES ('rst:" + uuid +
                 "', 'L-1', " + seconds() + ")");
    }
    // Gives the column as text; a NULL is seen as an empty text, which the tests use to check that
    // no next attempt is set.
    std::string row(long long id, const char *column) {
        return text("SELECT " + std::string(column) + " FROM rst_outbox WHERE id = " + std::to_string(id));
    }
    // Status and error text in one value: "ACKED|" is a sent row with no error left on it.
    std::string state(long long id) { return row(id, "status") + "|" + row(id, "last_error"); }
    // Seconds from the clock to the row's next attempt.
    long long waitOf(long long id) { return std::stoll(row(id, "next_attempt_at")) - clock.toSecsSinceEpoch(); }
    SyncJobOutcome flush() { return await(sender->flush()); }

    std::unique_ptr<SaleRepository> sales;
    std::unique_ptr<RstSnapshots> snapshots;
    std::unique_ptr<RstOutboxSender> sender;
    // The middle of the random range, at which the wait equals its base exactly: a first failure
    // waits 2 s, neither shortened nor lengthened.
    double random = 0.5;
    int billsPosted = 0;
};

} // namespace

TEST_F(RstOutboxTest, AnEmptyOutboxSendsNothing) {
    EXPECT_EQ(flush(), SyncJobOutcome::ok);
    // With nothing to send there is not even an empty batch request.
    EXPECT_TRUE(api.requests().isEmpty());
}

TEST_F(RstOutboxTest, OnePassSendsEachKindInItsStepWithItsBody) {
    session("s1");
    event("e1");
    exec("INSERT INTO rst_reservations (uuid, customer_name, reserved_at, version) VALUES "
         "('r1', 'A', " + seconds() + ", 1), ('r2', 'B', " + seconds() + ", 2)");
    // Written newest kind first: the pass orders by kind, not by id.
    const long long ev = outbox("EVENT", "session", "s1", "evt:e1", "{}", "e1");
    const long long ses = outbox("ENTITY", "session", "s1", "ent:session:s1:1");
    // Version 2 is sent as a PUT to the reservation's own path, while version 1 of r1 is a POST
    // that creates it. Both belong to the same step, where r2 goes first because its row was
    // written first.
    const long long r2 = outbox("ENTITY", "reservation", "r2", "ent:reservation:r2:2");
    // The entity type is in capitals here and must be handled like the lower-case one.
    const long long r1 = outbox("ENTITY", "RESERVATION", "r1", "ent:reservation:r1:1");
    const long long st = outbox("QR_STATUS", "qr_request", "q1", "qs:1", R"({"qr_request_uuid":"q1","order_status":"READY"})");
    const long long ack = outbox("QR_ACK", "qr_request", "q1", "qa:1",
                                 R"({"qr_request_uuid":"q1","decision":"ACCEPTED","order_uuid":"o1","display_number":12,"resolved_by":4})");
    const long long av = outbox("AVAILABILITY", "product", "17", "av:1", R"({"product_id":"17","available":"true"})");
    // No reservation has this uuid. The row ends as an error without a request, and the rest of
    // the pass goes on.
    const long long gone = outbox("ENTITY", "reservation", "r-gone", "ent:reservation:r-gone:1");

    EXPECT_EQ(flush(), SyncJobOutcome::ok);
    EXPECT_EQ(state(gone), "ERROR|entity row missing");
    EXPECT_EQ(requestLines(), (std::vector<std::string>{"POST /rst/availability", "POST /hub/qr/ack",
                                                        "POST /hub/qr/status", "PUT /rst/reservations/r2",
                                                        "POST /rst/reservations", "POST /hub/sync"}));
    for (long long id : {ev, ses, r2, r1, st, ack, av}) EXPECT_EQ(state(id), "ACKED|") << id;

    const auto &requests = api.requests();
    // The payload held product_id and available as texts: "17" goes out as the number 17 under
    // item_id, and the text "true" does not count as true.
    EXPECT_EQ(requests[0].json().dump(), R"({"item_id":17,"available":false})");
    EXPECT_EQ(requests[0].header("Idempotency-Key"), QByteArray("av:1"));
    // Fields absent from the payload are sent as null, the display number 12 becomes a text, and
    // resolved_by is not passed on.
    EXPECT_EQ(requests[1].json().dump(), R"({"uuid":"q1","decision":"ACCEPTED","order_uuid":"o1",)"
                                         R"("session_uuid":null,"display_number":"12","reason":null})");
    EXPECT_EQ(requests[2].json().dump(), R"({"uuid":"q1","order_status":"READY"})");
    // The PUT goes without a key, while the POST for r1 carries the key of its outbox row.
    EXPECT_FALSE(requests[3].header("Idempotency-Key").has_value());
    EXPECT_EQ(requests[3].json()["customer_name"], "B");
    EXPECT_EQ(requests[4].header("Idempotency-Key"), QByteArray("ent:reservation:r1:1"));
    const Json batch = requests[5].json();
    EXPECT_EQ(batch["sessions"].size(), 1u);
    EXPECT_EQ(batch["sessions"][0]["uuid"], "s1");
    // Lists without entries are sent as empty arrays and not left out.
    EXPECT_EQ(batch["orders"], Json::array());
    EXPECT_EQ(batch["bills"], Json::array());
    EXPECT_EQ(batch["tickets"], Json::array());
    EXPECT_EQ(batch["events"][0]["event_id"], "e1");
    // The event was inserted without naming a device; the body gives the hub's.
    EXPECT_EQ(batch["events"][0]["device_uuid"], "hub-1");
    // A UUID with hyphens has 36 characters: the batch has a key of its own, not that of one of
    // its rows.
    EXPECT_EQ(QString::fromUtf8(*requests[5].header("Idempotency-Key")).size(), 36);
}

// Here the outbox is filled by real commands instead of SQL, so the test covers the way from
// opening a table to the invoice number that the tenant gives back.
TEST_F(RstOutboxTest, ATableClosedOnTheHubReachesTheCloudAndItsSaleIsMarkedSynced) {
    seedFloor();
    const std::string session = sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 1}})["uuid"];
    const Json order = sendOk(QStringLiteral("CREATE_ORDER"),
                              Json{{"session_uuid", session}, {"items", Json::array({{{"product_id", "P1"}, {"qty", 3}}})}});
    const std::string billUuid = order["bill_uuid"];
    sendOk(QStringLiteral("RECORD_PAYMENT"), Json{{"bill_uuid", billUuid}, {"method", "cash"}, {"amount", 30}},
           QStringLiteral("pay-1"));
    sendOk(QStringLiteral("COMPLETE_CHECKOUT"), Json{{"bill_uuid", billUuid}}, QStringLiteral("close-1"));
    // Makes sure the checkout queued an invoice; without one the checks on the synced sale would
    // prove nothing.
    ASSERT_GT(rows("rst_outbox WHERE kind = 'INVOICE'"), 0);

    EXPECT_EQ(flush(), SyncJobOutcome::ok);
    EXPECT_EQ(rows("rst_outbox WHERE status <> 'ACKED'"), 0);
    // Session, order, bill, tickets and events of the whole visit travel in a single batch.
    ASSERT_EQ(tenant->syncBodies.size(), 1u);
    const Json &body = tenant->syncBodies[0];
    EXPECT_EQ(body["sessions"][0]["uuid"], session);
    EXPECT_EQ(body["sessions"][0]["status"], "CLOSED");
    EXPECT_EQ(body["orders"][0]["uuid"], order["order_uuid"]);
    ASSERT_EQ(body["bills"].size(), 1u);
    EXPECT_EQ(body["bills"][0]["status"], "POSTED");
    EXPECT_EQ(body["bills"][0]["lines"].size(), 1u);
    EXPECT_EQ(body["bills"][0]["payments"][0]["amount"], 30.0);
    EXPECT_FALSE(body["tickets"].empty());
    EXPECT_FALSE(body["events"].empty());
    EXPECT_EQ(billsPosted, 1);
    // The tenant files its invoice under the bill's uuid. Its id and number must be the ones
    // written back into the local sale.
    const RestaurantTenant::Invoice made = tenant->invoices.at(QString::fromStdString(billUuid));
    EXPECT_EQ(text("SELECT synced || '|' || status || '|' || system_id || '|' || system_number FROM sale_invoices"),
              "1|sent|" + std::to_string(made.id) + "|" + made.number.toStdString());
}

TEST_F(RstOutboxTest, BillResultsReachTheLocalInvoicesAndTheRows) {
    bill("b-ok", "POSTED");
    bill("b-tax", "POSTED");
    bill("b-nc", "POSTED");
    exec("INSERT INTO rst_payments (uuid, bill_uuid, amount, idempotency_key, created_at) VALUES "
         "('p1', 'b-ok', 5, 'k1', " + seconds() + "), ('p2', 'b-ok', 5, 'k2', " + seconds() + ")");
    tenant->billVerdict = [](const Json &b) -> std::optional<Json> {
        if (b["uuid"] == "b-tax") return Json{{"status", "rejected"}, {"message", "Tax id missing"}, {"code", "E_TAX"}};
        if (b["uuid"] == "b-nc") return Json{{"status", "rejected"}, {"message", "Not allowed"}};
        return std::nullopt;
    };
    // A payment row does not travel by itself but brings in its bill. Two payments, the bill row
    // and the invoice row thus all lead to b-ok, which is sent once.
    const long long pay1 = outbox("ENTITY", "payment", "p1", "ent:payment:p1:1");
    const long long own = outbox("ENTITY", "bill", "b-ok", "ent:bill:b-ok:3");
    const long long pay2 = outbox("ENTITY", "payment", "p2", "ent:payment:p2:1");
    const long long inv = outbox("INVOICE", "bill", "b-ok", "inv:rst:b-ok");
    const long long tax = outbox("INVOICE", "bill", "b-tax", "inv:rst:b-tax");
    const long long nc = outbox("ENTITY", "bill", "b-nc", "ent:bill:b-nc:1");
    const long long lost = outbox("ENTITY", "payment", "p-gone", "ent:payment:p-gone:1");

    // Refused bills are final errors, not something to try again, so the pass still ends with ok.
    EXPECT_EQ(flush(), SyncJobOutcome::ok);
    ASSERT_EQ(tenant->syncBodies.size(), 1u);
    Json billUuids = Json::array();
    for (const Json &b : tenant->syncBodies[0]["bills"]) billUuids.push_back(b["uuid"]);
    EXPECT_EQ(billUuids, Json::array({"b-ok", "b-tax", "b-nc"}));  // each bill once
    EXPECT_EQ(billsPosted, 1);

    // The one verdict on b-ok settles all four rows that led to it.
    for (long long id : {pay1, own, pay2, inv}) EXPECT_EQ(state(id), "ACKED|") << id;
    EXPECT_EQ(state(tax), "ERROR|Tax id missing (E_TAX)");
    // The outbox text keeps the brackets even when there is no code, while the local invoice
    // checked below shows the message alone.
    EXPECT_EQ(state(nc), "ERROR|Not allowed ()");
    EXPECT_EQ(state(lost), "ERROR|entity row missing");

    const auto invoice = [this](const char *uuid) {
        // In SQL, joining with a NULL gives NULL for the whole text, so the columns that may be
        // unset are replaced by an empty text.
        return text(std::string("SELECT synced || '|' || status || '|' || IFNULL(system_id, '') || '|' || "
                                "IFNULL(system_number, '') || '|' || IFNULL(last_error, '') FROM sale_invoices "
                                "WHERE client_uuid = 'rst:") + uuid + "'");
    };
    const RestaurantTenant::Invoice made = tenant->invoices.at(QStringLiteral("b-ok"));
    EXPECT_EQ(invoice("b-ok"), "1|sent|" + std::to_string(made.id) + "|" + made.number.toStdString() + "|");
    EXPECT_EQ(invoice("b-tax"), "0|error|||Tax id missing (E_TAX)");
    EXPECT_EQ(invoice("b-nc"), "0|error|||Not allowed");
}

TEST_F(RstOutboxTest, AnInvoiceRowWaitsForItsBillToBePosted) {
    session("s1");
    bill("b-open", "UNPOSTED");
    const long long ses = outbox("ENTITY", "session", "s1", "ent:session:s1:1");
    const long long inv = outbox("INVOICE", "bill", "b-open", "inv:rst:b-open");
    // The waiting invoice makes the pass end with retry, although the session beside it was sent
    // and acknowledged.
    EXPECT_EQ(flush(), SyncJobOutcome::retry);
    EXPECT_EQ(state(ses), "ACKED|");
    EXPECT_EQ(state(inv), "PENDING|bill not posted yet");
    // Waiting for the bill counts as a failed attempt, just like a failed request.
    EXPECT_EQ(row(inv, "attempts"), "1");
    EXPECT_EQ(billsPosted, 0);
}

TEST_F(RstOutboxTest, ABatchReplyOtherThan200DecidesEveryRowOfIt) {
    struct Case {
        const char *name;
        StandInReply reply;
        SyncJobOutcome outcome;
        std::string state;  // of both rows
        const char *attempts;
    };
    // Only 200 counts as success for a batch. 403 and 422 are final and leave the attempts at 0;
    // 201 and 409 are tried again, with the status as text and one attempt counted. 401 blocks the
    // pass and leaves the rows as they were, with neither an error text nor an attempt.
    const std::vector<Case> cases{
        {"201", StandInReply::ok(Json::object(), 201), SyncJobOutcome::retry, "PENDING|HTTP 201", "1"},
        {"403", StandInReply::error(403, QStringLiteral("ERR_FORBIDDEN"), QStringLiteral("No restaurant")),
         SyncJobOutcome::ok, "ERROR|No restaurant", "0"},
        {"422 without a message", StandInReply::json(422, Json::object()), SyncJobOutcome::ok, "ERROR|HTTP 422", "0"},
        {"409 is temporary for a batch", StandInReply::error(409, QStringLiteral("E"), QStringLiteral("busy")),
         SyncJobOutcome::retry, "PENDING|HTTP 409", "1"},
        {"401", StandInReply::error(401, QStringLiteral("ERR_UNAUTHENTICATED")), SyncJobOutcome::blocked, "PENDING|",
         "0"},
    };
    session("s1");
    event("e1");
    for (const Case &c : cases) {
        // The rows are made anew for each case, since the previous one leaves them in error or
        // waiting; the session and the event they point to stay.
        exec("DELETE FROM rst_outbox");
        const long long ses = outbox("ENTITY", "session", "s1", "ent:session:s1:1");
        const long long ev = outbox("EVENT", "session", "s1", "evt:e1", "{}", "e1");
        api.enqueue("POST", QStringLiteral("/api/v2/hub/sync"), c.reply);
        EXPECT_EQ(flush(), c.outcome) << c.name;
        for (long long id : {ses, ev}) {
            EXPECT_EQ(state(id), c.state) << c.name;
            EXPECT_EQ(row(id, "attempts"), c.attempts) << c.name;
        }
    }
}

TEST_F(RstOutboxTest, AServerFailureBacksOffAndStopsThePassBeforeThePurge) {
    session("s1");
    const long long old = outbox("AVAILABILITY", "product", "1", "av:old", "{}", "", 8 * 86400);
    // There is no WHERE clause, so this must run before the session row is added, or that row
    // would be marked as sent too.
    exec("UPDATE rst_outbox SET status = 'ACKED'");
    const long long ses = outbox("ENTITY", "session", "s1", "ent:session:s1:1");
    api.enqueue("POST", QStringLiteral("/api/v2/hub/sync"), StandInReply::error(503, QStringLiteral("ERR_DOWN")));
    EXPECT_EQ(flush(), SyncJobOutcome::retry);
    EXPECT_EQ(row(ses, "status"), "PENDING");
    EXPECT_EQ(row(ses, "attempts"), "1");
    EXPECT_FALSE(row(ses, "last_error").empty());
    EXPECT_EQ(row(old, "status"), "ACKED");  // the stopped pass did not purge

    // The first failure waits 2 s at the fixed random value, so after 3 s the row is due again.
    clock = clock.addSecs(3);
    EXPECT_EQ(flush(), SyncJobOutcome::ok);
    EXPECT_EQ(state(ses), "ACKED|");
    // The row is 8 days old and past the limit; this pass ran to its end and therefore purged it.
    EXPECT_EQ(rows(("rst_outbox WHERE id = " + std::to_string(old)).c_str()), 0);
}

TEST_F(RstOutboxTest, BackOffDoublesFrom2sTo300s) {
    // The index is the number of failures before this one. Each step doubles, up to index 7 with
    // 256 s; index 8 would give 512 s and is held at 300.
    const std::vector<long long> bases{2, 4, 8, 16, 32, 64, 128, 256, 300, 300};
    for (std::size_t n = 0; n < bases.size(); ++n)
        EXPECT_EQ(RstOutboxSender::baseDelay(std::int64_t(n)).count(), bases[n] * 1000) << n;
    // The limit must hold for large counts too: 2 s doubled sixty times, in milliseconds, would
    // not fit into 64 bits.
    EXPECT_EQ(RstOutboxSender::baseDelay(60).count(), 300000);
    // The ninth failure (eight before it) waits 240 to 360 s.
    EXPECT_EQ(RstOutboxSender::delay(8, 0.0).count(), 240000);
    // The random number moves the wait between 0.8 and 1.2 times its base: 0.0 gives 240 s of 300,
    // 0.5 gives all 300, and values near 1 approach 360.
    EXPECT_EQ(RstOutboxSender::delay(8, 0.5).count(), 300000);
    EXPECT_LE(RstOutboxSender::delay(8, 0.9999999).count(), 360000);
    // A quarter of the way from 0.8 to 1.2 is 0.9, and 0.9 of the 2000 ms base is 1800.
    EXPECT_EQ(RstOutboxSender::delay(0, 0.25).count(), 1800);

    // Against the stand-in: each failure waits its base (r = 0.5) and the row is not due before.
    session("s1");
    const long long ses = outbox("ENTITY", "session", "s1", "ent:session:s1:1");
    for (std::size_t n = 0; n < bases.size(); ++n) {
        // 202 is not 200, so the batch fails for now and the row's attempts grow by one in each
        // round.
        api.enqueue("POST", QStringLiteral("/api/v2/hub/sync"), StandInReply::ok(Json::object(), 202));
        EXPECT_EQ(flush(), SyncJobOutcome::retry);
        EXPECT_EQ(waitOf(ses), bases[n]) << n;
        const int before = int(api.requests().size());
        clock = clock.addSecs(bases[n] - 1);
        // A row that still waits makes the pass answer retry, even though no request was made.
        EXPECT_EQ(flush(), SyncJobOutcome::retry);  // not due yet: nothing sent
        EXPECT_EQ(int(api.requests().size()), before);
        // Brings the clock exactly to the row's next attempt, at which it is due; the flush of the
        // next round relies on that.
        clock = clock.addSecs(1);
    }
    EXPECT_EQ(flush(), SyncJobOutcome::ok);
    EXPECT_EQ(state(ses), "ACKED|");
}

TEST_F(RstOutboxTest, SinglePostRepliesDecideTheRow) {
    struct Case {
        const char *name;
        StandInReply reply;
        SyncJobOutcome outcome;
        std::string state;
    };
    // Single posts follow other rules than a batch: 204 is a success and 409 is final, while 400
    // is tried again with only the status as its text.
    const std::vector<Case> cases{
        {"204", StandInReply::raw(204, QByteArray()), SyncJobOutcome::ok, "ACKED|"},
        {"404 with a message", StandInReply::error(404, QStringLiteral("E"), QStringLiteral("No such item")),
         SyncJobOutcome::ok, "ERROR|No such item"},
        {"409 without one", StandInReply::json(409, Json::object()), SyncJobOutcome::ok, "ERROR|HTTP 409"},
        {"400", StandInReply::error(400, QStringLiteral("E"), QStringLiteral("bad")), SyncJobOutcome::retry,
         "PENDING|HTTP 400"},
        {"401", StandInReply::error(401, QStringLiteral("E")), SyncJobOutcome::blocked, "PENDING|"},
    };
    for (const Case &c : cases) {
        exec("DELETE FROM rst_outbox");
        const long long av = outbox("AVAILABILITY", "product", "3", "av:3", R"({"item_id":3,"available":true})");
        // Its step comes after the availability step, so it shows whether the pass went on after
        // the reply under test.
        const long long later = outbox("QR_STATUS", "qr_request", "q", "qs:q", R"({"qr_request_uuid":"q"})");
        api.clearRequests();
        api.enqueue("POST", QStringLiteral("/api/v2/rst/availability"), c.reply);
        EXPECT_EQ(flush(), c.outcome) << c.name;
        EXPECT_EQ(state(av), c.state) << c.name;
        // 401 ends the pass: the later step sends nothing.
        EXPECT_EQ(row(later, "status"), c.outcome == SyncJobOutcome::blocked ? "PENDING" : "ACKED") << c.name;
    }
    // A retried single post carries the row's own key again.
    await(sender->resetBackoff());
    api.clearRequests();
    api.enqueue("POST", QStringLiteral("/api/v2/rst/availability"), StandInReply::json(500, Json::object()));
    EXPECT_EQ(flush(), SyncJobOutcome::retry);
    // Makes the row due at once without moving the clock, so the next pass sends it again.
    await(sender->resetBackoff());
    EXPECT_EQ(flush(), SyncJobOutcome::ok);
    const QList<StandInRequest> sent = api.requestsTo("POST", QStringLiteral("/api/v2/rst/availability"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].header("Idempotency-Key"), QByteArray("av:3"));
    EXPECT_EQ(sent[1].header("Idempotency-Key"), QByteArray("av:3"));
}

TEST_F(RstOutboxTest, AReplyCutAfterTheServerTookABatchMakesNothingTwice) {
    bill("b-ok", "POSTED");
    event("e1");
    const long long own = outbox("ENTITY", "bill", "b-ok", "ent:bill:b-ok:2");
    const long long inv = outbox("INVOICE", "bill", "b-ok", "inv:rst:b-ok");
    const long long ev = outbox("EVENT", "session", "s1", "evt:e1", "{}", "e1");
    // The tenant handles the first batch completely and then its reply is cut, so the sender
    // cannot tell whether anything was stored.
    tenant->fault = faultOnRequest(QStringLiteral("/api/v2/hub/sync"), 1, committedThenCut());

    EXPECT_EQ(flush(), SyncJobOutcome::retry);
    EXPECT_EQ(tenant->invoicesMade.at(QStringLiteral("b-ok")), 1);  // the server took it
    for (long long id : {own, inv, ev}) {
        EXPECT_EQ(row(id, "status"), "PENDING");
        EXPECT_EQ(row(id, "attempts"), "1");
    }
    // Without a readable reply the local sale stays unsynced, although the tenant has already made
    // its invoice.
    EXPECT_EQ(text("SELECT synced FROM sale_invoices"), "0");

    clock = clock.addSecs(3);
    EXPECT_EQ(flush(), SyncJobOutcome::ok);
    for (long long id : {own, inv, ev}) EXPECT_EQ(state(id), "ACKED|");
    // The retry is a new request under a new key; the server made the bill's invoice once.
    ASSERT_EQ(tenant->syncKeys.size(), 2u);
    // Since the batch key changes, it cannot be what prevents a second invoice. The bill's uuid
    // does: the tenant received b-ok twice and made one invoice for it.
    EXPECT_NE(tenant->syncKeys[0], tenant->syncKeys[1]);
    EXPECT_TRUE(tenant->keysProcessedTwice().empty());
    EXPECT_TRUE(tenant->invoicesMadeTwice().empty());
    EXPECT_EQ(tenant->receivedByUuid.at(QStringLiteral("b-ok")), 2);
    const RestaurantTenant::Invoice made = tenant->invoices.at(QStringLiteral("b-ok"));
    // The second reply names the invoice made the first time, so the local sale ends up with the
    // right id.
    EXPECT_EQ(text("SELECT synced || '|' || system_id FROM sale_invoices"), "1|" + std::to_string(made.id));

    // Nothing is left to send.
    const int before = int(api.requests().size());
    EXPECT_EQ(flush(), SyncJobOutcome::ok);
    EXPECT_EQ(int(api.requests().size()), before);
}

TEST_F(RstOutboxTest, AConnectionClosedAfterTheServerTookABatchIsAnsweredUnderItsKey) {
    bill("b-ok", "POSTED");
    const long long own = outbox("ENTITY", "bill", "b-ok", "ent:bill:b-ok:2");
    // Unlike the cut reply above, this fault is overcome within a single flush, so the rows do not
    // have to wait for a second pass.
    tenant->fault = faultOnRequest(QStringLiteral("/api/v2/hub/sync"), 1, committedThenDropped());
    // The transport sends a request with a key again on a fresh connection; the server answers
    // it from its record of that key.
    EXPECT_EQ(flush(), SyncJobOutcome::ok);
    EXPECT_EQ(state(own), "ACKED|");
    // The repeated request carried the same key and was answered from the record, so the bill was
    // not processed a second time.
    EXPECT_EQ(tenant->keyReplays, 1);
    EXPECT_TRUE(tenant->keysProcessedTwice().empty());
    EXPECT_EQ(tenant->invoicesMade.at(QStringLiteral("b-ok")), 1);
    EXPECT_EQ(text("SELECT synced FROM sale_invoices"), "1");
}

TEST_F(RstOutboxTest, AFailureThatIsNoRestFailureLeavesNoRowSending) {
    bill("b-x", "UNPOSTED");
    const long long own = outbox("ENTITY", "bill", "b-x", "ent:bill:b-x:1");
    tenant->billVerdict = [](const Json &) -> std::optional<Json> {
        // A posted verdict makes the sender write to the local sale, which is the step that is
        // made to fail below.
        return Json{{"status", "posted"}, {"invoice_id", 5}, {"invoice_number", "N-5"}};
    };
    exec("DROP TABLE sale_invoices");  // the local invoice cannot be marked
    // The database error leaves flush() as a failure instead of a retry, so it is caught here as
    // an outcome.
    const auto outcome = waitOutcome(sender->flush());
    EXPECT_FALSE(outcome.ok());
    // The row is put back to PENDING with an attempt counted, so a later pass can take it up
    // again.
    EXPECT_EQ(row(own, "status"), "PENDING");
    EXPECT_EQ(row(own, "attempts"), "1");
    // The row keeps the database's own message, recognised here by the name of the dropped table.
    EXPECT_NE(row(own, "last_error").find("sale_invoices"), std::string::npos);
    EXPECT_FALSE(sender->isBusy());
}

TEST_F(RstOutboxTest, ACallDuringAPassAnswersAtOnceAndSendsNothing) {
    session("s1");
    outbox("ENTITY", "session", "s1", "ent:session:s1:1");
    // Not awaited yet, so the pass is still under way when the second call comes.
    QCoro::Task<SyncJobOutcome> first = sender->flush();
    EXPECT_TRUE(sender->isBusy());
    EXPECT_EQ(flush(), SyncJobOutcome::ok);
    EXPECT_EQ(await(std::move(first)), SyncJobOutcome::ok);
    // Two calls led to one batch: the ok of the second call only says that it had nothing to do.
    EXPECT_EQ(tenant->syncBodies.size(), 1u);
}

TEST_F(RstOutboxTest, AcknowledgedRowsGoAfterSevenDays) {
    const long long eight = outbox("AVAILABILITY", "product", "1", "av:8", "{}", "", 8 * 86400);
    const long long six = outbox("AVAILABILITY", "product", "1", "av:6", "{}", "", 6 * 86400);
    // The oldest row of the three, but it ends as an error and not as acknowledged, so its age
    // does not remove it.
    const long long waiting = outbox("AVAILABILITY", "product", "1", "av:w", "{}", "", 9 * 86400);
    exec("UPDATE rst_outbox SET status = 'ACKED' WHERE id IN (" + std::to_string(eight) + ", " + std::to_string(six) + ")");
    exec("UPDATE rst_outbox SET status = 'ERROR', last_error = 'No such item' WHERE id = " + std::to_string(waiting));
    EXPECT_EQ(flush(), SyncJobOutcome::ok);
    EXPECT_EQ(rows("rst_outbox"), 2);
    EXPECT_EQ(row(six, "status"), "ACKED");
    EXPECT_EQ(row(waiting, "status"), "ERROR");
}

TEST_F(RstOutboxTest, StaffRetriesKeepTheErrorTextUntilTheRowIsSent) {
    const long long a = outbox("AVAILABILITY", "product", "1", "av:a");
    const long long b = outbox("AVAILABILITY", "product", "2", "av:b");
    // Applies to both rows, so each starts as an error with four attempts behind it.
    exec("UPDATE rst_outbox SET status = 'ERROR', last_error = 'No such item', attempts = 4");
    auto problems = sender->watchProblems();
    auto pending = sender->watchPendingCount();
    auto errors = sender->watchErrorCount();
    // The watched values arrive some time after the call and are empty until then, so the test
    // waits for all three before reading them.
    ASSERT_TRUE(eventually([&] { return problems->value() && pending->value() && errors->value(); }));
    EXPECT_EQ(problems->value()->size(), 2u);
    EXPECT_EQ(*errors->value(), 2);

    await(sender->retry(a));
    // A retry sets the status and the attempts back but leaves the old text in place, which keeps
    // the row in the list of problems.
    EXPECT_EQ(row(a, "status") + "|" + row(a, "attempts") + "|" + row(a, "last_error"), "PENDING|0|No such item");
    ASSERT_TRUE(eventually([&] { return pending->value() == 1 && errors->value() == 1; }));
    EXPECT_EQ(problems->value()->size(), 2u);  // still shown with its text

    // Puts the already retried row ten minutes ahead, so that it is pending but not due.
    exec("UPDATE rst_outbox SET next_attempt_at = " + seconds(600) + " WHERE id = " + std::to_string(a));
    await(sender->retryAll());
    // Retrying all rows also clears the wait of a pending row; it is not limited to those in
    // error.
    EXPECT_EQ(row(a, "next_attempt_at"), "");
    EXPECT_EQ(row(b, "status") + "|" + row(b, "attempts"), "PENDING|0");
    EXPECT_EQ(flush(), SyncJobOutcome::ok);
    // Once both rows are sent their error texts are gone, and with them their place in the list.
    ASSERT_TRUE(eventually([&] { return problems->value() && problems->value()->empty(); }));
    EXPECT_EQ(*pending->value(), 0);
}

}  // namespace kelu

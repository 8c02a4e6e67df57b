// The JSON the cloud receives for the hub's rows, from fixture rows on a real database file:
// exact key order and value forms, the table label, the delivery fee mode, posted and unposted
// bills, reservations and events.
#include "restaurant/rst_hub_fixture.h"

#include "restaurant/sync/rst_snapshots.h"

namespace kelu {

namespace {

// 2024-05-01T18:30:00Z
constexpr long long kAt = 1714588200;

// Writes rows into a hub database with plain SQL, has RstSnapshots turn them into JSON, and
// compares the result, often as dumped text so that key order and number form count too. Writes go
// through a raw connection on the file's path, while reads run as jobs on the hub's own database
// object and are awaited. SetUp must therefore get the file created before the first raw insert.
// The tests share one hall with tables 4, 5 and 6, and nearly all times are offsets from one fixed
// instant, so expected timestamps can be written out literally.
class RstSnapshotsTest : public RstHubTest {
protected:
    void SetUp() override {
        RstHubTest::SetUp();
        await(db().run([](DbConnection &) { return 0; }));  // the file is made at the first job
        exec("INSERT INTO rst_areas (id, name) VALUES (1, 'Hall')");
        exec("INSERT INTO rst_tables (id, area_id, number) VALUES (4, 1, '4'), (5, 1, '5'), (6, 1, '6')");
    }
    // The raw connection is a temporary that lives for this one statement, so it is gone again
    // before a snapshot job reads the rows.
    void exec(const std::string &sql) { RawDb(path()).exec(sql); }
    // Gives epoch seconds as text, ready to be spliced into SQL. An offset of 30 reads back as
    // 18:30:30Z, and a negative one lies before the base time.
    static std::string at(long long offset = 0) { return std::to_string(kAt + offset); }
    // The type and uuid are copied into QStrings that the job captures by value, so the job holds
    // no pointer to the caller's text. The type is passed on as written, which lets the tests vary
    // its letter case.
    Json snapshot(const char *type, const char *uuid) {
        const QString t = QString::fromLatin1(type);
        const QString u = QString::fromLatin1(uuid);
        return await(db().run([t, u](DbConnection &c) { return RstSnapshots::build(c, t, u); }));
    }
    Json label(const char *session) {
        const QString u = QString::fromLatin1(session);
        return await(db().run([u](DbConnection &c) { return RstSnapshots::tableLabel(c, u); }));
    }
    // The status is OPEN for every session made here, even one whose table spans have all ended.
    // Columns that are not named keep their schema defaults, and the exact-text test below relies
    // on those.
    void session(const char *uuid) {
        exec(std::string("INSERT INTO rst_sessions (uuid, display_no, status, guest_count, waiter_id, opened_at, "
                         "version) VALUES ('") + uuid + "', 3, 'OPEN', 2, 9, " + at() + ", 4)");
    }
    // The bounds are seconds relative to the base time. An absent end is stored as NULL, which
    // means that the session still sits at the table.
    void span(const char *uuid, const char *session, int table, long long from, std::optional<long long> to) {
        exec(std::string("INSERT INTO rst_session_tables (uuid, session_uuid, table_id, from_at, to_at) VALUES ('") +
             uuid + "', '" + session + "', " + std::to_string(table) + ", " + at(from) + ", " +
             (to ? at(*to) : std::string("NULL")) + ")");
    }
};

} // namespace

// Open spans decide the label: s-both has two and gives "4+5", while s-moved left table 4 at 60
// and gives only "6". With no open span the past tables are used, each once and in order of first
// use, so 5, 4, 5 becomes "5+4". A session without spans and an unknown session both give null.
TEST_F(RstSnapshotsTest, TheTableLabelNamesTheTablesTheSessionSitsAtNow) {
    session("s-both");
    span("l1", "s-both", 4, 0, std::nullopt);
    span("l2", "s-both", 5, 1, std::nullopt);
    session("s-moved");
    span("l3", "s-moved", 4, 0, 60);
    span("l4", "s-moved", 6, 60, std::nullopt);
    session("s-closed");
    span("l5", "s-closed", 5, 0, 60);
    span("l6", "s-closed", 4, 60, 120);
    span("l7", "s-closed", 5, 120, 180);
    session("s-none");
    struct Case {
        const char *session;
        Json label;
    };
    // The expected label is held as Json so that nullptr stands for JSON null, which an empty
    // string would not equal.
    for (const Case &c : {Case{"s-both", "4+5"}, Case{"s-moved", "6"}, Case{"s-closed", "5+4"},
                          Case{"s-none", nullptr}, Case{"s-unknown", nullptr}})
        EXPECT_EQ(label(c.session), c.label) << c.session;
}

// The dump is compared as text, so a reordered key or a dropped null column fails here. Columns
// left unset must appear as null. The label is "5" because the span at table 4 ended at 30, yet
// both spans are listed under "tables".
TEST_F(RstSnapshotsTest, ASessionIsSentWithEveryColumnInOrder) {
    session("s1");
    span("l1", "s1", 4, 0, 30);
    span("l2", "s1", 5, 30, std::nullopt);
    EXPECT_EQ(snapshot("SESSION", "s1").dump(),
              R"({"uuid":"s1","version":4,"display_no":3,"status":"OPEN","guest_count":2,"waiter_id":9,)"
              R"("opened_by":null,"opened_device":null,"reservation_uuid":null,"table_group_uuid":null,)"
              R"("merged_into_uuid":null,"opened_at":"2024-05-01T18:30:00.000Z","closed_at":null,)"
              R"("cancel_reason":null,"table_label":"5","tables":[)"
              R"({"uuid":"l1","table_id":4,"table_group_uuid":null,"from_at":"2024-05-01T18:30:00.000Z",)"
              R"("to_at":"2024-05-01T18:30:30.000Z","reason":"OPEN"},)"
              R"({"uuid":"l2","table_id":5,"table_group_uuid":null,"from_at":"2024-05-01T18:30:30.000Z",)"
              R"("to_at":null,"reason":"OPEN"}]})");
    // An unknown uuid and an unsupported type both yield JSON null instead of an error. The second
    // call uses a uuid that does exist as a session, so the type alone causes the null.
    EXPECT_TRUE(snapshot("session", "nobody").is_null());
    EXPECT_TRUE(snapshot("table", "s1").is_null());
}

// Product ids are stored as text: '17' must leave as the number 17, while 'X9' stays a string.
// Amounts from the order tables keep a decimal form, such as 12.0.
TEST_F(RstSnapshotsTest, AnOrderCarriesItsItemsWithIntegerProductIdsWhereTheyAreIntegers) {
    exec("INSERT INTO rst_orders (uuid, order_type, display_number, status, created_at, version) "
         "VALUES ('o1', 'TAKEAWAY', 12, 'SENT', " + at() + ", 2)");
    exec("INSERT INTO rst_order_items (uuid, order_uuid, product_id, name, unit_price, qty, tax_rate, created_at) "
         "VALUES ('i1', 'o1', '17', 'Falafel', 12, 2, 17, " + at() + "), "
         "('i2', 'o1', 'X9', 'Tea', 3.5, 1, 0, " + at() + ")");
    // The option costs 2.5 extra, yet the item is expected with an options_total of 0.0: that
    // field is not summed from the option rows.
    exec("INSERT INTO rst_order_item_options (uuid, item_uuid, group_id, group_name, value_id, value_label, "
         "price_delta) VALUES ('op1', 'i1', 11, 'Size', 111, 'Large', 2.5)");
    Json order = snapshot("order", "o1");
    EXPECT_EQ(order["items"][0].dump(),
              R"({"uuid":"i1","item_id":17,"name":"Falafel","name_en":null,"name_he":null,"unit_price":12.0,)"
              R"("options_total":0.0,"qty":2.0,"discount_type":"NONE","discount_value":0.0,"tax_rate":17.0,)"
              R"("price_includes_tax":true,"note":null,"seat_no":null,"takeaway":false,"station_id":null,)"
              R"("kitchen_status":"PENDING","sent_at":null,"ready_at":null,"cancelled_at":null,)"
              R"("cancelled_by":null,"cancel_reason":null,"paid_amount":0.0,"version":1,"options":[)"
              R"({"group_id":11,"group_name":"Size","group_name_en":null,"group_name_he":null,"value_id":111,)"
              R"("value_label":"Large","value_label_en":null,"value_label_he":null,"price_delta":2.5}]})");
    EXPECT_EQ(order["items"][1]["item_id"], "X9");
    // The items were checked above, so they are removed to let the remaining keys be compared as
    // one string in their order.
    order.erase("items");
    EXPECT_EQ(order.dump(),
              R"({"uuid":"o1","version":2,"session_uuid":null,"origin_session_uuid":null,"order_type":"TAKEAWAY",)"
              R"("display_number":12,"status":"SENT","source":"POS","qr_request_uuid":null,"waiter_id":null,)"
              R"("created_by":null,"device_uuid":null,"customer_name":null,"customer_mobile":null,"note":null,)"
              R"("sent_at":null,"created_at":"2024-05-01T18:30:00.000Z","delivery":null})");
}

// The bill finds its sale invoice through invoice_client_uuid, which equals the invoice's
// client_uuid 'rst:b-p'. Customer name, closed_by, local number and lines then come from the
// invoice, while the payments come from the bill's own rows.
TEST_F(RstSnapshotsTest, APostedBillCarriesItsInvoiceLinesAndPayments) {
    session("s1");
    span("l1", "s1", 4, 0, std::nullopt);
    exec("INSERT INTO rst_orders (uuid, session_uuid, display_number, created_at) VALUES ('o-p', 's1', 4, " + at() + ")");
    // With tax_inclusive at 0 the line must report price_includes_tax as false. The invoice JSON
    // has no such flag, so it has to come from this row, matched by line_uuid.
    exec("INSERT INTO rst_order_items (uuid, order_uuid, product_id, name, unit_price, qty, tax_inclusive, created_at) "
         "VALUES ('i-p', 'o-p', '5', 'Soup', 8, 2, 0, " + at() + ")");
    exec("INSERT INTO rst_bills (uuid, session_uuid, status, subtotal, grand_total, paid_total, invoice_client_uuid, "
         "created_at) VALUES ('b-p', 's1', 'POSTED', 16, 16, 16, 'rst:b-p', " + at(-600) + ")");
    // The two lines exercise different fallbacks. The first has only "price", so 8 becomes its
    // unit_price, and its missing discount and options total become 0. The second has both prices
    // and unit_price 3 wins over price 4; its product id 7.9 is cut to 7, and its missing options
    // become an empty array. No order item matches "gone", so its price_includes_tax is null.
    exec("INSERT INTO sale_invoices (client_uuid, manual_number, customer_name, cashier_id, items_json, created_at) "
         "VALUES ('rst:b-p', 'L-9', 'Dana', 42, '[{\"line_uuid\":\"i-p\",\"product_id\":\"5\",\"name\":\"Soup\","
         "\"qty\":2,\"price\":8,\"notes\":\"hot\",\"options\":[{\"group_name\":\"Size\",\"value_id\":3,"
         "\"label\":\"Big\",\"price_delta\":1}]},{\"line_uuid\":\"gone\",\"product_id\":7.9,\"name\":\"X\","
         "\"qty\":1,\"unit_price\":3,\"price\":4,\"options_total\":1,\"discount_v\":0.5}]', " + at() + ")");
    exec("INSERT INTO rst_payments (uuid, bill_uuid, amount, received_amount, idempotency_key, received_by, "
         "device_uuid, created_at) VALUES ('p1', 'b-p', 16, 20, 'k-p1', 42, 'hub-1', " + at() + ")");
    exec("INSERT INTO rst_payment_allocations (uuid, payment_uuid, item_uuid, amount) VALUES ('a1', 'p1', 'i-p', 16)");
    // The document date is a local calendar day, so it is computed here in the machine's zone
    // rather than written out. It follows the invoice's time, not the bill's, which is ten minutes
    // earlier and could fall on the previous day in some zones.
    const std::string day =
        QDateTime::fromSecsSinceEpoch(kAt).toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    EXPECT_EQ(snapshot("bill", "b-p").dump(),
              R"({"uuid":"b-p","version":1,"session_uuid":"s1","order_uuid":null,"status":"POSTED",)"
              R"("order_type":"DINE_IN","party_id":null,"customer_name":"Dana","discount_type":"NONE",)"
              R"("discount_value":0.0,"discount_by":null,"service_charge":{"mode":"NONE","value":0.0},)"
              R"("service_charge_removed_by":null,"subtotal":16.0,"discount_total":0.0,)"
              R"("service_charge_amount":0.0,"delivery_fee":0.0,"tax_amount":0.0,"grand_total":16.0,)"
              R"("paid_total":16.0,"tip_total":0.0,"closed_by":42,"table_label":"4","document_date":")" + day +
                  R"(","local_number":"L-9","prices_include_tax":false,"lines":[)"
                  R"({"uuid":"i-p","item_id":5,"name":"Soup","qty":2,"unit_price":8,"options_total":0,)"
                  R"("discount_amount":0,"note":"hot","price_includes_tax":false,"options":[)"
                  R"({"group_name":"Size","value_id":3,"value_label":"Big","price_delta":1}]},)"
                  R"({"uuid":"gone","item_id":7,"name":"X","qty":1,"unit_price":3,"options_total":1,)"
                  R"("discount_amount":0.5,"note":null,"price_includes_tax":null,"options":[]}],)"
                  R"("payments":[{"uuid":"p1","method":"cash","amount":16.0,"tip_amount":0.0,)"
                  R"("received_amount":20.0,"reference_no":null,"status":"CONFIRMED","received_by":42,)"
                  R"("device_uuid":"hub-1","created_at":"2024-05-01T18:30:00.000Z",)"
                  R"("allocations":[{"item_uuid":"i-p","amount":16.0}]}]})");

    // The sale invoice was deleted: the bill is not posted as far as the cloud goes.
    exec("DELETE FROM sale_invoices");
    // The bill's row still says POSTED and its payment still names user 42, but without the
    // invoice the status turns to UNPOSTED and closed_by to null.
    const Json unposted = snapshot("bill", "b-p");
    EXPECT_EQ(unposted["status"], "UNPOSTED");
    EXPECT_EQ(unposted["closed_by"], nullptr);
    // These keys must be absent altogether, not present with a null value.
    for (const char *key : {"document_date", "local_number", "prices_include_tax", "lines"})
        EXPECT_FALSE(unposted.contains(key)) << key;
}

// A bill without a session takes its label from its order's display number, sent as the number 21
// and not as text.
TEST_F(RstSnapshotsTest, CounterAndDeliveryBillsLabelByOrderAndReportTheFeeMode) {
    exec("INSERT INTO rst_orders (uuid, order_type, display_number, created_at) VALUES "
         "('o-c', 'COUNTER', 21, " + at() + "), ('o-d', 'DELIVERY', 8, " + at() + ")");
    exec("INSERT INTO rst_delivery_orders (order_uuid, customer_id, address, delivery_fee) VALUES ('o-d', 55, 'Main 1', 10)");
    exec("INSERT INTO rst_bills (uuid, order_uuid, status, created_at) VALUES ('b-c', 'o-c', 'UNPOSTED', " + at() + ")");
    // The delivery fee of 10 is also held in the bill's service charge columns. The snapshot must
    // report that amount once, either as the fee or as a service charge.
    exec("INSERT INTO rst_bills (uuid, order_uuid, status, service_charge_mode, service_charge_value, "
         "service_charge_amount, created_at) VALUES ('b-d', 'o-d', 'UNPOSTED', 'FIXED', 10, 10, " + at() + ")");
    const Json counter = snapshot("bill", "b-c");
    EXPECT_EQ(counter["table_label"], 21);
    EXPECT_EQ(counter["order_type"], "COUNTER");

    const Json fee = snapshot("bill", "b-d");
    EXPECT_EQ(fee["service_charge"].dump(), R"({"mode":"FIXED","value":10.0})");
    // Dumped text is compared because Json treats 0 and 0.0 as equal, and the decimal form is part
    // of what is checked.
    EXPECT_EQ(fee["service_charge_amount"].dump(), "0.0");
    EXPECT_EQ(fee["delivery_fee"].dump(), "10.0");
    EXPECT_EQ(fee["party_id"], 55);

    // Only the remover is set, so the stored mode and amounts stay as they were. The snapshot now
    // gives mode NONE, and the 10 moves from delivery_fee back to service_charge_amount.
    exec("UPDATE rst_bills SET service_charge_removed_by = 3 WHERE uuid = 'b-d'");
    const Json removed = snapshot("bill", "b-d");
    EXPECT_EQ(removed["service_charge"].dump(), R"({"mode":"NONE","value":10.0})");
    EXPECT_EQ(removed["service_charge_amount"].dump(), "10.0");
    EXPECT_EQ(removed["delivery_fee"].dump(), "0.0");
    EXPECT_EQ(removed["service_charge_removed_by"], 3);
}

// The first row needs every substitution: an empty name becomes "-", 0 guests become 1, and
// PENDING becomes BOOKED. The second shows that valid values such as SEATED and 4 guests pass
// unchanged, while the source WALK_IN is sent as POS.
TEST_F(RstSnapshotsTest, AReservationIsSentWithAtLeastOneGuestAndAName) {
    exec("INSERT INTO rst_reservations (uuid, customer_name, reserved_at, guest_count, status, source, version) "
         "VALUES ('r1', '', " + at() + ", 0, 'PENDING', 'CLOUD', 1), "
         "('r2', 'Lina', " + at() + ", 4, 'SEATED', 'WALK_IN', 3)");
    // A reservation's time goes out as local wall-clock time without a zone, unlike the UTC stamps
    // elsewhere, so the expected text is built in the machine's zone. The seconds are appended in
    // the literal below.
    const std::string local =
        QDateTime::fromSecsSinceEpoch(kAt).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString();
    EXPECT_EQ(snapshot("reservation", "r1").dump(),
              R"({"uuid":"r1","version":1,"customer_name":"-","phone":null,"reserved_at":")" + local +
                  R"(:00","guest_count":1,"table_id":null,"area_id":null,"note":null,"status":"BOOKED",)"
                  R"("session_uuid":null,"source":"CLOUD"})");
    const Json seated = snapshot("Reservation", "r2");
    EXPECT_EQ(seated["status"], "SEATED");
    EXPECT_EQ(seated["source"], "POS");
    EXPECT_EQ(seated["guest_count"], 4);
}

TEST_F(RstSnapshotsTest, EventsComeBySequenceWithTheHubAsTheirDeviceWhenTheyHaveNone) {
    // The sequence numbers 1 and 2 come from the insertion order in a fresh table. The payload
    // '[1]' is valid JSON but not an object, so it must be sent as {}.
    exec("INSERT INTO rst_events (event_id, event_type, entity_type, entity_uuid, device_uuid, payload_json, created_at) "
         "VALUES ('e1', 'ORDER_CREATED', 'order', 'o1', NULL, '[1]', " + at() + "), "
         "('e2', 'BILL_UPDATED', 'bill', 'b1', 'waiter-3', '{\"total\":5}', " + at(1) + ")");
    const Json events = await(db().run([](DbConnection &c) {
        Json out = Json::array();
        // The ids are asked for out of order and one is unknown: e1 must still come before e2, and
        // e9 is left out without leaving a gap or a null.
        const std::vector<QString> ids{QStringLiteral("e2"), QStringLiteral("e1"), QStringLiteral("e9")};
        for (const RstEvent &event : RstSnapshots::events(c, ids))
            out.push_back(RstSnapshots::eventJson(event, QStringLiteral("hub-1")));
        return out;
    }));
    EXPECT_EQ(events.dump(),
              R"([{"event_id":"e1","idempotency_key":"e1","event_type":"ORDER_CREATED","entity_type":"ORDER",)"
              R"("entity_uuid":"o1","branch_id":null,"device_uuid":"hub-1","user_id":null,"session_uuid":null,)"
              R"("seq":1,"created_at":"2024-05-01T18:30:00.000Z","payload":{}},)"
              R"({"event_id":"e2","idempotency_key":"e2","event_type":"BILL_UPDATED","entity_type":"BILL",)"
              R"("entity_uuid":"b1","branch_id":null,"device_uuid":"waiter-3","user_id":null,"session_uuid":null,)"
              R"("seq":2,"created_at":"2024-05-01T18:30:01.000Z","payload":{"total":5}}])");
}

}  // namespace kelu

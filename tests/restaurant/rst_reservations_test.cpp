// Reservations (booking, seating, the cloud's copies, the day list) and delivery orders through
// the hub's gateway on a real database file.
#include "rst_hub_fixture.h"

namespace kelu {

namespace {

// Each test sends commands as an actor and checks the outcome twice: in the JSON reply or the
// refusal, and in the rows that `text` and `rows` read from the database. `book` makes the
// reservation most tests start from, and `refused` hands back the exception of a command that must
// fail. Some tests write versions or states straight into the database, past the hub's rules, to
// set up a case a command would not give. The order of the steps inside a test matters, since
// later checks count the rows and versions left by earlier ones.
class RstReservationsTest : public RstHubTest {
protected:
    // Tests start as a manager. The gateway goes by `actor` as it stands at the time of a send, so
    // a test can assign another one midway to try a different role.
    void SetUp() override {
        RstHubTest::SetUp();
        seedFloor();
        actor = RstActor::fromStaff(std::string("hub-1"), "Boss", "{}", "MANAGER", 1);
    }
    // A fresh key for each send, so that two commands with equal payloads are two commands and not
    // a replay of the first.
    static QString newKey() { return RstCommandContext::newUuid(); }
    // Fills in a time only when the payload has none, so a test of a missing time has to send the
    // command itself. Other fields are left as given, which lets the hub's own defaults show.
    Json book(Json payload) {
        if (!payload.contains("reserved_at")) payload["reserved_at"] = "2024-03-07T18:00:00Z";
        return sendOk(QStringLiteral("CREATE_RESERVATION"), std::move(payload), newKey());
    }
    // Returns the exception instead of checking it, so that a test can look at its code, message
    // and details separately. Without a version the command carries no expectation about the row.
    RstException refused(const char *command, Json payload, std::optional<std::int64_t> version = {}) {
        return failure(gateway->send(QString::fromLatin1(command), std::move(payload), version, newKey()));
    }
    // Opens the database file anew for each query, so the answer comes from the stored rows and
    // not through the gateway.
    std::string text(const std::string &sql) { return RawDb(path()).text(sql); }
};

} // namespace

TEST_F(RstReservationsTest, BookingTrimsTheNameAndFloorsTheGuestCount) {
    const Json made = book(Json{{"customer_name", "  Noa  "}, {"guest_count", 0}, {"table_id", 2}});
    EXPECT_EQ(made["customer_name"], "Noa");
    EXPECT_EQ(made["guest_count"], 1);
    EXPECT_EQ(made["status"], "CONFIRMED");
    EXPECT_EQ(made["source"], "POS");
    EXPECT_EQ(made["version"], 1);
    // A missing guest count becomes 2, while the 0 given above is raised to 1: absent and zero are
    // different cases.
    EXPECT_EQ(book(Json{{"customer_name", "Avi"}})["guest_count"], 2);
    // An empty name is missing to the dispatcher; a name of spaces is refused by the booking.
    const std::pair<const char *, const char *> blanks[] = {{"", "missing customer_name"}, {"   ", "customer_name"}};
    for (const auto &[blank, message] : blanks) {
        const RstException e = refused("CREATE_RESERVATION", Json{{"customer_name", blank}, {"reserved_at", "2024-03-07T18:00:00Z"}});
        EXPECT_EQ(e.code(), "VALIDATION_FAILED");
        EXPECT_EQ(e.message(), message);
    }
    // Sent without `book`, which would have filled in the time.
    EXPECT_EQ(refused("CREATE_RESERVATION", Json{{"customer_name", "Avi"}}).message(), "missing reserved_at");
    // Noa's and Avi's bookings; the refused ones left no row behind.
    EXPECT_EQ(rows("rst_reservations"), 2);
}

TEST_F(RstReservationsTest, UpdatesCheckTheVersionAndTheStateMachine) {
    const std::string uuid = book(Json{{"customer_name", "Noa"}})["uuid"];
    // Moves the row from version 1 to 4 behind the hub's back, so that the 3 expected below is out
    // of date.
    RawDb(path()).exec("UPDATE rst_reservations SET version = 4");
    const RstException stale = refused("UPDATE_RESERVATION", Json{{"reservation_uuid", uuid}, {"note", "x"}}, 3);
    EXPECT_EQ(stale.code(), "VERSION_CONFLICT");
    EXPECT_EQ(stale.message(), "expected 3, actual 4");
    // The details carry the current version, so the sender can learn it without parsing the
    // message.
    EXPECT_EQ(stale.details(), Json({{"version", 4}}));
    // With no expected version the update goes through and raises the stored version from 4 to 5.
    const Json noShow =
        sendOk(QStringLiteral("UPDATE_RESERVATION"), Json{{"reservation_uuid", uuid}, {"action", "NO_SHOW"}}, newKey());
    EXPECT_EQ(noShow["status"], "NO_SHOW");
    EXPECT_EQ(noShow["version"], 5);
    // The same action was allowed from CONFIRMED, so the refusal below comes from the PENDING
    // state alone.
    RawDb(path()).exec("UPDATE rst_reservations SET status = 'PENDING'");
    EXPECT_EQ(refused("UPDATE_RESERVATION", Json{{"reservation_uuid", uuid}, {"action", "NO_SHOW"}}).code(),
              "INVALID_TRANSITION");
}

TEST_F(RstReservationsTest, SeatingOpensTheTableOnceAndCheckoutCompletesTheReservation) {
    const std::string uuid = book(Json{{"customer_name", "Noa"}, {"table_id", 1}, {"guest_count", 3}})["uuid"];
    const Json seated = sendOk(QStringLiteral("SEAT_RESERVATION"), Json{{"reservation_uuid", uuid}}, newKey());
    EXPECT_EQ(seated["status"], "SEATED");
    const std::string session = seated["session_uuid"];
    // The opening of the session is logged under a key made from the reservation's uuid, not from
    // the key the client sent. This ties one reservation to one opening, whatever key a later
    // seating uses.
    EXPECT_EQ(text("SELECT COUNT(*) FROM rst_command_log WHERE idempotency_key = 'rsv-ses:" + uuid + "'"), "1");
    // The guest count comes from the booking, as the seating command named none.
    EXPECT_EQ(text("SELECT guest_count || ' ' || reservation_uuid FROM rst_sessions WHERE uuid = '" + session + "'"),
              "3 " + uuid);
    // Seating again is a replay of the stored seating.
    auto again = waitOutcome(engine->seatReservation(actor, std::nullopt, QString::fromStdString(uuid), std::nullopt));
    ASSERT_TRUE(again.ok());
    // The seating was called with no key at all, yet it is recognised as done: the same session
    // comes back and no second one is opened.
    EXPECT_TRUE(again.value->replayed);
    EXPECT_EQ(again.value->data["session_uuid"], session);
    EXPECT_EQ(rows("rst_sessions"), 1);

    // Checkout of the session completes the reservation.
    const Json order = sendOk(QStringLiteral("CREATE_ORDER"),
                              Json{{"session_uuid", session}, {"items", Json::array({{{"product_id", "P3"}}})}});
    // One P3 costs 2, so this pays the bill in full before the checkout.
    sendOk(QStringLiteral("RECORD_PAYMENT"), Json{{"bill_uuid", order["bill_uuid"]}, {"amount", 2}}, newKey());
    sendOk(QStringLiteral("COMPLETE_CHECKOUT"), Json{{"bill_uuid", order["bill_uuid"]}}, newKey());
    // Booked at version 1, the row stands at 3 after the seating and the checkout, though no
    // reservation command was sent for the latter.
    EXPECT_EQ(text("SELECT status || ' ' || version FROM rst_reservations"), "COMPLETED 3");
}

TEST_F(RstReservationsTest, SeatingRefusesAnOccupiedTableAStateWithoutSeatingAndNoTable) {
    sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 1}});
    // Booking a table that is in use is accepted; the conflict is raised at the seating.
    const std::string onBusy = book(Json{{"customer_name", "Noa"}, {"table_id", 1}})["uuid"];
    EXPECT_EQ(refused("SEAT_RESERVATION", Json{{"reservation_uuid", onBusy}}).code(), "TABLE_OCCUPIED");
    EXPECT_EQ(rows("rst_sessions"), 1);
    const std::string noTable = book(Json{{"customer_name", "Avi"}})["uuid"];
    // Neither the booking nor the command names a table, and the message is the name of the
    // missing field.
    EXPECT_EQ(refused("SEAT_RESERVATION", Json{{"reservation_uuid", noTable}}).message(), "table_id");
    sendOk(QStringLiteral("UPDATE_RESERVATION"), Json{{"reservation_uuid", noTable}, {"action", "CANCEL"}}, newKey());
    // A free table is given this time, so the cancelled state is what stands in the way.
    EXPECT_EQ(refused("SEAT_RESERVATION", Json{{"reservation_uuid", noTable}, {"table_id", 2}}).code(),
              "INVALID_TRANSITION");
    // The waiter has no extra permissions. Table 1 is still occupied, yet the refusal names the
    // permission, so that check comes before the one of the table.
    actor = RstActor::fromStaff(std::string("hub-1"), "Kim", "{}", "WAITER", 9);
    EXPECT_EQ(refused("SEAT_RESERVATION", Json{{"reservation_uuid", onBusy}}).message(), "manage_reservations");
}

TEST_F(RstReservationsTest, CloudCopiesReplaceOnlyOlderRowsAndTheDayListCoversBothMidnights) {
    const Json cloud = Json::array({{{"uuid", "c1"}, {"customer_name", "Cloud"}, {"reserved_at", "2024-03-08T10:00:00Z"},
                                     {"version", 2}, {"status", "PENDING"}},
                                    {{"customer_name", "no uuid"}}});
    // The second entry has no uuid and is skipped without failing the first; the query below finds
    // just the one row.
    await(engine->applyCloudReservations(cloud));
    EXPECT_EQ(text("SELECT customer_name || ' ' || source || ' ' || version FROM rst_reservations"), "Cloud CLOUD 2");
    // A local change raised the version; the cloud's copy of the same version is ignored.
    RawDb(path()).exec("UPDATE rst_reservations SET version = 3, note = 'local'");
    Json same = cloud;
    same[0]["version"] = 3;
    same[0]["customer_name"] = "Old";
    await(engine->applyCloudReservations(same));
    EXPECT_EQ(text("SELECT customer_name || ' ' || note FROM rst_reservations"), "Cloud local");
    same[0]["version"] = 4;
    same[0]["status"] = "CONFIRMED";
    same[0]["session_uuid"] = "s-9";
    await(engine->applyCloudReservations(same));
    // A newer copy replaces the local note as well: the copy has none, so the column is NULL and
    // the last part of the text is 1.
    EXPECT_EQ(text("SELECT customer_name || ' ' || status || ' ' || session_uuid || ' ' || (note IS NULL) FROM rst_reservations"),
              "Old CONFIRMED s-9 1");

    // Exactly at the midnight that starts the next day: listed on both days.
    const QDateTime midnight(QDate(2024, 3, 8), QTime(0, 0), Qt::LocalTime);
    // The local midnight is stored as UTC. In a zone two hours ahead of UTC, for example, it is
    // written as 2024-03-07T22:00:00Z.
    book(Json{{"customer_name", "Late"}, {"reserved_at", midnight.toUTC().toString(Qt::ISODate).toStdString()}});
    // The hour of the argument does not matter: 15:00 here and 9:00 below each stand for their
    // whole local day.
    const Json day7 = await(engine->reservationsOn(QDateTime(QDate(2024, 3, 7), QTime(15, 0), Qt::LocalTime)));
    const Json day8 = await(engine->reservationsOn(QDateTime(QDate(2024, 3, 8), QTime(9, 0), Qt::LocalTime)));
    ASSERT_EQ(day7.size(), 1u);
    EXPECT_EQ(day7[0]["customer_name"], "Late");
    // Whether the cloud's row at 10:00 UTC falls on this day too depends on the machine's time
    // zone, so only a lower bound is checked. The booking at midnight comes first.
    ASSERT_GE(day8.size(), 1u);
    EXPECT_EQ(day8[0]["customer_name"], "Late");
}

TEST_F(RstReservationsTest, DeliveryFeeBecomesTheBillsFixedChargeAndTheStatusMovesOneStepAtATime) {
    const Json order = sendOk(QStringLiteral("CREATE_ORDER"),
                              Json{{"order_type", "DELIVERY"}, {"items", Json::array({{{"product_id", "P3"}}})}});
    const std::string o = order["order_uuid"], b = order["bill_uuid"];
    const Json details = sendOk(QStringLiteral("SET_DELIVERY_DETAILS"),
                                Json{{"order_uuid", o}, {"address", "1 Main St"}, {"delivery_fee", "15"}}, newKey());
    EXPECT_EQ(details["delivery_status"], "NEW");
    // The fee was sent as the text "15" and comes back as a number.
    EXPECT_DOUBLE_EQ(details["delivery_fee"], 15.0);
    // The fee is held as the bill's service charge: 2 for the dish plus 15 makes the total of 17.
    EXPECT_EQ(text("SELECT service_charge_mode || ' ' || service_charge_value || ' ' || service_charge_amount || ' ' || "
                   "grand_total FROM rst_bills WHERE uuid = '" + b + "'"),
              "FIXED 15.0 15.0 17.0");
    EXPECT_EQ(refused("SET_DELIVERY_DETAILS", Json{{"order_uuid", o}, {"delivery_fee", -1}}).message(), "delivery_fee");
    // A fee of 0 takes the charge off again, back to 2. The address was left out and becomes null,
    // so the command replaces the details as a whole and does not merge them.
    const Json cleared = sendOk(QStringLiteral("SET_DELIVERY_DETAILS"), Json{{"order_uuid", o}, {"delivery_fee", 0}}, newKey());
    EXPECT_TRUE(cleared["address"].is_null());
    EXPECT_EQ(text("SELECT service_charge_mode || ' ' || grand_total FROM rst_bills WHERE uuid = '" + b + "'"), "NONE 2.0");

    // From NEW this would skip CONFIRMED.
    EXPECT_EQ(refused("UPDATE_DELIVERY_STATUS", Json{{"order_uuid", o}, {"status", "PREPARING"}}).code(),
              "INVALID_TRANSITION");
    // A driver may be named early without moving the status. Once the order is READY_FOR_DELIVERY,
    // the same command also moves it to ASSIGNED, as checked below.
    EXPECT_EQ(sendOk(QStringLiteral("ASSIGN_DRIVER"), Json{{"order_uuid", o}, {"driver_id", 4}}, newKey())["delivery_status"],
              "NEW");
    for (const char *step : {"CONFIRMED", "PREPARING", "READY_FOR_DELIVERY"})
        sendOk(QStringLiteral("UPDATE_DELIVERY_STATUS"), Json{{"order_uuid", o}, {"status", step}}, newKey());
    EXPECT_EQ(sendOk(QStringLiteral("ASSIGN_DRIVER"), Json{{"order_uuid", o}, {"driver_id", 5}}, newKey())["delivery_status"],
              "ASSIGNED");
    EXPECT_EQ(await(engine->openDeliveries()).size(), 1u);
    sendOk(QStringLiteral("UPDATE_DELIVERY_STATUS"), Json{{"order_uuid", o}, {"status", "OUT_FOR_DELIVERY"}}, newKey());
    sendOk(QStringLiteral("UPDATE_DELIVERY_STATUS"), Json{{"order_uuid", o}, {"status", "CANCELLED"}}, newKey());
    // A cancelled delivery leaves the open list, even when it was already on its way.
    EXPECT_EQ(await(engine->openDeliveries()).size(), 0u);

    const Json dineIn = sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 1}});
    const Json inside = sendOk(QStringLiteral("CREATE_ORDER"),
                               Json{{"session_uuid", dineIn["uuid"]}, {"items", Json::array({{{"product_id", "P3"}}})}});
    // The two commands refuse an order eaten in the house differently: setting details names the
    // order type, while a status change finds no delivery to change.
    EXPECT_EQ(refused("SET_DELIVERY_DETAILS", Json{{"order_uuid", inside["order_uuid"]}}).message(), "DINE_IN");
    EXPECT_EQ(refused("UPDATE_DELIVERY_STATUS", Json{{"order_uuid", inside["order_uuid"]}, {"status", "CONFIRMED"}}).code(),
              "NOT_FOUND");
}

}  // namespace kelu

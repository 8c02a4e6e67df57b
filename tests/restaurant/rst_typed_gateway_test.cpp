// The typed calls over the hub's own gateway: a table's service from opening to the posted bill
// in typed results, refusals as codes of the error table, a table's status read from its wire
// text and written back, and the stored states of outbox rows, bills, sessions and orders read.
#include "rst_hub_fixture.h"

#include "restaurant/domain/rst_state_machines.h"
#include "restaurant/rst_call_results.h"
#include "restaurant/rst_typed_gateway.h"

#include <string>
#include <vector>

namespace kelu {

namespace {

// The typed gateway turns the hub's JSON into structs and its refusals into error codes, and these
// tests check both ends. The fixture's tests run real commands through it, so the structs are
// filled from answers the hub itself gives. The plain tests further down need no hub: they feed
// texts or small JSON values to the reading functions and compare the enum values that come out.
// For most kinds, an unknown text must come out as `other` and not be mistaken for a known state.
class RstTypedGatewayTest : public RstHubTest {
protected:
    // The base set-up comes first, because the typed gateway is built over the fixture's gateway.
    void SetUp() override {
        RstHubTest::SetUp();
        seedFloor();
        calls = std::make_unique<RstTypedGateway>(*gateway);
    }
    // Awaits a call that must succeed and unwraps its value. ASSERT macros cannot be used in a
    // function that returns a value, so a refusal is recorded with ADD_FAILURE and an empty `T` is
    // returned. The test then runs on with that empty value, and `T` must be default
    // constructible.
    template <typename T>
    T ok(QCoro::Task<RstReply<T>> task) {
        RstReply<T> reply = await(std::move(task));
        if (!reply.ok()) {
            ADD_FAILURE() << reply.failure().toString();
            return T{};
        }
        return reply.value();
    }
    // Two burgers at 10 each for the given session, the order both fixture tests work with.
    static RstOrderDraft burgers(const QString &session) {
        RstOrderDraft order;
        order.sessionUuid = session;
        order.items = Json::array({{{"product_id", "P1"}, {"name", "Burger"}, {"unit_price", 10}, {"qty", 2}}});
        return order;
    }

    std::unique_ptr<RstTypedGateway> calls;
};

} // namespace

TEST_F(RstTypedGatewayTest, ATableFromOpeningToThePostedBill) {
    // The arguments are the table and the guest count, in that order.
    const RstSessionSummary session = ok(calls->openSession(2, 3));
    EXPECT_FALSE(session.uuid.isEmpty());
    EXPECT_EQ(session.tableIds, std::vector<std::int64_t>{2});
    EXPECT_EQ(session.guestCount, 3);
    EXPECT_FALSE(session.alreadyOpen);
    // Opening an occupied table is not an error: the reply is marked as already open. The guest
    // count of 1 given here is not taken over, since the floor below still shows 3.
    EXPECT_TRUE(ok(calls->openSession(2, 1)).alreadyOpen);

    // The key is optional for an order, as the other test sends one without it; a payment is
    // refused without one.
    const RstCreatedOrder order = ok(calls->createOrder(burgers(session.uuid), QStringLiteral("order-1")));
    EXPECT_EQ(order.status, "SENT_TO_KITCHEN");
    EXPECT_FALSE(order.billUuid.isEmpty());

    const RstFloor floor = ok(calls->floor());
    ASSERT_EQ(floor.areas.size(), 1u);
    EXPECT_EQ(floor.areas[0].name, "Hall");
    ASSERT_EQ(floor.tables.size(), 3u);
    // The floor lists the tables in order, so index 1 is table 2. The lines below tie it to the
    // session opened above and to the order now in the kitchen.
    const RstFloorTable &table = floor.tables[1];
    EXPECT_EQ(table.id, 2);
    EXPECT_EQ(table.sessionUuid, session.uuid);
    EXPECT_EQ(table.guestCount, 3);
    EXPECT_TRUE(table.inKitchen);
    // Table 1 is free, and its session is an absent value, not an empty text.
    EXPECT_EQ(floor.tables[0].sessionUuid, std::nullopt);

    const std::optional<RstSessionDetail> detail = ok(calls->sessionDetail(session.uuid));
    // The detail and the bill inside it are both optional, so both must be there before the checks
    // below dereference them.
    ASSERT_TRUE(detail && detail->bill);
    EXPECT_EQ(detail->session.uuid, session.uuid);
    ASSERT_EQ(detail->orders.size(), 1u);
    // The order and its item read from the hub's own answer, not from a made-up one.
    const RstSessionOrder &read = detail->orders[0];
    EXPECT_EQ(read.uuid, order.orderUuid);
    EXPECT_EQ(read.displayNumber, order.displayNumber);
    // The typed state agrees with the text SENT_TO_KITCHEN that the creation returned.
    EXPECT_EQ(read.state(), RstOrderState::sentToKitchen);
    EXPECT_EQ(read.type(), RstOrderType::dineIn);
    EXPECT_TRUE(read.sent);
    ASSERT_EQ(read.items.size(), 1u);
    const RstOrderLine &line = read.items[0];
    EXPECT_FALSE(line.uuid.isEmpty());
    EXPECT_EQ(line.name.ar, QStringLiteral("Burger"));
    EXPECT_DOUBLE_EQ(line.qty, 2);
    EXPECT_DOUBLE_EQ(line.unitPrice, 10);
    EXPECT_FALSE(line.cancelled());
    // Which kitchen status the line has is left open; it must be one this program knows. The hub's
    // own text is printed if it is not.
    EXPECT_NE(line.kitchen, RstKitchenStatus::other) << line.kitchenText.toStdString();
    EXPECT_TRUE(line.version.has_value());
    EXPECT_EQ(detail->bill->discountKind(), RstAdjustmentKind::none);
    EXPECT_FALSE(detail->bill->partyId.has_value());
    EXPECT_TRUE(detail->payments.empty());
    // Taken from the hub's bill and not written as a number, so the payment below matches whatever
    // total the hub worked out.
    const double total = detail->bill->grandTotal;
    EXPECT_GT(total, 0);
    // An unknown session is a successful reply with no value. A refusal would have made `ok` fail
    // the test.
    EXPECT_EQ(ok(calls->sessionDetail(QStringLiteral("no-such-session"))), std::nullopt);

    EXPECT_EQ(ok(calls->requestBill(session.uuid)).status, "WAITING_PAYMENT");
    EXPECT_EQ(ok(calls->startCheckout(order.billUuid)).uuid, order.billUuid);
    RstPaymentDraft cash;
    cash.billUuid = order.billUuid;
    cash.amount = total;
    // The customer hands over 5 more than is paid. The amount settles the bill to a remainder of
    // 0, and the extra 5 comes back as change.
    cash.receivedAmount = total + 5;
    const RstRecordedPayment paid = ok(calls->recordPayment(cash, QStringLiteral("pay-1")));
    EXPECT_FALSE(paid.paymentUuid.isEmpty());
    EXPECT_DOUBLE_EQ(paid.change, 5.0);
    EXPECT_DOUBLE_EQ(paid.bill.remaining, 0.0);
    // Read again, because the detail fetched earlier is a copy from before the payment.
    const std::optional<RstSessionDetail> settled = ok(calls->sessionDetail(session.uuid));
    ASSERT_TRUE(settled);
    ASSERT_EQ(settled->payments.size(), 1u);
    EXPECT_EQ(settled->payments[0].uuid, paid.paymentUuid);
    EXPECT_TRUE(settled->payments[0].confirmed());
    EXPECT_DOUBLE_EQ(settled->payments[0].amount, total);
    const RstPostedBill posted = ok(calls->completeCheckout(order.billUuid, std::nullopt, std::nullopt, false, QStringLiteral("done-1")));
    EXPECT_EQ(posted.bill.status, "POSTED");
    EXPECT_TRUE(posted.invoiceClientUuid.has_value());
    // This is the first posting of the bill, so it must not be reported as one found already
    // posted.
    EXPECT_FALSE(posted.alreadyPosted);
}

TEST_F(RstTypedGatewayTest, RefusalsComeBackAsTheirCodes) {
    // The error is read from the reply: a refusal does not reach the caller as an exception.
    RstReply<RstSessionSummary> unknownTable = await(calls->openSession(99, 2));
    ASSERT_FALSE(unknownTable.ok());
    EXPECT_EQ(unknownTable.error(), RstError::notFound);
    // The hub's message is kept beside the code and names the table that was asked for.
    EXPECT_EQ(unknownTable.failure().message(), "table 99");

    RstReply<RstSessionSummary> noGuests = await(calls->openSession(1, 0));
    EXPECT_EQ(noGuests.error(), RstError::validationFailed);

    const RstSessionSummary session = ok(calls->openSession(1, 2));
    const RstCreatedOrder order = ok(calls->createOrder(burgers(session.uuid)));
    RstPaymentDraft tooMuch;
    tooMuch.billUuid = order.billUuid;
    // Far more than the two burgers cost, so the bill is overpaid.
    tooMuch.amount = 1000;
    // The amount is too high as well, but the missing key is reported first. Only with a key, as
    // below, does the same draft get as far as the overpayment.
    EXPECT_EQ(await(calls->recordPayment(tooMuch, std::nullopt)).error(), RstError::validationFailed)
        << "a payment without an idempotency key";
    const RstReply<RstRecordedPayment> over = await(calls->recordPayment(tooMuch, QStringLiteral("pay-over")));
    EXPECT_EQ(over.error(), RstError::overpayment);
    // The details have a field for what is still to be paid, which a screen can read without
    // parsing the message.
    EXPECT_TRUE(over.failure().details().contains("remaining"));

    // Changed last, since the steps above need an actor who may open tables and take payments. The
    // session exists, so the role is what the refusal is about.
    actor = RstActor::fromStaff(std::string("hub-1"), "Kitchen", "{}", "KITCHEN", 43);
    EXPECT_EQ(await(calls->cancelSession(session.uuid, QStringLiteral("left"))).error(), RstError::notAuthorized);
}

// Every known status reads to its state and back to the same text; a table the hub gives no status
// is available; a text read exactly (a known one in lower case, an unknown one) is `other` and keeps
// the hub's text as the key of its words.
TEST(RstTableStatusText, EachWireTextReadsToItsStateAndBack) {
    // `key` is written out apart from `wire` because the two differ for an empty status, which is
    // shown under AVAILABLE.
    struct Case {
        const char *wire;
        RstTableStatus status;
        const char *key;
    };
    for (const Case &c : {Case{"AVAILABLE", RstTableStatus::available, "AVAILABLE"},
                          Case{"RESERVED", RstTableStatus::reserved, "RESERVED"},
                          Case{"OCCUPIED", RstTableStatus::occupied, "OCCUPIED"},
                          Case{"ORDERING", RstTableStatus::ordering, "ORDERING"},
                          Case{"WAITING_PAYMENT", RstTableStatus::waitingPayment, "WAITING_PAYMENT"},
                          Case{"CHECKOUT", RstTableStatus::checkout, "CHECKOUT"},
                          Case{"CLEANING", RstTableStatus::cleaning, "CLEANING"},
                          Case{"OUT_OF_SERVICE", RstTableStatus::outOfService, "OUT_OF_SERVICE"},
                          Case{"", RstTableStatus::available, "AVAILABLE"},
                          Case{"occupied", RstTableStatus::other, "occupied"},
                          Case{"CLOSED", RstTableStatus::other, "CLOSED"}}) {
        // A floor with a single table and no areas, so the reader must also cope with the missing
        // fields.
        const Json floor = {{"tables", Json::array({{{"id", 1}, {"status", c.wire}}})}};
        const RstFloor read = RstFloor::fromJson(floor);
        ASSERT_EQ(read.tables.size(), 1u);
        EXPECT_EQ(read.tables[0].status, c.status) << c.wire;
        EXPECT_EQ(read.tables[0].statusKey(), QString::fromLatin1(c.key)) << c.wire;
        // Two kinds of case cannot make the round trip. An empty text reads as available and would
        // be written back as AVAILABLE, and `other` stands for many texts and so has none of its
        // own.
        if (c.status != RstTableStatus::other && *c.wire) {
            EXPECT_EQ(rstTableStatusText(rstTableStatusOf(QString::fromLatin1(c.wire))), QString::fromLatin1(c.wire));
        }
    }
    // Writing `other` gives an empty text, so the hub's original text has to be taken from
    // `statusKey` on the table.
    EXPECT_EQ(rstTableStatusText(RstTableStatus::other), QString());
    RstFloorTable seated;
    seated.status = RstTableStatus::ordering;
    // A table still ordering counts as busy, while one waiting to pay does not, although guests
    // may be at both.
    EXPECT_TRUE(seated.busy());
    seated.status = RstTableStatus::waitingPayment;
    EXPECT_FALSE(seated.busy());
}

// Each state's text as the hub stores it reads to that state, exactly: a text in lower case or one
// this program does not know is `other`; every order state the hub derives is known; so are the
// order types, staff roles and pairing ways.
TEST(RstStoredStates, EachStoredTextReadsToItsState) {
    const auto q = [](const char *text) { return QString::fromLatin1(text); };
    EXPECT_EQ(rstOutboxStatusOf(q("PENDING")), RstOutboxStatus::pending);
    EXPECT_EQ(rstOutboxStatusOf(q("SENDING")), RstOutboxStatus::sending);
    EXPECT_EQ(rstOutboxStatusOf(q("ACKED")), RstOutboxStatus::acked);
    EXPECT_EQ(rstOutboxStatusOf(q("ERROR")), RstOutboxStatus::error);
    EXPECT_EQ(rstOutboxStatusOf(q("error")), RstOutboxStatus::other);
    EXPECT_EQ(rstBillStateOf(q("DRAFT")), RstBillState::draft);
    EXPECT_EQ(rstBillStateOf(q("UNPOSTED")), RstBillState::unposted);
    EXPECT_EQ(rstBillStateOf(q("POSTING")), RstBillState::posting);
    EXPECT_EQ(rstBillStateOf(q("POSTED")), RstBillState::posted);
    EXPECT_EQ(rstBillStateOf(q("VOIDED")), RstBillState::voided);
    // An empty bill status is `other`. Compare the table status, where an empty text has a meaning
    // of its own.
    EXPECT_EQ(rstBillStateOf(q("")), RstBillState::other);
    EXPECT_EQ(rstSessionStateOf(q("ORDERING")), RstSessionState::ordering);
    EXPECT_EQ(rstSessionStateOf(q("WAITING_PAYMENT")), RstSessionState::waitingPayment);
    EXPECT_EQ(rstSessionStateOf(q("Ordering")), RstSessionState::other);
    // The typed state is worked out from the status text in the JSON; the other fields may be
    // missing.
    EXPECT_EQ(RstBillSummary::fromJson({{"status", "POSTED"}}).state(), RstBillState::posted);
    EXPECT_EQ(RstSessionSummary::fromJson({{"status", "CHECKOUT"}}).state(), RstSessionState::checkout);
    EXPECT_EQ(RstCounterOrder::fromJson({{"status", "READY"}}).state(), RstOrderState::ready);
    using Item = RstStateMachines::ItemState;
    // Items in different states, one list mixing a ready item with a new one. The point is not
    // which status each list gives but that the reader knows every one of them, so a status added
    // to the derivation alone would show up here.
    const std::vector<std::vector<Item>> orders = {
        {{"CANCELLED", true}}, {{"PENDING", true}}, {{"NEW", true}}, {{"PREPARING", true}},
        {{"READY", true}, {"NEW", true}}, {{"READY", true}}, {{"NONE", false}}};
    for (const std::vector<Item> &items : orders) {
        const std::string derived = RstStateMachines::deriveOrderStatus(items, false);
        EXPECT_NE(rstOrderStateOf(QString::fromStdString(derived)), RstOrderState::other) << derived;
    }
    // This is a step of a delivery, kept apart from the state of the order itself.
    EXPECT_EQ(rstOrderStateOf(q("READY_FOR_DELIVERY")), RstOrderState::other);
    EXPECT_EQ(rstOrderTypeOf(q("DINE_IN")), RstOrderType::dineIn);
    EXPECT_EQ(rstOrderTypeOf(q("COUNTER")), RstOrderType::counter);
    EXPECT_EQ(rstOrderTypeOf(q("TAKEAWAY")), RstOrderType::takeaway);
    EXPECT_EQ(rstOrderTypeOf(q("DELIVERY")), RstOrderType::delivery);
    // The hyphen in place of the underscore is enough to make the type unknown.
    EXPECT_EQ(rstOrderTypeOf(q("DINE-IN")), RstOrderType::other);
    EXPECT_EQ(RstCounterOrder::fromJson({{"order_type", "TAKEAWAY"}}).type(), RstOrderType::takeaway);
    EXPECT_EQ(rstStaffRoleOf(q("MANAGER")), RstStaffRole::manager);
    EXPECT_EQ(rstStaffRoleOf(q("CASHIER")), RstStaffRole::cashier);
    EXPECT_EQ(rstStaffRoleOf(q("WAITER")), RstStaffRole::waiter);
    EXPECT_EQ(rstStaffRoleOf(q("KITCHEN")), RstStaffRole::kitchen);
    EXPECT_EQ(rstStaffRoleOf(q("manager")), RstStaffRole::other);
    EXPECT_EQ(rstPairingWayOf(q("CODE")), RstPairingWay::code);
    EXPECT_EQ(rstPairingWayOf(q("CLOUD")), RstPairingWay::cloud);
    EXPECT_EQ(rstPairingWayOf(q("")), RstPairingWay::other);
    // Device roles are stored in lower case, unlike the staff roles above, so here it is the
    // upper-case text that is `other`.
    EXPECT_EQ(rstDeviceRoleOf(q("pos")), RstDeviceRole::pos);
    EXPECT_EQ(rstDeviceRoleOf(q("waiter")), RstDeviceRole::waiter);
    EXPECT_EQ(rstDeviceRoleOf(q("kds")), RstDeviceRole::kds);
    EXPECT_EQ(rstDeviceRoleOf(q("queue_display")), RstDeviceRole::queueDisplay);
    EXPECT_EQ(rstDeviceRoleOf(q("KDS")), RstDeviceRole::other);
    EXPECT_EQ(rstTableShapeOf(q("ROUND")), RstTableShape::round);
    EXPECT_EQ(rstTableShapeOf(q("RECT")), RstTableShape::rect);
    // A shape that is not matched exactly is drawn as a rectangle and does not become `other`, so
    // an unread shape still gives a table that can be shown.
    EXPECT_EQ(rstTableShapeOf(q("round")), RstTableShape::rect);
    EXPECT_EQ(rstQrRequestStatusOf(q("SUBMITTED")), RstQrRequestStatus::submitted);
    EXPECT_EQ(rstQrRequestStatusOf(q("DELIVERED_TO_POS")), RstQrRequestStatus::deliveredToPos);
    EXPECT_EQ(rstQrRequestStatusOf(q("ACCEPTED")), RstQrRequestStatus::accepted);
    EXPECT_EQ(rstQrRequestStatusOf(q("REJECTED")), RstQrRequestStatus::rejected);
    EXPECT_EQ(rstQrRequestStatusOf(q("EXPIRED")), RstQrRequestStatus::expired);
    EXPECT_EQ(rstQrRequestStatusOf(q("accepted")), RstQrRequestStatus::other);
    EXPECT_EQ(rstStationOutputOf(q("KDS")), RstStationOutput::kds);
    EXPECT_EQ(rstStationOutputOf(q("PRINTER")), RstStationOutput::printer);
    EXPECT_EQ(rstStationOutputOf(q("BOTH")), RstStationOutput::both);
    // The match is exact here too: the device role is "kds", but the station output is "KDS".
    EXPECT_EQ(rstStationOutputOf(q("kds")), RstStationOutput::other);
    EXPECT_EQ(rstPaymentStatusOf(q("CONFIRMED")), RstPaymentStatus::confirmed);
    EXPECT_EQ(rstPaymentStatusOf(q("VOIDED")), RstPaymentStatus::voided);
    // A payment in an unknown state must not pass for a confirmed one, which would count money
    // that may not have been taken.
    EXPECT_EQ(rstPaymentStatusOf(q("confirmed")), RstPaymentStatus::other);
}

// A bill's discount and service charge kinds: the hub's three texts, an empty one as none (a bill
// that names none), anything else `other`, which is never taken for none.
TEST(RstStoredStates, AnAdjustmentKindReadsFromItsText) {
    // One row for each text and the kind it must read as; the text is printed when a row fails.
    struct Case {
        const char *wire;
        RstAdjustmentKind kind;
    };
    // "percent" and "AMOUNT" come out as `other`, so a bill with a charge this program cannot read
    // is not shown as a bill without one.
    for (const Case &c : {Case{"NONE", RstAdjustmentKind::none}, Case{"", RstAdjustmentKind::none},
                          Case{"PERCENT", RstAdjustmentKind::percent}, Case{"FIXED", RstAdjustmentKind::fixed},
                          Case{"percent", RstAdjustmentKind::other}, Case{"AMOUNT", RstAdjustmentKind::other}})
        EXPECT_EQ(rstAdjustmentKindOf(QString::fromLatin1(c.wire)), c.kind) << c.wire;
    // A bill that names no kinds reads as "NONE" for both.
    const RstBillSummary bare = RstBillSummary::fromJson(Json::object());
    // The object is empty, so this covers an absent field, where the loop above covered an empty
    // text.
    EXPECT_EQ(bare.discountKind(), RstAdjustmentKind::none);
    EXPECT_EQ(bare.serviceChargeKind(), RstAdjustmentKind::none);
}

// The notices the screens follow read to their types; guests' notices are told apart from the
// others, and a notice no screen follows (or a known one in other letters) is `other`.
TEST(RstStoredStates, ANoticeTypeReadsFromItsText) {
    // `fromGuests` is checked on the type that was read, so each row tests the reading and the
    // grouping together.
    struct Case {
        const char *wire;
        RstEventType type;
        bool fromGuests;
    };
    // ORDER_CREATED stands for a notice that is not followed, and "waiter_called" for a known one
    // in the wrong case. As both become `other`, the second is not counted as a guests' notice
    // although WAITER_CALLED is.
    for (const Case &c : {Case{"HUB_CONNECTED", RstEventType::hubConnected, false},
                          Case{"QR_REQUEST_RECEIVED", RstEventType::qrRequestReceived, true},
                          Case{"QR_REQUEST_RESOLVED", RstEventType::qrRequestResolved, true},
                          Case{"QR_PAYMENT_RECEIVED", RstEventType::qrPaymentReceived, true},
                          Case{"WAITER_CALLED", RstEventType::waiterCalled, true},
                          Case{"RESERVATION_CREATED", RstEventType::reservationCreated, false},
                          Case{"RESERVATION_UPDATED", RstEventType::reservationUpdated, false},
                          Case{"KITCHEN_ITEM_PREPARING", RstEventType::kitchenItemPreparing, false},
                          Case{"KITCHEN_ITEM_READY", RstEventType::kitchenItemReady, false},
                          Case{"KITCHEN_ITEM_REOPENED", RstEventType::kitchenItemReopened, false},
                          Case{"ORDER_CREATED", RstEventType::other, false},
                          Case{"waiter_called", RstEventType::other, false}, Case{"", RstEventType::other, false}}) {
        EXPECT_EQ(rstEventTypeOf(QString::fromLatin1(c.wire)), c.type) << c.wire;
        EXPECT_EQ(rstEventFromGuests(rstEventTypeOf(QString::fromLatin1(c.wire))), c.fromGuests) << c.wire;
    }
}

}  // namespace kelu

namespace kelu {

// A failed print job's ticket as the print queue's source gives it: numbers as text whether the
// hub wrote them as numbers or texts, a null number as none, the cancellation slip by its kind
// only, the dish count only for a list; anything but a map names nothing.
TEST(RstPrintTicketRead, ATicketNamesWhatItHoldsAndNothingElse) {
    // The expected fields are optional where a ticket may lack them, so that "not given" can be
    // told from an empty text or a count of 0.
    struct Case {
        Json ticket;
        std::optional<QString> ticketNo;
        std::optional<QString> displayNumber;
        bool cancellation;
        QStringList tables;
        std::optional<std::size_t> items;
    };
    // Returns an optional so that it can stand beside std::nullopt in the table below.
    const auto q = [](const char *text) { return std::optional<QString>(QString::fromLatin1(text)); };
    // In the first ticket the number 4 becomes "4", and the mixed tables "4" and 5 both become
    // texts. An empty item list counts 0, while the text "3" in place of a list gives no count at
    // all. The kind must be exactly CANCEL: "cancel" does not make a cancellation slip. A list or
    // a null in place of the map leaves every field at its empty value.
    const Case cases[] = {
        {Json{{"ticket_no", 4}, {"display_number", 12}, {"table_numbers", {"4", 5}}, {"items", Json::array({1, 2})}},
         q("4"), q("12"), false, {QStringLiteral("4"), QStringLiteral("5")}, 2u},
        {Json{{"ticket_no", "T-9"}, {"kind", "CANCEL"}, {"items", Json::array()}}, q("T-9"), std::nullopt, true, {}, 0u},
        {Json{{"ticket_no", nullptr}, {"display_number", nullptr}, {"kind", "NEW"}, {"items", "3"}}, std::nullopt,
         std::nullopt, false, {}, std::nullopt},
        {Json{{"kind", "cancel"}}, std::nullopt, std::nullopt, false, {}, std::nullopt},
        {Json::array({1, 2}), std::nullopt, std::nullopt, false, {}, std::nullopt},
        {Json(), std::nullopt, std::nullopt, false, {}, std::nullopt},
    };
    for (const Case &c : cases) {
        // Reading must not throw for any of these, including the list and the null; a throw here
        // would end the test before the remaining rows.
        const RstPrintTicket read = RstPrintTicket::fromJson(c.ticket);
        EXPECT_EQ(read.ticketNo, c.ticketNo) << c.ticket.dump();
        EXPECT_EQ(read.displayNumber, c.displayNumber) << c.ticket.dump();
        EXPECT_EQ(read.cancellation, c.cancellation) << c.ticket.dump();
        EXPECT_EQ(read.tableNumbers, c.tables) << c.ticket.dump();
        // Compared as optionals, so a count of 0 does not pass for a missing one.
        EXPECT_EQ(read.itemCount, c.items) << c.ticket.dump();
    }
}

}  // namespace kelu

// The checkout's keys over lost answers and approvals: a payment and a close whose answers are
// lost after the hub applied them are retried under the same keys and happen once; a bill
// discount beyond the cashier's limit asks a manager's PIN and is applied once.
#include "rst_checkout_fixture.h"

#include "features/rst_checkout/rst_checkout_dialogs.h"
#include "rst_kit/manager_approval.h"
#include "rst_kit/rst_run.h"

#include "presentation/kit/dialog_action_button.h"
#include "restaurant/domain/rst_exception.h"

#include <QComboBox>
#include <QLineEdit>

namespace kelu {

namespace {

// The hub reached over a link that drops the first answer of each named command after the hub
// has applied it, as a connection lost at that moment does.
class LosingGateway : public RstGateway {
public:
    LosingGateway(RstGateway &inner, std::set<QString> losing) : _inner(inner), _losing(std::move(losing)) {
        connect(&inner, &RstGateway::changes, this, &RstGateway::changes);
    }
    std::map<QString, int> sent;

    QCoro::Task<Json> send(QString command, Json payload, std::optional<std::int64_t> version,
                           std::optional<QString> key) override {
        ++sent[command];
        QCoro::Task<Json> sending = _inner.send(command, std::move(payload), version, key);
        Json answer = co_await std::move(sending);
        if (_losing.erase(command)) throw RstException(RstError::hubUnavailable, std::string("answer lost"));
        co_return answer;
    }
    QCoro::Task<Json> floor() override { return _inner.floor(); }
    QCoro::Task<std::optional<Json>> sessionDetail(QString uuid) override { return _inner.sessionDetail(std::move(uuid)); }
    QCoro::Task<std::optional<Json>> orderDetail(QString uuid) override { return _inner.orderDetail(std::move(uuid)); }
    QCoro::Task<Json> openCounterOrders() override { return _inner.openCounterOrders(); }
    QCoro::Task<Json> openTickets(std::optional<std::int64_t> station) override { return _inner.openTickets(station); }
    QCoro::Task<Json> readyQueueNumbers() override { return _inner.readyQueueNumbers(); }
    QCoro::Task<Json> pendingQrRequests() override { return _inner.pendingQrRequests(); }
    QCoro::Task<Json> reservationsOn(QDateTime day) override { return _inner.reservationsOn(std::move(day)); }
    QCoro::Task<Json> openDeliveries() override { return _inner.openDeliveries(); }
    QCoro::Task<Json> staffWithPin() override { return _inner.staffWithPin(); }
    QCoro::Task<QString> pinChallenge() override { return _inner.pinChallenge(); }

private:
    RstGateway &_inner;
    std::set<QString> _losing;
};

}  // namespace

class RstCheckoutRetryTest : public RstCheckoutTest {
protected:
    void retryWhenAsked() {
        RstRetryDialog *retry = nullptr;
        ASSERT_TRUE(eventually([&] { return (retry = shownTopLevel<RstRetryDialog>()) != nullptr; }));
        click(retry->retryButton());
        ASSERT_TRUE(eventually([&] { return shownTopLevel<RstRetryDialog>() == nullptr; }));
    }
};

TEST_F(RstCheckoutRetryTest, LostAnswersOfAPaymentAndOfTheCloseAreRetriedUnderTheSameKeys) {
    openTill();
    const QString session = seatTable(108, {{"3", 0}, {"33", 0}});
    LosingGateway losing(gateway().inner(), {QStringLiteral("RECORD_PAYMENT"), QStringLiteral("COMPLETE_CHECKOUT")});
    ApprovingGateway approving(losing);
    RstCheckoutPage *screen = pushCheckout(approving, session, QStringLiteral("8"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(eventually([&] { return screen->detail() && screen->payButton() && screen->remaining() > 0; }));
    ASSERT_TRUE(eventually([&] { return losing.sent.count(QStringLiteral("START_CHECKOUT")) == 1; }));

    const QString key = screen->paymentKey();
    enter(screen);
    retryWhenAsked();
    // The retried payment was answered from the hub's log: one payment, and then the close,
    // whose lost answer is retried too.
    retryWhenAsked();
    RstCheckoutDoneDialog *done = nullptr;
    ASSERT_TRUE(eventually([&] { return (done = shownTopLevel<RstCheckoutDoneDialog>()) != nullptr; }));
    EXPECT_NE(screen->paymentKey(), key) << "a new key only once the payment stood";
    const QString bill = sql("SELECT uuid FROM rst_bills WHERE session_uuid = '" + session + "'");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM rst_payments WHERE bill_uuid = '" + bill + "'"), "1");
    EXPECT_EQ(sql("SELECT idempotency_key FROM rst_payments WHERE bill_uuid = '" + bill + "'"), key);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM sale_invoices WHERE client_uuid = 'rst:" + bill + "'"), "1");
    EXPECT_EQ(losing.sent[QStringLiteral("RECORD_PAYMENT")], 2);
    EXPECT_EQ(losing.sent[QStringLiteral("COMPLETE_CHECKOUT")], 2);
    EXPECT_TRUE(done->invoiceLabel()->text().endsWith(sql("SELECT invoice_number FROM rst_bills WHERE uuid = '" + bill + "'")));
    click(done->okButton());
    ASSERT_TRUE(eventually([&] { return top<RstCheckoutPage>() == nullptr; }));
}

TEST_F(RstCheckoutTest, ADiscountOverTheCashiersLimitAsksAManagerAndIsAppliedOnce) {
    // The till's cashier is a cashier with a 10 % limit; a manager with PIN 5555 may approve.
    Json &staff = demo.restaurant->bootstrap["staff"];
    ASSERT_TRUE(staff.is_array());
    staff[0]["pos_role"] = "CASHIER";
    staff[0]["permissions_json"] = Json{{"discount_limit", 10}}.dump();
    Json manager = staff[0];
    manager["user_id"] = 35;
    manager["name"] = "Manager";
    manager["pos_role"] = "MANAGER";
    manager["pin_hash"] = demoPinRecord(QStringLiteral("5555"), QByteArrayLiteral("kelu-demo-salt-1")).toStdString();
    manager["permissions_json"] = Json{{"discount_limit", 100}}.dump();
    staff.push_back(manager);
    openTill();
    ASSERT_TRUE(eventually([&] { return hub().currentActor().role == "CASHIER"; }));
    std::vector<QString> notices;
    QObject::connect(&gateway(), &RstGateway::changes, floorScreen(), [&notices](const RstChange &c) { notices.push_back(c.type); });
    const QString session = seatTable(109, {{"11", 0}, {"17", 0}, {"33", 0}});
    RstCheckoutPage *screen = checkoutOf(QStringLiteral("9"));
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->part(QStringLiteral("rstDiscountRow")), nullptr);
    const double subtotal = screen->bill().subtotal;

    // 15 % typed into the discount, then Enter: the hub refuses the cashier, the manager approves.
    click(screen->tile(QStringLiteral("discount")));
    EXPECT_EQ(screen->entries().active, "discount");
    type(screen, QStringLiteral("15"));
    enter(screen);
    ManagerApprovalDialog *approval = nullptr;
    ASSERT_TRUE(eventually([&] { return (approval = shownTopLevel<ManagerApprovalDialog>()) != nullptr; }));
    if (QComboBox *who = approval->candidateBox()) {
        const int index = who->findText(QStringLiteral("Manager"), Qt::MatchContains);
        ASSERT_GE(index, 0);
        who->setCurrentIndex(index);
    }
    QTest::keyClicks(approval->pinField(), QStringLiteral("5555"));
    click(approval->approveButton());
    // The bill's own notice may redraw the discount before the command's answer has moved the entry on.
    ASSERT_TRUE(eventually([&] {
        return screen->bill().discountKind() == RstAdjustmentKind::percent && screen->entries().active == "received" &&
               std::count(notices.begin(), notices.end(), QStringLiteral("DISCOUNT_APPLIED")) > 0;
    }));
    EXPECT_DOUBLE_EQ(screen->bill().discountValue, 15.0);
    EXPECT_NEAR(screen->bill().discountTotal, subtotal * 0.15, 0.011);
    // Enter moved on to the received entry, and the discount stood once.
    EXPECT_EQ(screen->entries().active, "received");
    EXPECT_EQ(std::count(notices.begin(), notices.end(), QStringLiteral("DISCOUNT_APPLIED")), 1)
        << [&] { std::string all; for (const QString &n : notices) all += n.toStdString() + " "; return all; }();
    const QString bill = sql("SELECT uuid FROM rst_bills WHERE session_uuid = '" + session + "'");
    EXPECT_EQ(sql("SELECT discount_value FROM rst_bills WHERE uuid = '" + bill + "'"), "15");
}

}  // namespace kelu

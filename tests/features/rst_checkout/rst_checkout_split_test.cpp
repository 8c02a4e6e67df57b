// Splitting a bill at the checkout: three guests on three seats each pay their own seat's due
// (the payment allocated to that seat's item), the last closing the bill; and a typed amount that
// another device's payment made too large is refused with the engine's words, while an amount
// within half a cent of what remains is taken as that amount; a payment voided with a reason;
// payments of amounts, each row shown with the hub's answer and kept by the read after it.
#include "rst_checkout_fixture.h"

#include "features/rst_checkout/rst_checkout_dialogs.h"
#include "rst_kit/rst_reason_dialog.h"
#include "presentation/kit/dialog_action_button.h"

#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace kelu {

TEST_F(RstCheckoutTest, ThreeSeatsPayTheirOwnDuesAndTheLastClosesTheBill) {
    openTill();
    const QString session = seatTable(106, {{"3", 1}, {"3", 2}, {"3", 3}}, 3);
    RstCheckoutPage *screen = checkoutOf(QStringLiteral("6"));
    ASSERT_NE(screen, nullptr);
    const double total = screen->bill().grandTotal;
    ASSERT_GT(total, 0);

    click(screen->part(QStringLiteral("rstSplit_split_seat")));
    ASSERT_EQ(screen->splitMode(), RstSplitMode::seat);
    EXPECT_TRUE(screen->tile(QStringLiteral("amount"))->locked()) << "the amount follows the seat";
    std::vector<double> dues;
    for (const int seat : {1, 2, 3}) {
        click(screen->part(QStringLiteral("rstSeat_%1").arg(seat)));
        const double due = rstEntryNumber(screen->entries().amount);
        ASSERT_GT(due, 0);
        dues.push_back(due);
        const int before = std::stoi(sql("SELECT COUNT(*) FROM rst_payment_allocations").toStdString());
        enter(screen);
        if (seat < 3) {
            ASSERT_TRUE(eventually([&] {
                return std::stoi(sql("SELECT COUNT(*) FROM rst_payment_allocations").toStdString()) == before + 1;
            }));
            // The seat's item is paid: its due is gone and so is the amount.
            EXPECT_TRUE(eventually([&] { return screen->entries().amount == "0" && !screen->busy(); }))
                << screen->entries().amount;
        }
    }
    EXPECT_NEAR(dues[0], dues[1], 0.011);
    EXPECT_NEAR(dues[0] + dues[1] + dues[2], total, 0.001);
    RstCheckoutDoneDialog *done = nullptr;
    ASSERT_TRUE(eventually([&] { return (done = shownTopLevel<RstCheckoutDoneDialog>()) != nullptr; }));
    click(done->okButton());
    ASSERT_TRUE(eventually([&] { return top<RstFloorPage>() != nullptr; }));

    // Each payment went to its seat's item, and every item is paid exactly its share.
    const QString bill = sql("SELECT uuid FROM rst_bills WHERE session_uuid = '" + session + "'");
    EXPECT_EQ(sql("SELECT status FROM rst_bills WHERE uuid = '" + bill + "'"), "POSTED");
    EXPECT_EQ(sql("SELECT COUNT(DISTINCT a.item_uuid) FROM rst_payment_allocations a JOIN rst_payments p "
                  "ON p.uuid = a.payment_uuid WHERE p.bill_uuid = '" + bill + "'"),
              "3");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM rst_payment_allocations a JOIN rst_payments p ON p.uuid = a.payment_uuid "
                  "WHERE p.bill_uuid = '" + bill + "' AND abs(a.amount - p.amount) > 0.001"),
              "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM sale_receipts WHERE invoice_client_uuid = 'rst:" + bill + "'"), "3");
}

TEST_F(RstCheckoutTest, AnAmountMadeTooLargeElsewhereIsRefusedAndHalfACentOverIsTaken) {
    openTill();
    const QString session = seatTable(107, {{"11", 0}, {"17", 0}, {"33", 0}});
    RstCheckoutPage *screen = checkoutOf(QStringLiteral("7"));
    ASSERT_NE(screen, nullptr);
    const double total = screen->bill().grandTotal;
    const QString whole = QString::fromStdString(rstNumText(total));

    // By amount: the typed amount is the whole bill; one cent more is not let in.
    click(screen->part(QStringLiteral("rstSplit_split_amount")));
    EXPECT_EQ(screen->entries().active, "amount");
    EXPECT_EQ(screen->entries().amount, "");
    type(screen, whole);
    type(screen, QStringLiteral(".01"));
    EXPECT_EQ(rstEntryNumber(screen->entries().amount), total) << screen->entries().amount;

    // Another device takes a cent before this screen has heard of it: the hub refuses the
    // whole amount and the screen says so in the engine's words.
    const std::string bill = sql("SELECT uuid FROM rst_bills WHERE session_uuid = '" + session + "'").toStdString();
    // No reload of the screen's own may be due: one firing while the cent is paid would read it.
    const QTimer *reload = screen->findChild<QTimer *>(QStringLiteral("rstCheckoutReload"));
    ASSERT_NE(reload, nullptr);
    ASSERT_TRUE(eventually([&] { return !reload->isActive(); }));
    {
        const QSignalBlocker quiet(&gateway());
        send("RECORD_PAYMENT", Json{{"bill_uuid", bill}, {"method", "cash"}, {"amount", 0.01}});
    }
    enter(screen);
    const QString refusal = RstStrings::current().error(QStringLiteral("OVERPAYMENT"));
    EXPECT_TRUE(eventually([&] { return snack() == refusal; })) << snack().toStdString();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM rst_payments WHERE bill_uuid = '" + QString::fromStdString(bill) + "'"), "1");
    ASSERT_TRUE(eventually([&] { return std::abs(screen->remaining() - (total - 0.01)) < 0.001; }));

    // Within half a cent of the remaining amount is that amount.
    const Json paid = send("RECORD_PAYMENT", Json{{"bill_uuid", bill}, {"method", "card"}, {"amount", total - 0.01 + 0.004}});
    EXPECT_DOUBLE_EQ(paid["bill"]["remaining"].get<double>(), 0.0);
    EXPECT_EQ(sql("SELECT amount FROM rst_payments WHERE uuid = '" + QString::fromStdString(paid["payment_uuid"].get<std::string>()) + "'"),
              QString::number(total - 0.01, 'g', 10));
    // The screen now offers only the close.
    ASSERT_TRUE(eventually([&] { return screen->closeButton() != nullptr; }));
}

TEST_F(RstCheckoutTest, AVoidedPaymentLeavesTheListAndItsAmountIsDueAgain) {
    openTill();
    const QString session = seatTable(102, {{"3", 0}, {"33", 0}});
    RstCheckoutPage *screen = checkoutOf(QStringLiteral("2"));
    ASSERT_NE(screen, nullptr);
    const double total = screen->bill().grandTotal;
    click(screen->part(QStringLiteral("rstSplit_split_amount")));
    type(screen, QStringLiteral("5"));
    enter(screen);
    ASSERT_TRUE(eventually([&] { return screen->part(QStringLiteral("rstPayments")) != nullptr && !screen->busy(); }));
    EXPECT_NEAR(screen->remaining(), total - 5, 0.001);
    // The discount row and the service charge's action are gone once something is paid.
    EXPECT_EQ(screen->part(QStringLiteral("rstDiscountRow")), nullptr);
    EXPECT_EQ(screen->part(QStringLiteral("rstServiceCharge")), nullptr);

    click(screen->part(QStringLiteral("rstPaymentVoid")));
    RstReasonDialog *ask = nullptr;
    ASSERT_TRUE(eventually([&] { return (ask = shownTopLevel<RstReasonDialog>()) != nullptr; }));
    click(ask->confirmButton());
    EXPECT_TRUE(ask->isVisible()) << "no reason, no void";
    QTest::keyClicks(ask->field(), QStringLiteral("wrong table"));
    click(ask->confirmButton());
    ASSERT_TRUE(eventually([&] { return screen->part(QStringLiteral("rstPayments")) == nullptr; }));
    EXPECT_NEAR(screen->remaining(), total, 0.001);
    EXPECT_EQ(sql("SELECT status || ':' || void_reason FROM rst_payments WHERE bill_uuid = "
                  "(SELECT uuid FROM rst_bills WHERE session_uuid = '" + session + "')"),
              "VOIDED:wrong table");
}

}  // namespace kelu

namespace kelu {

// Each payment of an amount shows its row as soon as the hub answers; the read of the bill the
// payment's notices start brings the rest and keeps the rows drawn, one per payment, in order.
TEST_F(RstCheckoutTest, PaymentsOfAmountsShowTheirRowsAtOnceAndTheReadAfterKeepsThem) {
    openTill();
    seatTable(102, {{"3", 0}, {"33", 0}});
    RstCheckoutPage *screen = checkoutOf(QStringLiteral("2"));
    ASSERT_NE(screen, nullptr);
    const double total = screen->bill().grandTotal;
    click(screen->part(QStringLiteral("rstSplit_split_amount")));
    const QTimer *debounce = screen->findChild<QTimer *>(QStringLiteral("rstCheckoutReload"));
    ASSERT_NE(debounce, nullptr);
    const auto rowsShown = [&] {
        std::vector<QWidget *> rows;
        if (QWidget *list = screen->part(QStringLiteral("rstPayments")))
            for (QWidget *w : list->findChildren<QWidget *>())
                if (w->objectName().startsWith(QStringLiteral("rstPayment_")) && w->isVisibleTo(list)) rows.push_back(w);
        const auto top = [&](QWidget *w) { return w->mapTo(screen->part(QStringLiteral("rstPayments")), QPoint()).y(); };
        std::sort(rows.begin(), rows.end(), [&](QWidget *a, QWidget *b) { return top(a) < top(b); });
        return rows;
    };
    const auto settled = [&] { return !debounce->isActive() && screen->reloadsFinished() == screen->reloadsStarted(); };
    std::vector<QPointer<QWidget>> drawn;
    const std::vector<std::pair<QString, double>> amounts = {
        {QStringLiteral("1"), 1}, {QStringLiteral("0.5"), 0.5}, {QStringLiteral("2"), 2}};
    double paid = 0;
    for (const auto &[keys, amount] : amounts) {
        // Choosing the entry makes the screen anew: the rows are those drawn then.
        screen->select(QStringLiteral("amount"));
        screen->clear();
        drawn.clear();
        for (QWidget *row : rowsShown()) drawn.emplace_back(row);
        const int readsBefore = screen->reloadsFinished();
        type(screen, keys);
        enter(screen);
        paid += amount;
        ASSERT_TRUE(eventually([&] { return !screen->busy() && rowsShown().size() == drawn.size() + 1; })) << keys.toStdString();
        EXPECT_NEAR(screen->remaining(), total - paid, 0.001);
        const std::vector<QWidget *> shown = rowsShown();
        for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(shown[i], drawn[i].data()) << keys.toStdString() << ", row " << i;
        QWidget *row = shown.back();
        const QString uuid = row->objectName().mid(QStringLiteral("rstPayment_").size());
        ASSERT_FALSE(screen->detail()->payments.empty());
        EXPECT_EQ(screen->detail()->payments.back().uuid, uuid);
        drawn.emplace_back(row);
        // The read after the payment lists it as the hub keeps it, and changes none of the rows drawn.
        ASSERT_TRUE(eventually([&] { return settled() && screen->reloadsFinished() > readsBefore; }));
        EXPECT_EQ(screen->detail()->payments.back().uuid, uuid);
        const std::vector<QWidget *> after = rowsShown();
        ASSERT_EQ(after.size(), drawn.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(after[i], drawn[i].data()) << keys.toStdString() << ", row " << i;
        EXPECT_NEAR(screen->remaining(), total - paid, 0.001);
    }
    EXPECT_EQ(sql("SELECT group_concat(amount, ',') FROM (SELECT amount FROM rst_payments ORDER BY created_at, rowid)"), "1.0,0.5,2.0");
}

}  // namespace kelu

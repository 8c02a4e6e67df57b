// A cashier takes a table's bill at the hub till: the service charge off, 80 in cash (100 handed
// over, the change shown) and 20 by card, which closes the bill into a sale; the done dialog's
// receipt goes to the printer, and a printer that refuses says so and offers the print again.
// Also the keyboard (Arabic-Indic digits, keys kept from the reference field, short cash refused)
// and a close on the customer's account; a bill that could not be read says so under the bar and
// its retry reads it and starts the checkout.
#include "rst_checkout_fixture.h"

#include "../../restaurant/rst_recording_gateway.h"

#include "features/rst_checkout/rst_checkout_dialogs.h"
#include "restaurant/rst_error_text.h"
#include "rst_kit/rst_load_failure.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/dialog_action_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace kelu {

TEST_F(RstCheckoutTest, CashWithChangeThenCardClosesTheBillIntoASaleAndPrintsItsReceipt) {
    openTill();
    // Shish tawook 48, chicken strips 42 and ayran 10 at table 5.
    const QString session = seatTable(105, {{"11", 0}, {"17", 0}, {"33", 0}});
    RstCheckoutPage *screen = checkoutOf(QStringLiteral("5"));
    ASSERT_NE(screen, nullptr);
    // Opening the checkout puts the table in checkout.
    ASSERT_TRUE(eventually([&] { return sql("SELECT status FROM rst_sessions WHERE uuid = '" + session + "'") == "CHECKOUT"; }));

    // The table's service charge comes off from the app bar, leaving the menu's 100.00.
    QWidget *charge = screen->part(QStringLiteral("rstServiceCharge"));
    ASSERT_NE(charge, nullptr);
    click(charge);
    ASSERT_TRUE(eventually([&] { return std::abs(screen->bill().grandTotal - 100.0) < 0.001; }))
        << screen->bill().grandTotal;
    EXPECT_EQ(screen->entries().amount, "100");
    EXPECT_TRUE(screen->entries().amountFresh);

    // 80 in cash: the amount typed over the screen's 100, then the 100 handed over.
    click(screen->tile(QStringLiteral("amount")));
    type(screen, QStringLiteral("80"));
    EXPECT_EQ(screen->entries().amount, "80");
    click(screen->tile(QStringLiteral("received")));
    type(screen, QStringLiteral("100"));
    EXPECT_TRUE(screen->tile(QStringLiteral("change"))->value().startsWith(QStringLiteral("20.00")))
        << screen->tile(QStringLiteral("change"))->value().toStdString();
    const QString firstKey = screen->paymentKey();
    enter(screen);
    ASSERT_TRUE(eventually([&] { return std::abs(screen->remaining() - 20.0) < 0.001; }));
    EXPECT_TRUE(eventually([&] { return snack().contains(QStringLiteral("20.00")); })) << snack().toStdString();
    EXPECT_NE(screen->paymentKey(), firstKey);
    EXPECT_EQ(screen->entries().received, "");
    EXPECT_EQ(screen->entries().amount, "20");

    // 20 by card: the received and change tiles go, the amount is the remaining 20.
    click(screen->part(QStringLiteral("rstMethod_card")));
    EXPECT_EQ(screen->tile(QStringLiteral("received")), nullptr);
    EXPECT_EQ(screen->entries().active, "amount");
    ASSERT_NE(screen->referenceField(), nullptr);
    EXPECT_TRUE(screen->payButton()->text().startsWith(RstStrings::current()[QStringLiteral("pay_and_close")]));
    enter(screen);
    RstCheckoutDoneDialog *done = nullptr;
    ASSERT_TRUE(eventually([&] { return (done = shownTopLevel<RstCheckoutDoneDialog>()) != nullptr; }));
    EXPECT_EQ(done->changeLabel(), nullptr) << "a card payment gives no change back";
    const QString invoice = sql("SELECT invoice_number FROM rst_bills WHERE session_uuid = '" + session + "'");
    EXPECT_FALSE(invoice.isEmpty());
    EXPECT_TRUE(done->invoiceLabel()->text().endsWith(invoice));

    // The receipt from the dialog reaches the printer, and only then says so.
    click(done->printButton());
    ASSERT_TRUE(printer.waitForJobs(1));
    EXPECT_GT(printer.jobs()[0].size(), 200);
    EXPECT_TRUE(eventually([&] { return snack() == RstStrings::current()[QStringLiteral("receipt_sent")]; }));
    // A printer that refuses: the failure is said, with the print offered again.
    finish(shell->services().storage->savePrinter(QStringLiteral("127.0.0.1:%1").arg(testing::RawPrinterStandIn::closedPort()),
                                                  QStringLiteral("Counter"), QStringLiteral("network")));
    click(done->printButton());
    ConfirmDialog *failed = nullptr;
    ASSERT_TRUE(eventually([&] { return (failed = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    EXPECT_EQ(failed->windowTitle(), RstStrings::current()[QStringLiteral("receipt_failed")]);
    finish(shell->services().storage->savePrinter(printer.address(), QStringLiteral("Counter"), QStringLiteral("network")));
    click(failed->confirmButton());
    ASSERT_TRUE(printer.waitForJobs(2));
    EXPECT_TRUE(eventually([&] { return shownTopLevel<ConfirmDialog>() == nullptr; }));
    click(done->okButton());

    // The page ends posted, and the session screen under it closes too.
    ASSERT_TRUE(eventually([&] { return top<RstFloorPage>() != nullptr; }));
    const QString bill = sql("SELECT uuid FROM rst_bills WHERE session_uuid = '" + session + "'");
    EXPECT_EQ(sql("SELECT status FROM rst_bills WHERE uuid = '" + bill + "'"), "POSTED");
    EXPECT_EQ(sql("SELECT status FROM rst_sessions WHERE uuid = '" + session + "'"), "CLOSED");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM sale_invoices WHERE client_uuid = 'rst:" + bill + "'"), "1");
    EXPECT_EQ(sql("SELECT group_concat(payment_method || ':' || amount, ',') FROM "
                  "(SELECT * FROM sale_receipts WHERE invoice_client_uuid = 'rst:" + bill + "' ORDER BY rowid)"),
              "cash:80.0,card:20.0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM rst_outbox WHERE kind = 'INVOICE' AND idempotency_key = 'inv:rst:" + bill + "'"), "1");
    EXPECT_EQ(sql("SELECT received_amount FROM rst_payments WHERE bill_uuid = '" + bill + "' AND method = 'cash'"), "100");
}

TEST_F(RstCheckoutTest, TheKeyboardTypesIntoTheActiveEntryOnlyWhileTheScreenHoldsIt) {
    openTill();
    const QString session = seatTable(104, {{"3", 0}, {"33", 0}});
    RstCheckoutPage *screen = checkoutOf(QStringLiteral("4"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->entries().active, "received");

    // Arabic-Indic digits and the Arabic decimal separator, as an Arabic layout types them.
    QKeyEvent three(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("٣"));
    QApplication::sendEvent(screen, &three);
    QKeyEvent point(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("٫"));
    QApplication::sendEvent(screen, &point);
    QTest::keyClick(screen, Qt::Key_5);
    EXPECT_EQ(screen->entries().received, "3.5");
    QTest::keyClick(screen, Qt::Key_Backspace);
    EXPECT_EQ(screen->entries().received, "3.");
    QTest::keyClick(screen, Qt::Key_Delete);
    EXPECT_EQ(screen->entries().received, "");

    // Less cash than amount and tip: refused on the screen, nothing sent.
    click(screen->tile(QStringLiteral("tip")));
    type(screen, QStringLiteral("2"));
    click(screen->tile(QStringLiteral("received")));
    type(screen, QStringLiteral("10"));
    enter(screen);
    EXPECT_TRUE(eventually([&] { return snack() == RstStrings::current()[QStringLiteral("received_short")]; }));
    const QString bill = sql("SELECT uuid FROM rst_bills WHERE session_uuid = '" + session + "'");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM rst_payments WHERE bill_uuid = '" + bill + "'"), "0");

    // By card the received entry is gone; digits typed in the reference field stay there.
    click(screen->part(QStringLiteral("rstMethod_card")));
    EXPECT_EQ(screen->entries().received, "");
    ASSERT_NE(screen->referenceField(), nullptr);
    screen->referenceField()->setFocus();
    const std::string amount = screen->entries().amount;
    QTest::keyClicks(screen->referenceField(), QStringLiteral("778"));
    EXPECT_EQ(screen->referenceField()->text(), QStringLiteral("778"));
    EXPECT_EQ(screen->entries().amount, amount);
    EXPECT_EQ(screen->entries().tip, "2");
}

TEST_F(RstCheckoutTest, ABillOnACustomerClosesOnTheCustomersAccountAfterTheQuestion) {
    openTill();
    const QString session = seatTable(103, {{"3", 0}});
    RstCheckoutPage *screen = checkoutOf(QStringLiteral("3"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->part(QStringLiteral("rstCloseOnCredit")), nullptr) << "the walk-in customer has no account";
    // Another till puts the bill on a customer the local customers do not hold.
    const std::string bill = sql("SELECT uuid FROM rst_bills WHERE session_uuid = '" + session + "'").toStdString();
    send("SET_BILL_CUSTOMER", Json{{"bill_uuid", bill}, {"party_id", 990}, {"customer_name", "Noor"}});
    ASSERT_TRUE(eventually([&] { return screen->part(QStringLiteral("rstCloseOnCredit")) != nullptr; }));
    auto *name = qobject_cast<QLabel *>(screen->part(QStringLiteral("rstCustomerName")));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Noor"));

    click(screen->part(QStringLiteral("rstCloseOnCredit")));
    ConfirmDialog *ask = nullptr;
    ASSERT_TRUE(eventually([&] { return (ask = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    EXPECT_EQ(ask->windowTitle(), RstStrings::current()[QStringLiteral("close_on_credit")]);
    click(ask->confirmButton());
    RstCheckoutDoneDialog *done = nullptr;
    ASSERT_TRUE(eventually([&] { return (done = shownTopLevel<RstCheckoutDoneDialog>()) != nullptr; }));
    click(done->okButton());
    ASSERT_TRUE(eventually([&] { return top<RstFloorPage>() != nullptr; }));
    EXPECT_EQ(sql("SELECT status FROM rst_bills WHERE uuid = '" + QString::fromStdString(bill) + "'"), "POSTED");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM rst_payments WHERE bill_uuid = '" + QString::fromStdString(bill) + "'"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM sale_invoices WHERE client_uuid = 'rst:" + QString::fromStdString(bill) + "'"), "1");
}

}  // namespace kelu

namespace kelu {

// The hub out of reach when the checkout opens: not "loading" for ever but the bar with its back
// arrow over what failed and a retry; the retry, the hub back, shows the bill and starts its
// checkout once.
TEST_F(RstCheckoutTest, ABillThatCouldNotBeReadSaysSoAndItsRetryReadsItAndStartsTheCheckout) {
    openTill();
    const QString session = seatTable(108, {{"3", 0}});
    RstRecordingGateway reachable(hub().gateway());
    ApprovingGateway approving(reachable);
    reachable.failingDetailReads = 1000;
    RstCheckoutPage *screen = pushCheckout(approving, session);
    ASSERT_NE(screen, nullptr);
    RstLoadFailure *failure = screen->findChild<RstLoadFailure *>(QStringLiteral("rstCheckoutFailure"));
    ASSERT_NE(failure, nullptr);
    ASSERT_TRUE(eventually([&] { return failure->isVisibleTo(screen); }));
    EXPECT_FALSE(screen->detail().has_value());
    EXPECT_EQ(screen->payButton(), nullptr);
    EXPECT_EQ(failure->findChild<QLabel *>(QStringLiteral("rstCheckoutFailureTitle"))->text(),
              RstStrings::current()[QStringLiteral("checkout_load_failed")]);
    EXPECT_EQ(failure->textLabel()->text(), rstErrorText(RstError::hubUnavailable));
    auto *back = failure->parentWidget()->findChild<QToolButton *>(QStringLiteral("rstBack"));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisibleTo(screen));
    auto started = [&] {
        int count = 0;
        for (const RstRecordingGateway::Sent &sent : reachable.sent) count += sent.command == QLatin1String("START_CHECKOUT");
        return count;
    };
    EXPECT_EQ(started(), 0) << "no checkout starts on a bill never read";

    reachable.failingDetailReads = 0;
    click(failure->retryButton());
    ASSERT_TRUE(eventually([&] { return screen->detail() && screen->payButton() && screen->payButton()->isVisibleTo(screen); }));
    EXPECT_FALSE(failure->isVisibleTo(screen));
    ASSERT_TRUE(eventually([&] { return started() == 1; }));
    ASSERT_TRUE(eventually([&] {
        return screen->detail()->session.state() == RstSessionState::checkout;
    }));
    EXPECT_GT(screen->remaining(), 0);

    // The back arrow of a failed read leaves.
    reachable.failingDetailReads = 1000;
    RstCheckoutPage *second = pushCheckout(approving, session);
    ASSERT_NE(second, nullptr);
    RstLoadFailure *again = second->findChild<RstLoadFailure *>(QStringLiteral("rstCheckoutFailure"));
    ASSERT_TRUE(eventually([&] { return again->isVisibleTo(second); }));
    QPointer<RstCheckoutPage> gone = second;
    click(again->parentWidget()->findChild<QToolButton *>(QStringLiteral("rstBack")));
    ASSERT_TRUE(eventually([&] { return !gone; }));
    EXPECT_EQ(top<RstCheckoutPage>(), screen);
    reachable.failingDetailReads = 0;
}

}  // namespace kelu

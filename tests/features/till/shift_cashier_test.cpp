// A cash shift as a cashier runs it on the real till against the stand-ins: the card's dialog
// opens the shift, a sale is paid through the controller and uploaded, the shift detail closes
// the shift with the counted cash; the stand-in then holds the closed session and the invoice
// once. Also the pictures of the shift detail, an invoice's sheet with its cancel question, and
// the close and open dialogs, in Arabic and English, light and dark, where every text reads
// against its background.
#include "shift_fixture.h"
#include "presentation/kit/picture_language.h"

#include "core/i18n/app_language.h"
#include "core/l10n/shift_texts.h"
#include "core/l10n/text_table.h"
#include "core/theme/app_theme.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/close_shift_dialog.h"
#include "presentation/kit/open_shift_dialog.h"
#include "features/till/shift_status_card.h"
#include "presentation/kit/invoice_detail_sheet.h"
#include "support/text_contrast.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace kelu {

namespace {

class ShiftCashierTest : public ShiftFixture {
protected:
    // Each wait covers a load that ends on its own: the product grid, the sale's config, then the
    // shift card. The ASSERT_ macros need a function returning void, and they leave only this
    // helper, not the calling test.
    void openTill() {
        screen = new SalePage(tillServices(), SaleScreenHooks{});
        screen->resize(1280, 800);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
        ASSERT_TRUE(pumpUntil([&] { return screen->gridLoads() > 0 && !screen->groups().empty(); }));
        ASSERT_TRUE(pumpUntil([&] { return screen->sale().config().accounts.size() == 2; }));
        ASSERT_NE(screen->shiftCard(), nullptr);
        // While loading, the card carries a neutral title, so reading statusText earlier would not
        // tell whether a shift is open.
        ASSERT_TRUE(pumpUntil([&] { return !screen->shiftCard()->loading(); }));
        settle();
    }

    // The till's shift page once its detail has loaded.
    QDialog *shiftPage() {
        // Declared outside the polled lambda, so a page once found is kept while its detail is
        // still loading. If the detail never shows, the page is returned with a failure recorded;
        // null means no page appeared.
        QDialog *page = nullptr;
        EXPECT_TRUE(pumpUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                // The visibility check passes over a page that was closed earlier but not yet
                // destroyed. The cast relies on the object name being given to a QDialog only.
                if (widget->objectName() == QLatin1String("shiftPage") && widget->isVisible()) page = static_cast<QDialog *>(widget);
            }
            if (!page) return false;
            auto *detail = page->findChild<ShiftDetailPage *>();
            return detail && detail->showsDetail();
        }));
        return page;
    }

    void tapCard() { QTest::mouseClick(screen->shiftCard(), Qt::LeftButton); }

    void closePage(QDialog *page) {
        // Connected before the page closes, because the wait must see the card's reload end; only
        // then does statusText speak for the state after the page.
        QSignalSpy refreshed(screen->shiftCard(), &ShiftStatusCard::refreshed);
        page->reject();
        ASSERT_TRUE(refreshed.wait(60000));
    }
};

}  // namespace

// The money in this run: the drawer opens with 100, a sale of 10 is paid with 20 and gives 10
// back, and 110 is counted at the close.
TEST_F(ShiftCashierTest, OpenSellAndCloseAShift) {
    openTill();
    EXPECT_EQ(screen->shiftCard()->statusText(), ShiftTexts::noOpenShift());

    // No shift: the card offers the open-shift dialog, then the new shift's detail.
    tapCard();
    OpenShiftDialog *opening = waitShown<OpenShiftDialog>();
    ASSERT_NE(opening, nullptr);
    QTest::keyClicks(opening->field(), QStringLiteral("100"));
    opening->confirmButton()->click();
    QDialog *page = shiftPage();
    ASSERT_NE(page, nullptr);
    closePage(page);
    EXPECT_TRUE(screen->shiftCard()->statusText().endsWith(QStringLiteral("Main drawer")));
    ASSERT_EQ(device->sessions.size(), 1u);
    EXPECT_EQ(device->sessions[0]["opening_float"], 100.0);

    // A sale in cash, uploaded as the controller does after saving.
    scan(QStringLiteral("111"));
    PayRequest cash;
    cash.amountPaid = 20.0;
    std::optional<PaymentResult> paid = valueOf(screen->sale().payAndSave(cash));
    ASSERT_TRUE(paid.has_value());
    EXPECT_DOUBLE_EQ(paid->change, 10.0);
    // Both halves are needed: an idle push may not have begun yet, and a stored document may still
    // have its answer on the way.
    ASSERT_TRUE(pumpUntil([&] { return !push->busy() && tenant->documents.count(paid->clientUuid) == 1; }));

    // An open shift: the card goes straight to its detail, whose close takes the count.
    tapCard();
    page = shiftPage();
    ASSERT_NE(page, nullptr);
    auto *detail = page->findChild<ShiftDetailPage *>();
    ASSERT_NE(detail->closeButton(), nullptr);
    detail->closeButton()->click();
    CloseShiftDialog *closing = waitShown<CloseShiftDialog>();
    ASSERT_NE(closing, nullptr);
    QTest::keyClicks(closing->field(), QStringLiteral("110"));
    ASSERT_NE(closing->overShortLine(), nullptr);
    answerConfirm(false);  // no summary print this time
    closing->closeButton()->click();
    // showsDetail was true before the close as well, so the missing close button is what marks the
    // reloaded, closed shift.
    ASSERT_TRUE(pumpUntil([&] { return detail->showsDetail() && !detail->closeButton(); }));
    QWidget *card = detail->reconciliation();
    ASSERT_NE(card->findChild<QLabel *>(QStringLiteral("countedCash")), nullptr);
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("overShortLabel"))->text(),
              ShiftTexts::overShortLabel() + QStringLiteral(" · ") + ShiftTexts::surplusLabel());
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<ConfirmDialog>() == nullptr; }));
    closePage(page);
    EXPECT_EQ(screen->shiftCard()->statusText(), ShiftTexts::noOpenShift());

    // The server holds the closed session with the count, and the invoice once.
    ASSERT_EQ(device->sessions.size(), 1u);
    EXPECT_EQ(device->sessions[0]["status"], "closed");
    EXPECT_EQ(device->sessions[0]["counted_cash"], 110.0);
    // One action for the open and one for the close; the document upload uses the same path but
    // adds none.
    EXPECT_EQ(sessionActions().size(), 2u);
    EXPECT_EQ(tenant->documents.size(), 1u);
    EXPECT_TRUE(tenant->duplicates().empty());
    EXPECT_EQ(tenant->seenTwice(), 0);
}

// Return in a line edit can reach a dialog twice, through the field's own signal and through the
// default button. The counts of sessions and actions would show a second submit.
TEST_F(ShiftCashierTest, EnterInTheCashDialogsSubmitsOnceAndTheResultShows) {
    openTill();
    tapCard();
    OpenShiftDialog *opening = waitShown<OpenShiftDialog>();
    ASSERT_NE(opening, nullptr);
    QTest::keyClicks(opening->field(), QStringLiteral("100"));
    QTest::keyClick(opening->field(), Qt::Key_Return);
    // The shift opened once, and its detail follows.
    QDialog *page = shiftPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(device->sessions.size(), 1u);
    auto *detail = page->findChild<ShiftDetailPage *>();
    ASSERT_NE(detail->closeButton(), nullptr);

    detail->closeButton()->click();
    CloseShiftDialog *closing = waitShown<CloseShiftDialog>();
    ASSERT_NE(closing, nullptr);
    QTest::keyClicks(closing->field(), QStringLiteral("100"));
    QTest::keyClick(closing->field(), Qt::Key_Return);
    // Closed: the message, the closed detail, and the summary print offered.
    ConfirmDialog *ask = waitShown<ConfirmDialog>();
    ASSERT_NE(ask, nullptr);
    // Read while the question is still unanswered, so the message does not depend on the print
    // choice.
    Snackbar *bar = Snackbar::showingOn(detail);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->message(), ShiftTexts::shiftClosedMsg());
    ask->reject();
    ASSERT_TRUE(pumpUntil([&] { return detail->showsDetail() && !detail->closeButton(); }));
    closePage(page);
    EXPECT_EQ(screen->shiftCard()->statusText(), ShiftTexts::noOpenShift());
    EXPECT_EQ(device->sessions[0]["status"], "closed");
    EXPECT_EQ(device->sessions[0]["counted_cash"], 100.0);
    EXPECT_EQ(sessionActions().size(), 2u);  // one open, one close
}

// Two languages by two themes give four rounds, and each round saves five pictures: the page, the
// invoice sheet, its cancel question, the close dialog and the open dialog.
TEST_F(ShiftCashierTest, PicturesOfTheShiftDetailAndItsDialogsInBothLanguagesAndThemesAndEveryTextReads) {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/shifts");
    QDir().mkpath(folder);
    Json lists;
    lists["counts"] = {{"invoices", 3}, {"returns", 1}};
    lists["invoices"] = Json::array(
        {Json{{"id", 501}, {"doc_number", "INV-000501"}, {"grand_total", 50}, {"customer_name", "Dana"},
              {"created_at", "2026-03-04T10:15:00"}},
         Json{{"id", 502}, {"doc_number", "INV-000502"}, {"grand_total", 30}, {"order_type", "DELIVERY"}, {"order_number", "17"}},
         Json{{"id", 503}, {"doc_number", "INV-000503"}, {"grand_total", 12}, {"status", 2}}});
    lists["returns"] = Json::array({Json{{"id", 601}, {"doc_number", "RET-000601"}, {"grand_total", 20}}});
    // Invoice 501 is covered by one receipt of 50. Invoice 502 has 20 by card and 10 in cash,
    // together its 30, plus a void 5; the receipt of 15 names no invoice and so stands alone.
    lists["receipts"] = Json::array(
        {Json{{"id", 9001}, {"doc_number", "RC-1"}, {"grand_total", 50}, {"invoice_id", 501}, {"payment_method", "cash"}},
         Json{{"id", 9002}, {"doc_number", "RC-2"}, {"grand_total", 20}, {"invoice_id", 502}, {"payment_method", "card"}},
         Json{{"id", 9003}, {"doc_number", "RC-3"}, {"grand_total", 10}, {"invoice_id", 502}, {"payment_method", "cash"}},
         Json{{"id", 9005}, {"doc_number", "RC-5"}, {"grand_total", 5}, {"invoice_id", 502}, {"payment_method", "cash"},
              {"status", 2}},
         Json{{"id", 9004}, {"doc_number", "RC-4"}, {"grand_total", 15}, {"payment_method", "cash"}}});
    const std::int64_t id = asInt(openShift(100, lists)["id"]);
    // The first invoice's local copy, which its row opens.
    SaleInvoicesCompanion local = invoice(QStringLiteral("inv-501"), 0, 50, 0, QStringLiteral("sale"));
    local.manualNumber = QStringLiteral("S-0501");
    save(local);
    // The row finds its local copy by this server id; without it the tap would bring the message
    // that the invoice is not stored here instead of the sheet.
    finish(sales->markInvoiceSynced(QStringLiteral("inv-501"), 501, std::nullopt));
    const PictureLanguage keep;
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            // Comes before the widgets are built, so that they take their texts and colours from
            // this round's choice.
            PictureLanguage::use(language, dark);
            const QString theme = PictureLanguage::themeName(dark);
            SCOPED_TRACE(language.code().toStdString() + " " + theme.toStdString());
            auto *detail = new ShiftDetailPage(shiftServices(), id, QStringLiteral("₪"), true);
            detail->resize(820, 900);
            detail->show();
            ASSERT_TRUE(pumpUntil([&] { return detail->showsDetail(); }));
            for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
            EXPECT_THAT(unreadableTexts(detail), ::testing::IsEmpty());
            EXPECT_TRUE(detail->grab().save(QStringLiteral("%1/shift-detail-%2-%3.png").arg(folder, language.code(), theme)));

            // An invoice's row opens its sheet; its cancel asks first.
            const QList<QWidget *> rows = static_cast<ShiftDocList *>(detail->tabs()->widget(0))->rows();
            ASSERT_FALSE(rows.isEmpty());
            QTest::mouseClick(rows[0], Qt::LeftButton);
            InvoiceDetailSheet *sheet = waitShown<InvoiceDetailSheet>();
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(pumpUntil([&] { return sheet->linesLoaded(); }));
            for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
            EXPECT_THAT(unreadableTexts(sheet), ::testing::IsEmpty());
            EXPECT_TRUE(sheet->grab().save(QStringLiteral("%1/shift-invoice-%2-%3.png").arg(folder, language.code(), theme)));
            ASSERT_NE(sheet->cancelButton(), nullptr);
            QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
            ConfirmDialog *question = waitShown<ConfirmDialog>();
            ASSERT_NE(question, nullptr);
            for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
            EXPECT_THAT(unreadableTexts(question), ::testing::IsEmpty());
            EXPECT_TRUE(question->grab().save(QStringLiteral("%1/shift-cancel-ask-%2-%3.png").arg(folder, language.code(), theme)));
            // The answer is no in each round, so the invoice stays as it was and the next round
            // finds a cancel button again; a cancelled one offers none.
            question->reject();
            ASSERT_TRUE(pumpUntil([] { return shownTopLevel<ConfirmDialog>() == nullptr; }));
            sheet->reject();
            ASSERT_TRUE(pumpUntil([] { return shownTopLevel<InvoiceDetailSheet>() == nullptr; }));

            auto *closing = new CloseShiftDialog(detail, shifts, detail->detail()->summary, QStringLiteral("₪"));
            closing->show();
            // The session expects 330 (100 + 250 - 20), so 318.5 gives a shortage of 11.50 and the
            // picture includes the over/short line.
            closing->field()->setText(QStringLiteral("318.5"));
            for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
            EXPECT_THAT(unreadableTexts(closing), ::testing::IsEmpty());
            EXPECT_TRUE(closing->grab().save(QStringLiteral("%1/shift-close-%2-%3.png").arg(folder, language.code(), theme)));
            closing->reject();
            delete closing;

            auto *opening = new OpenShiftDialog(detail, shifts);
            opening->show();
            opening->field()->setText(QStringLiteral("-5"));
            // A negative float is refused in the dialog without a request, so the picture shows
            // the refusal and nothing needs to be awaited.
            opening->submit();
            for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
            EXPECT_THAT(unreadableTexts(opening), ::testing::IsEmpty());
            EXPECT_TRUE(opening->grab().save(QStringLiteral("%1/shift-open-%2-%3.png").arg(folder, language.code(), theme)));
            delete opening;
            delete detail;
        }
    }
}

}  // namespace kelu

// The till's cash-shift screens against the tenant stand-in and the printer stand-in: the status
// card, the open- and close-shift dialogs (amounts typed in any digits, refusals with the server's
// words, over/short as the count is typed), the shift detail with its lists, the summary print,
// and the invoice detail sheet with its lookup by kind and its cancel.
#include "shift_fixture.h"

#include "core/l10n/connection_texts.h"
#include "core/l10n/payment_texts.h"
#include "core/l10n/sale_texts.h"
#include "core/l10n/shift_texts.h"
#include "core/l10n/text_table.h"
#include "core/theme/app_colors.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/close_shift_dialog.h"
#include "presentation/kit/open_shift_dialog.h"
#include "features/till/shift_status_card.h"
#include "presentation/kit/invoice_detail_sheet.h"
#include "data/db/tables/print_templates.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace kelu {

namespace {

// Checks the shift screens by themselves, without the sale page: a test puts a session or local
// documents in place, builds a dialog, card or page over the fixture's services, and compares
// labels, requests and stored state. SetUp switches the texts to English and TearDown puts the
// earlier language back, so the expected strings are read from the same table as the screens.
// Pages made by showDetail live in one shared pointer that snack reads and TearDown deletes, so a
// test that deletes its page must set the pointer to null.
class ShiftScreensTest : public ShiftFixture {
protected:
    void SetUp() override {
        ShiftFixture::SetUp();
        before = TextTable::current();
        TextTable::use(AppLanguage(AppLanguage::en));
    }
    void TearDown() override {
        // Closes dialogs a failed assertion may have left open, before the page and the services
        // under them go.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(widget) && widget->isVisible()) static_cast<QDialog *>(widget)->reject();
        }
        // The page goes before the base TearDown, as it uses the fixture's services. Deleting null
        // does nothing, which covers the tests without a page.
        delete detail;
        detail = nullptr;
        TextTable::use(before);
        ShiftFixture::TearDown();
    }

    // Waits for the end of loading only, so an error view also satisfies it and the caller checks
    // which state came. The pointer is overwritten, so a test that opens a second page deletes the
    // first itself.
    ShiftDetailPage *showDetail(std::int64_t id, bool mayCancel = true, QString symbol = QStringLiteral("$")) {
        detail = new ShiftDetailPage(shiftServices(), id, std::move(symbol), mayCancel);
        detail->resize(820, 900);
        detail->show();
        EXPECT_TRUE(pumpUntil([&] { return detail->state() != Page::State::loading; }));
        return detail;
    }

    // Empty both without a page and without a message on it, so it can be polled.
    QString snack() const {
        Snackbar *bar = detail ? Snackbar::showingOn(detail) : nullptr;
        return bar ? bar->message() : QString();
    }

    // A local document the server holds under `systemId`.
    void saveLocal(const QString &uuid, const QString &docType, std::int64_t systemId, const QString &number) {
        SaleInvoicesCompanion row = invoice(uuid, 0, 40, 0, docType);
        row.manualNumber = number;
        save(row);
        // Works on the row saved just above: it gets its server id, by which the shift page later
        // looks it up.
        finish(sales->markInvoiceSynced(uuid, systemId, std::nullopt));
    }

    AppLanguage before = AppLanguage(AppLanguage::ar);
    ShiftDetailPage *detail = nullptr;
};

// Keys in extra replace the defaults: a status of 2 there turns the normal 1 into a void document.
Json doc(std::int64_t id, const char *number, double total, Json extra = Json::object()) {
    Json out = {{"id", id}, {"doc_number", number}, {"grand_total", total}, {"status", 1}};
    for (const auto &[key, value] : extra.items()) out[key] = value;
    return out;
}

// Three invoices (one paid by one cash receipt, one by a card receipt and a tip, one at a
// table), one return, and receipts: standalone, of another shift's invoice, and a void one.
Json shiftLists() {
    Json lists;
    lists["counts"] = {{"invoices", 3}, {"returns", 1}};
    lists["invoices"] = Json::array({doc(501, "INV-501", 50, {{"customer_name", "Dana"}, {"created_at", "2026-03-04T10:15:00"}}),
                                     doc(502, "INV-502", 30, {{"order_type", "delivery"}, {"order_number", "17"}}),
                                     doc(503, "INV-503", 12, {{"table", "5"}})});
    // The return has the id of the first invoice, 501, so a lookup by id alone could find the
    // wrong document.
    lists["returns"] = Json::array({doc(501, "RET-501", 10)});
    // Receipts belong to an invoice by invoice_id. The 5 names invoice 777, which is not among
    // this shift's invoices, so it is listed with the standalone ones, as are the 15 and the void
    // 8 that name none.
    lists["receipts"] = Json::array({doc(9001, "R-1", 50, {{"invoice_id", 501}, {"payment_method", "cash"}}),
                                     doc(9002, "R-2", 20, {{"invoice_id", 502}, {"payment_method", "card"}}),
                                     doc(9003, "R-3", 10, {{"invoice_id", 502}, {"payment_method", "card"}, {"is_tip", true}}),
                                     doc(9004, "R-4", 15, {{"payment_method", "cheque"}}),
                                     doc(9005, "R-5", 5, {{"invoice_id", 777}, {"invoice_number", "INV-777"},
                                                          {"payment_method", "wallet"}}),
                                     doc(9006, "R-6", 8, {{"status", 2}, {"payment_method", "cash"}})});
    return lists;
}

// Collects every label with that object name below the row; an empty list means that the row shows
// none.
QStringList texts(QWidget *row, const QString &name) {
    QStringList out;
    for (QLabel *label : row->findChildren<QLabel *>(name)) out << label->text();
    return out;
}

}  // namespace

TEST_F(ShiftScreensTest, TheCardTellsTheShiftItsBoxAndItsTime) {
    // A card built on its own starts loading at once, so the state before the first answer can be
    // read right here.
    ShiftStatusCard card(shifts, {});
    EXPECT_TRUE(card.loading());
    EXPECT_EQ(card.statusText(), ShiftTexts::currentShift());
    ASSERT_TRUE(pumpUntil([&] { return !card.loading(); }));
    EXPECT_EQ(card.statusText(), ShiftTexts::noOpenShift());
    EXPECT_EQ(card.elapsedText(), QString());
    // 60000 ms is one minute, the smallest step that the elapsed text shows.
    EXPECT_EQ(card.ticker()->interval(), 60000);

    Json &shift = openShift();
    const QDateTime opened = QDateTime::fromString(QStringLiteral("2026-03-04T08:00:00Z"), Qt::ISODate);
    // 26 h, 3 min and 20 s after the opening must read 26:03: the hours run on past 24 and the
    // seconds are dropped.
    card.setClock([opened] { return opened.addSecs(26 * 3600 + 3 * 60 + 20); });
    finish(card.refresh());
    EXPECT_EQ(card.statusText(), ShiftTexts::currentShift() + QStringLiteral(" · Main drawer"));
    EXPECT_EQ(card.elapsedText(), QStringLiteral("26:03"));
    // The clock moves only when the card is drawn again.
    card.setClock([opened] { return opened.addSecs(-600); });
    // A clock 600 s before the opening, as on a till that runs behind, gives zero and no negative
    // time.
    EXPECT_EQ(card.elapsedText(), QStringLiteral("0:00"));

    // Without a box name the status falls back to the open word; without an opening time there is
    // no elapsed text.
    shift.erase("cash_account_name");
    shift["opened_at"] = nullptr;
    finish(card.refresh());
    EXPECT_EQ(card.statusText(), ShiftTexts::currentShift() + QStringLiteral(" · ") + ShiftTexts::shiftOpenStatus());
    EXPECT_EQ(card.elapsedText(), QString());

    // A failed reload keeps what the card showed.
    api.enqueue("GET", QStringLiteral("/api/v2/pos/session"), StandInReply::error(500, QStringLiteral("ERR"), QStringLiteral("down")));
    finish(card.refresh());
    EXPECT_TRUE(card.shift().has_value());
}

TEST_F(ShiftScreensTest, AnOpeningFloatThatCannotBeReadIsRefusedAndNeverSent) {
    auto *dialog = new OpenShiftDialog(nullptr, shifts);
    dialog->show();
    // The last text is a 5 after the Unicode minus sign, which must be refused like the plain -5.
    for (const QString &text : {QString(), QStringLiteral("abc"), QStringLiteral("-5"), QStringLiteral("1.2.3"),
                                QStringLiteral("\u22125")}) {
        SCOPED_TRACE(text.toStdString());
        dialog->field()->setText(text);
        dialog->submit();
        // Not busy straight after the submit: the refusal is made in the dialog, with no request
        // started.
        EXPECT_FALSE(dialog->busy());
        EXPECT_EQ(dialog->errorText(), SaleTexts::amountRequired());
    }
    EXPECT_TRUE(sessionActions().empty());

    // Arabic-Indic digits and the Arabic decimal separator read as the number they are.
    dialog->field()->setText(QStringLiteral("\u0661\u0662\u066B\u0665"));
    // The digits typed are 1, 2, the decimal separator and 5; the request then carries the text
    // 12.5, not a number.
    dialog->submit();
    ASSERT_TRUE(pumpUntil([&] { return dialog->result() == QDialog::Accepted; }));
    ASSERT_EQ(sessionActions().size(), 1u);
    EXPECT_EQ(sessionActions()[0]["opening_float"], "12.5");
    EXPECT_EQ(sessionActions()[0]["cash_account_id"], 3);
    ASSERT_TRUE(dialog->opened().has_value());
    EXPECT_TRUE(dialog->opened()->first.isOpen);
    delete dialog;
}

TEST_F(ShiftScreensTest, AnOpenTheServerRefusesShowsItsReasonAndAFailedOneTheConnectionText) {
    openShift();
    auto *dialog = new OpenShiftDialog(nullptr, shifts);
    dialog->show();
    QSignalSpy failed(dialog, &OpenShiftDialog::failed);
    dialog->field()->setText(QStringLiteral("50"));
    dialog->submit();
    ASSERT_TRUE(failed.wait(60000));
    EXPECT_EQ(dialog->errorText(), QStringLiteral("A shift is already open on this device"));
    // The amount stays in the field, so the next submit sends it again without typing.
    EXPECT_EQ(dialog->field()->text(), QStringLiteral("50"));

    // Eight drops are queued so that repeated attempts of the client also fail instead of reaching
    // the route's normal answer.
    api.enqueue("POST", QStringLiteral("/api/v2/pos/sync"), QList<StandInReply>(8, StandInReply::dropped()));
    dialog->submit();
    // Waits for a new signal; the one from the refusal above does not count.
    ASSERT_TRUE(failed.wait(60000));
    EXPECT_EQ(dialog->errorText(), ConnectionTexts::networkErrorSetup());
    EXPECT_FALSE(dialog->busy());
    delete dialog;
}

TEST_F(ShiftScreensTest, TheCountIsJudgedAsItIsTyped) {
    rest::ShiftSummary summary;
    summary.expectedCash = 100;
    struct Case {
        QString typed;
        QString symbol;
        std::optional<QString> word;  // none: no over/short line, close disabled
        QString amount;
        QString colour;
    };
    const QString red = AppColors::paletteOf(nullptr).error.name();
    const QString green = AppColors::paletteOf(nullptr).success.name();
    const QString grey = AppColors::paletteOf(nullptr).textSecondary.name();
    // With 100 expected, the count minus 100 decides: 99.99 gives -0.01 and a shortage, 100.01
    // gives 0.01 and a surplus. Half a cent either way, 100.005 or 99.995, still counts as
    // matched. Their amount is left unchecked by an empty string, since a half cent can round
    // either way in binary.
    const std::vector<Case> cases = {
        {QStringLiteral("99.99"), QStringLiteral("$"), ShiftTexts::shortageLabel(), QStringLiteral("-0.01 $"), red},
        {QStringLiteral("100.01"), QStringLiteral("$"), ShiftTexts::surplusLabel(), QStringLiteral("0.01 $"), green},
        {QStringLiteral("100"), QStringLiteral("$"), ShiftTexts::matchedLabel(), QStringLiteral("0.00 $"), grey},
        {QStringLiteral("100.005"), QStringLiteral("$"), ShiftTexts::matchedLabel(), QString(), grey},
        {QStringLiteral("99.995"), QString(), ShiftTexts::matchedLabel(), QString(), grey},
        {QStringLiteral("\u0669\u0669"), QString(), ShiftTexts::shortageLabel(), QStringLiteral("-1.00"), red},
        {QString(), QStringLiteral("$"), std::nullopt, {}, {}},
        {QStringLiteral("-5"), QStringLiteral("$"), std::nullopt, {}, {}},
        {QStringLiteral("1.2.3"), QStringLiteral("$"), std::nullopt, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // A new dialog for each case, so no line or error from the previous count remains.
        CloseShiftDialog dialog(nullptr, shifts, summary, c.symbol);
        dialog.field()->setText(c.typed);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.closeButton()->isEnabled(), c.word.has_value());
        if (!c.word) {
            EXPECT_EQ(dialog.overShortLine(), nullptr);
            // An empty field is only unfinished and shows no error; text that is no amount does,
            // already while typing.
            EXPECT_EQ(dialog.errorText(), c.typed.isEmpty() ? QString() : SaleTexts::amountRequired());
            dialog.submit();
            EXPECT_FALSE(dialog.busy());
            continue;
        }
        ASSERT_NE(dialog.overShortLine(), nullptr);
        auto *label = dialog.overShortLine()->findChild<QLabel *>(QStringLiteral("overShortLabel"));
        auto *amount = dialog.overShortLine()->findChild<QLabel *>(QStringLiteral("overShortAmount"));
        EXPECT_EQ(label->text(), ShiftTexts::overShortLabel() + QStringLiteral(" · ") + *c.word);
        if (!c.amount.isEmpty()) { EXPECT_EQ(amount->text(), c.amount); }
        // The line publishes its colour as a dynamic property, so the test need not render it.
        EXPECT_EQ(amount->property("colour").toString(), c.colour);
    }
    EXPECT_TRUE(sessionActions().empty());
}

TEST_F(ShiftScreensTest, ACloseTheServerRefusesShowsItsReason) {
    rest::ShiftSummary summary;
    summary.expectedCash = 100;
    CloseShiftDialog dialog(nullptr, shifts, summary, QStringLiteral("$"));
    dialog.show();
    QSignalSpy failed(&dialog, &CloseShiftDialog::failed);
    dialog.field()->setText(QStringLiteral("90"));
    dialog.submit();
    ASSERT_TRUE(failed.wait(60000));
    EXPECT_EQ(dialog.errorText(), QStringLiteral("No open shift to close"));
    // Enabled again after the refusal, since the same dialog is submitted a second time below.
    EXPECT_TRUE(dialog.closeButton()->isEnabled());

    openShift();
    dialog.submit();
    ASSERT_TRUE(pumpUntil([&] { return dialog.result() == QDialog::Accepted; }));
    EXPECT_EQ(device->sessions.back()["status"], "closed");
    EXPECT_EQ(device->sessions.back()["counted_cash"], 90.0);
    // The test gives the dialog no session uuid, so this one was taken from the server's open
    // shift.
    EXPECT_EQ(sessionActions().back()["session_uuid"], "shift-uuid");
}

TEST_F(ShiftScreensTest, TheDetailListsInvoicesWithTheirReceiptsReturnsAndStandaloneReceipts) {
    const Json &shift = openShift(100, shiftLists());
    showDetail(asInt(shift["id"]));
    ASSERT_TRUE(detail->showsDetail());
    QTabWidget *tabs = detail->tabs();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), SaleTexts::tabOrder() + QStringLiteral("  3"));
    EXPECT_EQ(tabs->tabText(1), SaleTexts::returnsTitle() + QStringLiteral("  1"));
    // Two standalone receipts count; the void one is listed but not counted.
    EXPECT_EQ(tabs->tabText(2), ShiftTexts::tabReceipts() + QStringLiteral("  2"));

    QWidget *card = detail->reconciliation();
    // 100 float + 250 cash receipts - 20 returns; the returns are shown with a minus although the
    // session holds 20.
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("expectedCash"))->text(), QStringLiteral("330.00 $"));
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("returnsTotal"))->text(), QStringLiteral("-20.00 $"));
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("cardReceipts"))->text(), QStringLiteral("80.00 $"));
    // An open shift has no count yet, so the label is absent rather than empty.
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("countedCash")), nullptr);
    EXPECT_NE(detail->closeButton(), nullptr);

    const QList<QWidget *> invoices = static_cast<ShiftDocList *>(tabs->widget(0))->rows();
    ASSERT_EQ(invoices.size(), 3);
    // Paid in full by one cash receipt: a Cash chip and no receipt lines.
    EXPECT_EQ(texts(invoices[0], QStringLiteral("methodChip")), QStringList{PaymentTexts::payCash()});
    EXPECT_TRUE(invoices[0]->findChildren<QWidget *>(QStringLiteral("linkedReceipt")).isEmpty());
    // Customer and time of day joined; the time is created_at's 10:15 as sent, without a zone
    // shift.
    EXPECT_EQ(texts(invoices[0], QStringLiteral("docDetails")), QStringList{QStringLiteral("Dana · 10:15")});
    // A card receipt and a tip: no chip on the row, one line per receipt.
    EXPECT_EQ(texts(invoices[1], QStringLiteral("restaurantChip")), QStringList{ShiftTexts::deliveryWord() + QStringLiteral(" #17")});
    // 20 by card and a tip of 10 reach the invoice's 30, but two receipts are not folded into a
    // chip.
    EXPECT_EQ(invoices[1]->findChildren<QWidget *>(QStringLiteral("linkedReceipt")).size(), 2);
    EXPECT_EQ(texts(invoices[1], QStringLiteral("receiptWord")),
              (QStringList{ShiftTexts::receiptWord() + QStringLiteral(" #R-2"), ShiftTexts::tipWord() + QStringLiteral(" #R-3")}));
    EXPECT_EQ(texts(invoices[2], QStringLiteral("restaurantChip")), QStringList{ShiftTexts::tableWord() + QStringLiteral(" 5")});

    const QList<QWidget *> receipts = static_cast<ShiftDocList *>(tabs->widget(2))->rows();
    ASSERT_EQ(receipts.size(), 3);
    EXPECT_EQ(texts(receipts[0], QStringLiteral("methodChip")), QStringList{PaymentTexts::payOther()});
    EXPECT_EQ(texts(receipts[1], QStringLiteral("docDetails")),
              QStringList{ShiftTexts::invoiceWord() + QStringLiteral(" #INV-777")});
    EXPECT_EQ(texts(receipts[1], QStringLiteral("methodChip")), QStringList{PaymentTexts::payWallet()});
    // A void receipt is struck out, its total in the secondary text colour: readable, not faded.
    EXPECT_TRUE(receipts[2]->property("void").toBool());
    // No graphics effect, as a fade of the whole row would also weaken the text against its
    // background.
    EXPECT_EQ(receipts[2]->graphicsEffect(), nullptr);
    QLabel *voidTotal = receipts[2]->findChild<QLabel *>(QStringLiteral("docTotal"));
    ASSERT_NE(voidTotal, nullptr);
    EXPECT_TRUE(voidTotal->font().strikeOut());
    EXPECT_TRUE(receipts[2]->findChild<QLabel *>(QStringLiteral("docNumber"))->font().strikeOut());
    EXPECT_FALSE(receipts[0]->findChild<QLabel *>(QStringLiteral("docTotal"))->font().strikeOut());
}

TEST_F(ShiftScreensTest, RowPlansAndChipsAsATable) {
    auto receipt = [](double total, const char *method, bool tip = false, std::int64_t status = 1) {
        rest::ShiftDocument r;
        r.total = total;
        r.paymentMethod = QString::fromLatin1(method);
        r.isTip = tip;
        r.status = status;
        return r;
    };
    rest::ShiftDocument invoice;
    invoice.total = 50;
    struct Case {
        const char *name;
        std::vector<rest::ShiftDocument> receipts;
        std::optional<QString> method;
        bool listed;
    };
    // The rule in the table: a method goes on the row only for a single receipt that is neither
    // tip nor void and matches the total of 50 within 0.005. 50.004 is off by 0.004 and passes,
    // 49.99 by 0.01 and does not. Any other receipts are listed below the row, and with none there
    // is neither chip nor list.
    const std::vector<Case> cases = {
        {"one cash receipt of the total", {receipt(50, "cash")}, QStringLiteral("cash"), false},
        {"within 0.005", {receipt(50.004, "card")}, QStringLiteral("card"), false},
        {"short by a cent", {receipt(49.99, "cash")}, std::nullopt, true},
        {"two receipts", {receipt(25, "cash"), receipt(25, "card")}, std::nullopt, true},
        {"one tip", {receipt(50, "cash", true)}, std::nullopt, true},
        {"one void receipt", {receipt(50, "cash", false, 2)}, std::nullopt, true},
        {"none", {}, std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ShiftDocRowPlan plan = shiftDocRowPlan(invoice, c.receipts, false);
        EXPECT_EQ(plan.method, c.method);
        EXPECT_EQ(plan.listReceipts, c.listed);
    }
    // A method without a chip of its own is shown as Other in the secondary colour.
    EXPECT_EQ(methodChipText(QStringLiteral("cheque")), PaymentTexts::payOther());
    EXPECT_EQ(methodChipColour(QStringLiteral("cheque"), AppPalette::dark), AppPalette::dark.textSecondary);
    rest::ShiftDocument takeaway;
    // Upper case here and lower case in shiftLists: the order type is matched in either.
    takeaway.orderType = QStringLiteral("TAKEAWAY");
    EXPECT_EQ(restaurantChipText(takeaway), ShiftTexts::takeawayWord());
}

TEST_F(ShiftScreensTest, AClosedShiftShowsItsCountAndADetailTheServerCannotGiveFallsBack) {
    // The session is edited after it was stored, through the reference: 300 counted against 330
    // expected is -30, a shortage.
    Json &shift = openShift(100);
    shift["status"] = "closed";
    shift["counted_cash"] = 300;
    shift["difference"] = -30;
    showDetail(asInt(shift["id"]));
    QWidget *card = detail->reconciliation();
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("countedCash"))->text(), QStringLiteral("300.00 $"));
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("overShortLabel"))->text(),
              ShiftTexts::overShortLabel() + QStringLiteral(" · ") + ShiftTexts::shortageLabel());
    EXPECT_EQ(detail->closeButton(), nullptr);
    // Deleted by hand because showDetail replaces the pointer; the null keeps TearDown from
    // deleting it twice if the test stops here.
    delete detail;
    detail = nullptr;

    // No detail endpoint: the shift list's row, no documents.
    device->detailEndpoint = false;
    // The status stays closed while the count goes, so the missing label below follows from the
    // count and not from the status.
    shift["counted_cash"] = nullptr;
    showDetail(asInt(shift["id"]));
    ASSERT_TRUE(detail->showsDetail());
    EXPECT_EQ(detail->tabs()->tabText(0), SaleTexts::tabOrder() + QStringLiteral("  0"));
    EXPECT_EQ(detail->reconciliation()->findChild<QLabel *>(QStringLiteral("countedCash")), nullptr);
    delete detail;
    detail = nullptr;

    // A shift found nowhere: the error view and its retry.
    showDetail(999);
    // The one session has id 100, so 999 is in neither the detail nor the list.
    EXPECT_EQ(detail->state(), Page::State::error);
    ASSERT_NE(detail->retryButton(), nullptr);
}

TEST_F(ShiftScreensTest, TheSummaryPrintsOnceWhateverTheTaps) {
    const Json &shift = openShift(100, shiftLists());
    showDetail(asInt(shift["id"]));
    QSignalSpy finished(detail, &ShiftDetailPage::printFinished);
    detail->printButton()->click();
    // Clicked while the first print is still running, which the check of printing below confirms.
    detail->printButton()->click();
    EXPECT_TRUE(detail->printing());
    ASSERT_TRUE(finished.wait(60000));
    ASSERT_TRUE(printer.waitForJobs(1));
    // Gives a second job the chance to arrive before the jobs are counted.
    settle();
    EXPECT_EQ(printer.jobs().size(), 1);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(snack(), ShiftTexts::shiftSummaryPrinted());
    EXPECT_TRUE(detail->showsDetail());
}

TEST_F(ShiftScreensTest, DocumentsAreFoundByKindAndServerId) {
    // Both local documents carry the server id 501, so the kind passed to openDocument has to
    // decide.
    saveLocal(QStringLiteral("inv-501"), QStringLiteral("sale"), 501, QStringLiteral("S-0501"));
    saveLocal(QStringLiteral("ret-501"), QStringLiteral("return"), 501, QStringLiteral("R-0501"));
    const Json &shift = openShift(100, shiftLists());
    showDetail(asInt(shift["id"]));

    rest::ShiftDocument row;
    row.id = 501;
    auto opening = detail->openDocument(row, QStringLiteral("return"));
    InvoiceDetailSheet *sheet = waitShown<InvoiceDetailSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->invoice().clientUuid, QStringLiteral("ret-501"));
    sheet->reject();
    // waitShown takes any sheet on show, so the first must be gone before the second is opened.
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<InvoiceDetailSheet>() == nullptr; }));

    auto again = detail->openDocument(row, QStringLiteral("sale"));
    sheet = waitShown<InvoiceDetailSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->invoice().clientUuid, QStringLiteral("inv-501"));
    sheet->reject();
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<InvoiceDetailSheet>() == nullptr; }));

    // 502 is in the shift's list but was not saved locally, so a message comes and no sheet.
    row.id = 502;
    auto missing = detail->openDocument(row, QStringLiteral("sale"));
    ASSERT_TRUE(pumpUntil([&] { return snack() == ShiftTexts::invoiceNotLocal(); }));
    EXPECT_EQ(shownTopLevel<InvoiceDetailSheet>(), nullptr);
}

TEST_F(ShiftScreensTest, AReturnIsCancelledAsAReturnAndTheInvoiceOfTheSameIdStays) {
    // The server's return and invoice share an id, as their separate numberings allow.
    save(invoice(QStringLiteral("ret-1"), 0, 10, 0, QStringLiteral("return")));
    ASSERT_TRUE(valueOf(salePush->pushPending()).ok());
    // The push gives the return its server id; its success is asserted above, which reading the
    // optional here relies on.
    const std::int64_t id = *row(QStringLiteral("ret-1")).systemId;
    saveLocal(QStringLiteral("inv-1"), QStringLiteral("sale"), id, QStringLiteral("S-0001"));
    Json lists = shiftLists();
    lists["returns"] = Json::array({doc(id, "RET-1", 10)});
    const Json &shift = openShift(100, lists);
    showDetail(asInt(shift["id"]));

    // This variable hides the helper doc from here on, so calls to the helper have to stand above
    // it.
    rest::ShiftDocument doc;
    doc.id = id;
    auto opening = detail->openDocument(doc, QStringLiteral("return"));
    InvoiceDetailSheet *sheet = waitShown<InvoiceDetailSheet>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->cancelButton(), nullptr);
    QSignalSpy done(detail, &ShiftDetailPage::cancelFinished);
    answerConfirm(true);
    sheet->cancelButton()->click();
    ASSERT_TRUE(done.wait(60000));
    EXPECT_EQ(snack(), ShiftTexts::invoiceCancelled());
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<InvoiceDetailSheet>() == nullptr; }));
    // Comparing the whole list proves one request, on the returns path; the invoice with the same
    // id was not cancelled on the server.
    EXPECT_EQ(tenant->cancelPaths, std::vector<QString>{QStringLiteral("/api/v2/sales-returns/%1/cancel").arg(id)});
    EXPECT_EQ(row(QStringLiteral("ret-1")).status, "cancelled");
    EXPECT_EQ(row(QStringLiteral("inv-1")).status, "sent");
}

TEST_F(ShiftScreensTest, CancellingNeedsTheRightEvenBeforeUpload) {
    struct Case {
        const char *status;
        bool synced;
        bool mayCancel;
        bool offered;
    };
    // Cancelling is offered when the right is held and the document is not yet cancelled; whether
    // it was uploaded changes nothing.
    const std::vector<Case> cases = {
        {"pending", false, false, false}, {"error", false, false, false}, {"sent", true, false, false},
        {"pending", false, true, true},   {"error", false, true, true},   {"sent", true, true, true},
        {"cancelled", true, true, false}, {"cancelled", false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.status) + (c.mayCancel ? " with the right" : " without the right"));
        SaleInvoice row;
        row.status = QString::fromLatin1(c.status);
        row.synced = c.synced;
        if (c.synced) row.systemId = 9;
        EXPECT_EQ(invoiceCancelAllowed(row, c.mayCancel), c.offered);
        InvoiceDetailSheet sheet(nullptr, c.mayCancel, row, {}, print, products);
        EXPECT_EQ(sheet.cancelButton() != nullptr, c.offered);
    }
}

TEST_F(ShiftScreensTest, TheSheetShowsTheDocumentItsLinesAndPrintsInTheChosenLanguage) {
    SaleInvoice row;
    row.clientUuid = QStringLiteral("inv-9");
    row.manualNumber = QStringLiteral("S-0009");
    row.systemNumber = QString();
    row.grandTotal = 40;
    row.status = QStringLiteral("pending");
    // Four entries give three lines: the plain string is skipped. The id 404 is a number and
    // matches no product, so the id itself becomes the name.
    row.itemsJson = QStringLiteral(R"([{"product_id": "tea", "qty": 2, "price": 5.5},
                                       {"product_id": 404, "qty": 1.5, "price": 1},
                                       "not an item",
                                       {"product_id": "rice", "qty": 0.125, "price": 3}])");
    InvoiceDetailSheet sheet(nullptr, false, row, {}, print, products);
    QSignalSpy ready(&sheet, &InvoiceDetailSheet::linesReady);
    // The lines may have loaded before the spy was connected, so the signal is awaited only if
    // they are not there yet.
    ASSERT_TRUE(sheet.linesLoaded() || ready.wait(60000));
    EXPECT_EQ(sheet.titleLabel()->text(), QStringLiteral("S-0009"));
    EXPECT_EQ(sheet.badge()->text(), ShiftTexts::statusPending());
    EXPECT_EQ(sheet.badge()->property("colour").toString(), AppColors::paletteOf(nullptr).warning.name());
    EXPECT_EQ(sheet.totalLabel()->text(), QStringLiteral("40.00"));
    ASSERT_EQ(sheet.lines().size(), 3u);
    EXPECT_EQ(sheet.lines()[0].name, QStringLiteral("Tea"));
    EXPECT_EQ(sheet.lines()[1].name, QStringLiteral("404"));
    // Quantities keep just the decimals they need, prices have two.
    EXPECT_EQ(invoiceLineFigures(sheet.lines()[0]), QStringLiteral("2 × 5.50"));
    EXPECT_EQ(invoiceLineFigures(sheet.lines()[1]), QStringLiteral("1.5 × 1.00"));
    EXPECT_EQ(invoiceLineFigures(sheet.lines()[2]), QStringLiteral("0.125 × 3.00"));

    // Lines that cannot be read show none.
    for (const QString &items : {QStringLiteral("not json"), QStringLiteral(R"({"qty": 1})"),
                                 QStringLiteral(R"([{"product_id": "tea", "qty": "two", "price": 5}])")}) {
        SCOPED_TRACE(items.toStdString());
        // One item with an unreadable quantity empties the whole list, unlike the stray string
        // above, which is only passed over.
        EXPECT_TRUE(valueOf(invoiceItemLines(items, QStringLiteral("en"), products)).empty());
    }

    // A receipt layout for each print language.
    for (const char *lang : {"ar", "en"}) {
        const QString language = QString::fromLatin1(lang);
        onDb([language](DbConnection &c) {
            PrintTemplatesCompanion layout;
            layout.docType = QStringLiteral("invoice");
            layout.lang = language;
            layout.paperSize = QStringLiteral("80mm");
            layout.definitionJson = QStringLiteral(
                R"({"paper": {"size": "80mm", "print_width_dots": 576}, "render_mode": "image", "blocks": [)"
                R"({"type": "doc_title", "text": "{{doc.number}}"}, {"type": "cut"}]})");
            AppDatabase::printTemplates().insert(c, layout);
            return 0;
        });
    }
    sheet.show();
    QSignalSpy printed(&sheet, &InvoiceDetailSheet::printed);
    sheet.print(QStringLiteral("en"));
    ASSERT_TRUE(printed.wait(60000));
    EXPECT_TRUE(printed.back().at(0).toBool());
    // The plain button takes the saved print language, set to ar in the fixture.
    sheet.printButton()->click();
    ASSERT_TRUE(printed.wait(60000));
    EXPECT_TRUE(printed.back().at(0).toBool());
    EXPECT_EQ(printLanguages, (std::vector<QString>{QStringLiteral("en"), QStringLiteral("ar")}));
    ASSERT_TRUE(printer.waitForJobs(2));
    const QList<QAction *> languages = sheet.languageMenu()->actions();
    ASSERT_EQ(languages.size(), 3);
    EXPECT_EQ(languages[0]->text(), QStringLiteral("العربية"));
    EXPECT_EQ(languages[2]->text(), QStringLiteral("עברית"));

    const std::vector<std::pair<QString, QString>> states = {
        {QStringLiteral("sent"), ShiftTexts::statusSent()}, {QStringLiteral("error"), ShiftTexts::statusError()},
        {QStringLiteral("cancelled"), ShiftTexts::statusCancelled()}, {QStringLiteral("waiting"), ShiftTexts::statusPending()}};
    // A status without a label of its own, such as waiting, is shown as pending.
    for (const auto &[status, label] : states) EXPECT_EQ(statusOf(status, AppPalette::light).label, label);
    EXPECT_EQ(statusOf(QStringLiteral("cancelled"), AppPalette::dark).colour, AppPalette::dark.textSecondary);
}

}  // namespace kelu

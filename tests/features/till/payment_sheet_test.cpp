// The till's payment sheet, extra tender sheet and standalone receipt sheet, driven as a cashier
// would through the sale screen's window, against the tenant stand-in and the raw printer
// stand-in: the saved sale, its upload and its printed receipt read back, QR included; pictures
// of the sheets (the extra tender's too) in both themes, where every text reads against its
// background.
#include "sale_page_fixture.h"
#include "presentation/kit/picture_language.h"

#include "presentation/kit/shown_top_level.h"
#include "core/i18n/app_language.h"
#include "features/till/payment_sheet_strings.h"
#include "core/l10n/payment_texts.h"
#include "features/till/receipt_texts.h"
#include "core/l10n/sale_texts.h"
#include "core/models/store_config.h"
#include "core/theme/app_theme.h"
#include "data/db/tables/print_templates.h"
#include "data/repositories/print_template_repository.h"
#include "data/services/printing/print_service.h"
#include "data/services/shift_service.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/print_dialogs.h"
#include "presentation/kit/snackbar.h"
#include "features/till/order_action_bar.h"
#include "features/till/payment_sheet.h"
#include "features/till/pos_top_bar.h"
#include "features/till/receipt_sheet.h"
#include "features/till/widgets/payment_method_sheet.h"
#include "features/till/order_totals.h"
#include "presentation/kit/currency_amount.h"
#include "domain/pos/fmt_qty.h"
#include "support/printing/escpos_viewer.h"
#include "support/printing/symbol_reader.h"
#include "support/raw_printer_stand_in.h"
#include "support/tenant_routes_device.h"
#include "support/tenant_routes_sync.h"
#include "support/text_contrast.h"
#include "support/wait_outcome.h"

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <tuple>
#include <QValidator>
#include <QRegularExpression>

namespace kelu {

namespace {

using testing::EscPosView;
using testing::RawPrinterStandIn;
using testing::readQrCode;
using testing::viewEscPos;

// A receipt with the document number, the totals and a QR of the number and the grand total.
QString receiptTemplate() {
    // Rendered as an image, the job holds no text to compare, so the tests read the slip through
    // its QR code: the document number, a bar and the plain total, for example 57.30 without the
    // currency.
    return QStringLiteral(R"({"paper": {"size": "80mm", "print_width_dots": 576}, "render_mode": "image",
        "font": "IBM Plex Sans Arabic", "blocks": [
        {"type": "store_header", "align": "center", "bold": true, "lines": ["{{store.name}}"]},
        {"type": "doc_title", "text": "{{doc.title}} {{doc.number}}"},
        {"type": "items_table", "columns": [{"key": "name", "header": "Item"},
            {"key": "qty", "header": "Qty", "width": 5}, {"key": "total", "header": "Total", "width": 8}]},
        {"type": "totals", "rows": [{"key": "subtotal"}, {"key": "grand_total"}, {"key": "paid"}, {"key": "change"}]},
        {"type": "qr", "content": "{{doc.number}}|{{grand_total}}"}, {"type": "cut"}]})");
}

class PaymentSheetTest : public SaleScreenFixture {
protected:
    void SetUp() override {
        // The base goes first because the storage, database and product store used below come from
        // it.
        SaleScreenFixture::SetUp();
        StoreConfig store;
        store.companyName = "Corner Shop";
        store.currencySymbol = "$";
        finish(storage->saveStoreConfig(store));
        finish(storage->savePrinterLang(QStringLiteral("en")));
        PrintService::Collaborators c;
        c.storage = storage;
        // Templates come from the test's own database, so the rows that usePrinter inserts are the
        // ones that get printed.
        c.templates = PrintService::templatesFrom(std::make_shared<PrintTemplateRepository>(*db));
        c.productNames = PrintService::productNamesFrom(products);
        NetworkPrinterService::Timeouts timeouts;
        timeouts.stall = std::chrono::seconds(30);
        c.network = std::make_shared<NetworkPrinterService>(timeouts);
        print = std::make_shared<PrintService>(std::move(c));
    }

    void TearDown() override {
        // A sheet a test left open goes before the screen.
        if (PaymentSheet *sheet = shownTopLevel<PaymentSheet>()) {
            // A sheet still writing its sale must not be closed under it. A result is enough to go
            // on, as the sale is saved by then even if the sheet is still busy.
            EXPECT_TRUE(pumpUntil([&] { return !sheet->busy() || sheet->result(); }));
            sheet->done(QDialog::Rejected);
        }
        // Lets the closing of the sheet run its course while the screen behind it still exists.
        settleDialogs();
        SaleScreenFixture::TearDown();
    }

    void usePrinter(bool autoPrint) {
        finish(storage->savePrinter(printer.address(), QStringLiteral("Stand-in"), QStringLiteral("network")));
        onDb([](DbConnection &c) {
            // Sales and returns look up their template by document type, so both get one; without
            // the second row the return test would have no template of its own.
            for (const QString &kind : {QStringLiteral("invoice"), QStringLiteral("return")}) {
                PrintTemplatesCompanion row;
                row.docType = kind;
                row.lang = QStringLiteral("en");
                row.paperSize = QStringLiteral("80mm");
                row.definitionJson = receiptTemplate();
                AppDatabase::printTemplates().insert(c, row);
            }
            return 0;
        });
        // The settings are read, changed in one place and written back whole, so the other device
        // settings keep their values.
        DeviceSettings settings = storage->deviceSettings();
        settings.autoPrint = autoPrint;
        finish(storage->saveDeviceSettings(settings));
    }

    // The till over the fixture's services and the print service.
    void openTill(QSize size = QSize(1280, 800), SaleMode mode = SaleMode::sale) {
        SaleScreenServices s = services();
        s.print = print;
        // This overwrites the pointer without deleting an earlier page. A test that opens the till
        // more than once has to delete the page and clear the pointer between rounds.
        screen = new SalePage(std::move(s), SaleScreenHooks{}, mode);
        screen->resize(size);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
        // Waits for the product grid and for both payment accounts, so that no scan or payment
        // starts on a half-loaded till.
        ASSERT_TRUE(pumpUntil([&] { return screen->gridLoads() > 0 && screen->sale().config().accounts.size() == 2; }));
        settle();
        field()->activateWindow();
        // Scans are typed into this field, so keys sent before it has the focus could go astray.
        ASSERT_TRUE(pumpUntil([&] { return field()->hasFocus(); }));
    }

    // Presses the till's pay button and waits for the sheet.
    PaymentSheet *pay() {
        // Returns null if no sheet appears. The fatal checks of GoogleTest cannot be used in a
        // function that returns a value, so each caller checks the pointer itself before using it.
        QTest::mouseClick(screen->orderActions()->primaryButton(), Qt::LeftButton);
        PaymentSheet *sheet = nullptr;
        EXPECT_TRUE(pumpUntil([&] { return (sheet = shownTopLevel<PaymentSheet>()) != nullptr; }));
        return sheet;
    }

    // An amount as shown, without the marks that keep it left to right.
    static QString shown(const QLabel *label) {
        // Works on the copy that text() returns, so the label keeps its marks. What is left can be
        // compared with plain text such as "57.30 $".
        return label->text().remove(QChar(0x200E)).remove(QChar(0x202A)).remove(QChar(0x202C));
    }

    static void click(QWidget *widget) {
        // A fatal check leaves only this helper, not the test that called it: a missing widget is
        // recorded as a failure and the test carries on with its next line.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    static void keys(PaymentSheet *sheet, const QString &digits) {
        // Presses the sheet's own on-screen keys, so "050" is three clicks. The digits go to
        // whichever amount was selected last on the sheet.
        for (const QChar c : digits) click(sheet->key(QString(c)));
    }

    // Once the sheet is gone the window manager gives the till its activation back (the
    // offscreen platform does not): the field then holds the focus.
    bool focusBackInField() {
        screen->activateWindow();
        return pumpUntil([&] { return field()->hasFocus(); });
    }

    void settleDialogs() {
        // A fixed number of passes, so that work queued by one pass can run in the next. This does
        // not wait for the database, the network or the printer; use pumpUntil with a condition
        // for those.
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }

    std::shared_ptr<PrintService> print;
    // Jobs add up during a test: after a second sale the count to wait for is 2, unless clearJobs
    // was called in between.
    RawPrinterStandIn printer;
};

// Follows one cash sale through its figures: 10 + 47.30 = 57.30 due, 50 typed leaves 7.30 missing,
// and 20 more makes 70 with 12.70 to give back.
TEST_F(PaymentSheetTest, WalkInCashWithChangeSavesPrintsAndComesBackToTheTill) {
    usePrinter(true);
    openTill();
    scan(QStringLiteral("111"));   // tea 10
    scan(QStringLiteral("444"));   // misc 47.30
    PaymentSheet *sheet = pay();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->wide());
    EXPECT_TRUE(sheet->printSwitch()->isChecked());
    EXPECT_EQ(shown(sheet->amountDueValue()), QStringLiteral("57.30 $"));
    EXPECT_EQ(sheet->confirmButton()->text(), PaymentTexts::confirmPayment());
    // With nothing typed yet the sale can be confirmed. Once an amount is typed it has to cover
    // what is due, as the 50 below shows.
    EXPECT_TRUE(sheet->confirmButton()->isEnabled());

    // 0 then 5, 0 replaces the single 0; 50 is short of 57.30: no confirmation.
    keys(sheet, QStringLiteral("050"));
    EXPECT_EQ(sheet->entry().paid(), "50");
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());
    // The raw text is checked here because shown() would strip the mark. The mark keeps the minus
    // sign in front of the figure in a right-to-left layout.
    EXPECT_TRUE(sheet->changeValue()->text().startsWith(QStringLiteral("\u200E")));
    EXPECT_TRUE(shown(sheet->changeValue()).endsWith(QStringLiteral("-7.30 $")));
    // The chip adds to the typed amount instead of replacing it: 50 + 20 = 70, and 70 - 57.30 =
    // 12.70.
    click(sheet->quickChip(20));  // 70
    EXPECT_EQ(shown(sheet->changeValue()), QStringLiteral("12.70 $"));
    ASSERT_TRUE(sheet->confirmButton()->isEnabled());
    click(sheet->confirmButton());
    // While the sale is being written the sheet stays: Escape and Back do nothing.
    EXPECT_TRUE(sheet->busy());
    // These checks follow the click with no pumpUntil in between, as waiting would let the save
    // finish and the busy state would be gone.
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->backButton()->isEnabled());
    ASSERT_TRUE(pumpUntil([&] { return sheet->result().has_value(); }));
    EXPECT_EQ(shown(sheet->successChange()), QStringLiteral("12.70 $"));
    EXPECT_TRUE(sheet->successTenders()->isHidden());
    EXPECT_EQ(sheet->successTitle()->text(), SaleTexts::invoiceSavedNumber(sheet->result()->number));

    // The receipt reaches the printer without waiting for the cashier.
    ASSERT_TRUE(printer.waitForJobs(1));
    const QByteArray job = printer.jobs().front();
    const EscPosView view = viewEscPos(std::vector<std::uint8_t>(job.begin(), job.end()));
    EXPECT_TRUE(view.error.isEmpty()) << view.error.toStdString();
    // The number printed on paper must be the one the sheet reports, and the total is the 57.30
    // owed, not the 70 handed over.
    EXPECT_EQ(readQrCode(view.image), sheet->result()->number.toStdString() + "|57.30");
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<PrintingDialog>() == nullptr; }));

    // Copied while the sheet is still there; the next click closes it, and the saved row has to be
    // found by this id afterwards.
    const QString uuid = sheet->result()->clientUuid;
    click(sheet->newSaleButton());
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<PaymentSheet>() == nullptr; }));
    EXPECT_TRUE(screen->sale().isEmpty());
    EXPECT_TRUE(focusBackInField());
    const SaleInvoice saved = row(uuid);
    EXPECT_DOUBLE_EQ(saved.grandTotal, 57.30);
    // The 12.70 of change is not stored as a tender of its own: the sale holds a single payment.
    EXPECT_EQ(PosPayment::decode(saved.paymentsJson.toStdString()).size(), 1u);
}

// A receipt printed as text, so that its lines can be read back: the lines with their discounts
// and the totals with every discount, the tax, the payment and the change.
QString textReceiptTemplate() {
    // The product name is left out because its words would add cells once a line is split at
    // spaces. An item row then has a quantity, a discount if there is one, and a total.
    return QStringLiteral(R"({"paper": {"size": "80mm", "print_width_dots": 576}, "render_mode": "text", "blocks": [
        {"type": "doc_title", "text": "{{doc.number}}"},
        {"type": "items_table", "show_header": false, "columns": [{"key": "qty", "width": 4},
            {"key": "discount", "width": 8}, {"key": "total", "width": 9}]},
        {"type": "totals", "rows": ["subtotal", "item_discount", "discount", "discount_total", "tax_amount",
            "rounding", "grand_total", "paid", "change"]},
        {"type": "cut"}]})");
}

// Compares the same sale in four places: the cart, the payment sheet, the printed slip and the
// cart's own line figures. Most expected values are read from the cart or the sheet rather than
// written out, so the test checks agreement between them, not fixed amounts.
TEST_F(PaymentSheetTest, ALineDiscountAnInvoiceDiscountAndAPromotionShowTheSameFiguresInCartSheetAndReceipt) {
    // Replaces the whole configuration saved in SetUp, so the shop name and the currency symbol
    // have to be set again alongside the tax setting.
    StoreConfig store;
    store.companyName = "Corner Shop";
    store.currencySymbol = "$";
    store.taxInclusive = true;  // as the till's settings: prices include the tax
    finish(storage->saveStoreConfig(store));
    usePrinter(true);
    onDb([](DbConnection &c) {
        // Without a condition this changes both rows that usePrinter has just inserted. Run before
        // that call, it would find no rows and the slip would be printed as an image.
        c.execute(QStringLiteral("UPDATE print_templates SET definition_json = ?"), {textReceiptTemplate()});
        return 0;
    });
    seedRicePromotion();  // 10 % off rice
    openTill();
    scan(QStringLiteral("111"));  // tea 10
    scan(QStringLiteral("111"));
    scan(QStringLiteral("111"));
    scan(QStringLiteral("222"));  // rice 20
    scan(QStringLiteral("222"));
    scan(QStringLiteral("555"));  // cheese 40, 16 % tax in the price
    ASSERT_TRUE(screen->sale().setLineDiscount(0, 10, 0));  // 10 % off the tea line
    // The cart has to come to rest first, or the sheet could open on figures from before the
    // discount.
    ASSERT_TRUE(pumpUntil([&] { return !screen->busy(); }));

    PaymentSheet *sheet = pay();
    ASSERT_NE(sheet, nullptr);
    // 5 % off the invoice, then 100 in cash.
    click(sheet->discountField());
    keys(sheet, QStringLiteral("5"));
    // The keys write to the part of the sheet clicked last. Without this click, 100 would be typed
    // after the 5 in the discount field.
    click(sheet->paidTile());
    keys(sheet, QStringLiteral("100"));
    settleDialogs();

    // The cart and the sheet: the same rows, the same amounts.
    const auto cartRows = screen->orderTotals()->rows();
    const auto sheetRows = sheet->summaryRows();
    // Five rows are looked up by label: subtotal, promotion discount, discount, tax and total.
    ASSERT_GE(cartRows.size(), 5);
    const std::vector<QString> labels = {SaleTexts::subtotalLabel(), SaleTexts::promoDiscountLabel(), SaleTexts::discountLabel(),
                                         SaleTexts::taxLabel()};
    auto amountIn = [](const auto &rows, const QString &label) {
        for (const auto &[name, amount] : rows) {
            if (name == label) return QString(amount).remove(QChar(0x200E)).remove(QChar(0x202A)).remove(QChar(0x202C));
        }
        // A label that is not found gives an empty text, which the loop below checks for first;
        // otherwise a row missing on both sides would pass as equal.
        return QString();
    };
    for (const QString &label : labels) {
        SCOPED_TRACE(label.toStdString());
        EXPECT_FALSE(amountIn(cartRows, label).isEmpty());
        EXPECT_EQ(amountIn(cartRows, label), amountIn(sheetRows, label));
    }
    EXPECT_EQ(amountIn(cartRows, SaleTexts::totalLabel()), shown(sheet->amountDueValue()));
    // Takes what stands before the first space, so "57.30 $" becomes 57.30. A figure with a
    // thousands separator would not parse and would come out as 0, so the amounts here have to
    // stay below that.
    auto figure = [](const QString &money) { return money.section(QLatin1Char(' '), 0, 0).toDouble(); };
    const double subtotal = figure(amountIn(cartRows, SaleTexts::subtotalLabel()));
    // Discount rows are shown with a minus sign, so they are negated to get a positive sum: a row
    // of -4.00 counts as 4.00.
    const double discounts = -figure(amountIn(cartRows, SaleTexts::promoDiscountLabel())) -
                             figure(amountIn(cartRows, SaleTexts::discountLabel()));
    const double total = figure(shown(sheet->amountDueValue()));
    // Prices include the tax: what the customer owes is the subtotal less the discounts.
    EXPECT_NEAR(subtotal - discounts, total, 0.005);
    // 100 was handed over, so the change follows from the total already checked against the cart.
    EXPECT_EQ(shown(sheet->changeValue()), money(QStringLiteral("$"), 100 - total));
    // The line figures the receipt must show: each line's own discount and its promotion's share.
    const std::vector<CartLine> lines = screen->sale().lines();
    // Both lists are copies taken before confirming, because the till empties its cart once the
    // saved sale comes back to it.
    const std::vector<double> promoShares = screen->sale().linePromoDiscounts();

    click(sheet->confirmButton());
    ASSERT_TRUE(pumpUntil([&] { return sheet->result().has_value(); }));
    EXPECT_EQ(shown(sheet->successChange()), money(QStringLiteral("$"), 100 - total));
    ASSERT_TRUE(printer.waitForJobs(1));
    const QByteArray job = printer.jobs().front();
    const EscPosView view = viewEscPos(std::vector<std::uint8_t>(job.begin(), job.end()));
    ASSERT_TRUE(view.error.isEmpty()) << view.error.toStdString();
    std::vector<QString> printed;
    // The printer pads columns with spaces. Reducing each run to a single space makes it possible
    // to split a line into label and figure.
    for (const auto &line : view.lines) printed.push_back(line.text.simplified());
    // The figure of the totals row whose label is exactly `label`.
    auto row = [&printed](const char *label) {
        for (const QString &line : printed) {
            // Splits at the last space because labels can contain spaces themselves. "Total
            // discount 12.00" gives the label "Total discount", so it is not mistaken for the
            // "Total" row.
            const int space = int(line.lastIndexOf(QLatin1Char(' ')));
            if (space > 0 && line.left(space) == QLatin1String(label)) return line.mid(space + 1);
        }
        return QString();
    };
    auto amount = [](double value) { return QString::number(value, 'f', 2); };
    EXPECT_EQ(row("Subtotal"), amount(subtotal));
    EXPECT_EQ(row("Total discount"), amount(discounts));
    // Subtracting lets the sign of the Discount row count: with 7.00 and -5.00 the result is
    // 12.00. The two rows together must make up the whole discount.
    EXPECT_NEAR(row("Item discount").toDouble() - row("Discount").toDouble(), discounts, 0.005);
    EXPECT_EQ(row("VAT"), amount(figure(amountIn(cartRows, SaleTexts::taxLabel()))));
    EXPECT_EQ(row("Total"), amount(total));
    EXPECT_EQ(row("Paid"), QStringLiteral("100.00"));
    EXPECT_EQ(row("Change"), amount(100 - total));
    // The template asks for a rounding row, but a sale without rounding must leave it off the slip
    // rather than print a zero.
    EXPECT_TRUE(row("Rounding").isEmpty());
    // The lines in cart order: quantity, the whole discount of the line and what is left of it.
    std::vector<QStringList> itemRows;
    for (const QString &line : printed) {
        const QStringList cells = line.split(QLatin1Char(' '));
        // Picks out the item rows by shape: two or three cells, a digit at the start and no minus
        // sign. Collecting stops at the number of cart lines, so a later line of the same shape
        // cannot slip in.
        if (cells.size() >= 2 && cells.size() <= 3 && !cells.front().isEmpty() && cells.front().at(0).isDigit() &&
            !line.contains(QLatin1Char('-')) && itemRows.size() < lines.size())
            itemRows.push_back(cells);
    }
    ASSERT_EQ(itemRows.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        // The slip shows one discount per line, made of the cashier's discount and the promotion's
        // share. Three teas at 10 with 10 % off give 30 - 3, so the last cell reads 27.00.
        const double discount = lines[i].effectiveDiscount() + promoShares[i];
        EXPECT_EQ(itemRows[i].front(), QString::fromStdString(fmtQty(lines[i].qty)));
        EXPECT_EQ(itemRows[i].back(), amount(lines[i].qty * lines[i].price - discount));
        // A line without a discount prints a blank cell, which disappears when the spaces are
        // reduced. The second cell would then be the total.
        if (discount > 0) {
            EXPECT_EQ(itemRows[i][1], amount(discount));
        }
    }
    // Every amount of the slip with the currency's two decimals.
    const QRegularExpression twoDecimals(QStringLiteral("^-?\\d+\\.\\d\\d$"));
    // Rounding is left out of this list because its row is not printed here, and an empty text
    // would fail the pattern.
    for (const char *label : {"Subtotal", "Item discount", "Discount", "Total discount", "VAT", "Total", "Paid", "Change"}) {
        EXPECT_TRUE(twoDecimals.match(row(label)).hasMatch()) << label << ": " << row(label).toStdString();
    }
}

TEST_F(PaymentSheetTest, ASaleIsFinishedFromTheKeyboardAlone) {
    openTill();
    scan(QStringLiteral("111"));  // tea 10
    // Tab goes from the field to pay, hold and cancel, each drawn with its focus and naming its key.
    OrderActionBar *bar = screen->orderActions();
    // Each key goes to the widget that holds the focus at that moment, so the real tab order is
    // followed; only the first key is aimed at a fixed widget.
    QTest::keyClick(field(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), bar->primaryButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), bar->holdButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), bar->cancelButton());
    EXPECT_TRUE(bar->primaryButton()->toolTip().contains(QStringLiteral("Ctrl+S")));
    EXPECT_TRUE(bar->holdButton()->toolTip().contains(QStringLiteral("F8")));
    EXPECT_TRUE(bar->cancelButton()->toolTip().contains(QStringLiteral("F9")));
    // Two steps back lead from cancel past hold to pay, which shows that the order also works in
    // reverse.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), bar->primaryButton());
    // Enter on pay opens the sheet; the amount is typed on the keys and Enter confirms.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    PaymentSheet *sheet = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (sheet = shownTopLevel<PaymentSheet>()) != nullptr; }));
    settleDialogs();
    // The digits are sent to the sheet itself, not to its on-screen keys, so this covers typing on
    // a real keyboard.
    for (const char key : {'2', '0'}) QTest::keyClick(sheet, key);
    EXPECT_EQ(sheet->entry().paid(), "20");
    // Return depends on the state of the sheet: here it confirms 20 for a sale of 10, and after
    // the save the same key starts the next sale.
    QTest::keyClick(sheet, Qt::Key_Return);
    ASSERT_TRUE(pumpUntil([&] { return sheet->result().has_value(); }));
    EXPECT_EQ(shown(sheet->successChange()), QStringLiteral("10.00 $"));
    // Enter again: the new sale, the till's field takes the keys.
    QTest::keyClick(sheet, Qt::Key_Return);
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<PaymentSheet>() == nullptr; }));
    EXPECT_TRUE(screen->sale().isEmpty());
    EXPECT_TRUE(focusBackInField());
    // Return was pressed twice on the sheet, yet there is one invoice: the second press did not
    // save the sale again.
    EXPECT_EQ(count(QStringLiteral("sale_invoices")), 1);
}

TEST_F(PaymentSheetTest, ASavedSaleReachesTheTillAlsoWhenTheSuccessViewIsDismissed) {
    // This size gives the narrow form of the sheet, so the save is also covered in that layout.
    openTill(QSize(700, 900));
    scan(QStringLiteral("111"));
    PaymentSheet *sheet = pay();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->wide());
    // No amount was typed, so this confirms the sale as paid in full.
    click(sheet->confirmButton());
    ASSERT_TRUE(pumpUntil([&] { return sheet->result().has_value(); }));
    // No printer and no automatic print: nothing printed, the success view is shown.
    QTest::keyClick(sheet, Qt::Key_Escape);
    // Escape, which is ignored while the sale is being written, closes the sheet once the sale is
    // saved.
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<PaymentSheet>() == nullptr; }));
    // The till took the result: its cart is empty and its field takes the focus.
    EXPECT_TRUE(screen->sale().isEmpty());
    EXPECT_TRUE(focusBackInField());
    EXPECT_EQ(count(QStringLiteral("sale_invoices")), 1);
}

TEST_F(PaymentSheetTest, PrintingWithNoPrinterSavesAndShowsThePrintServicesMessage) {
    openTill();
    scan(QStringLiteral("111"));
    PaymentSheet *sheet = pay();
    ASSERT_NE(sheet, nullptr);
    // Turns printing on for this sale although no printer was set up. The click toggles the
    // switch, so the next line makes sure that it ended up on.
    sheet->printSwitch()->click();
    ASSERT_TRUE(sheet->printOn());
    // Created before the sale is confirmed, so an attempt that ends quickly is still recorded.
    QSignalSpy ended(sheet, &PaymentSheet::printEnded);
    click(sheet->confirmButton());
    ASSERT_TRUE(pumpUntil([&] { return sheet->result().has_value(); }));
    // The count is looked at first because wait() reacts only to a signal sent after it starts;
    // one that came earlier would be missed until the time runs out.
    ASSERT_TRUE(ended.count() > 0 || ended.wait(60000));
    EXPECT_FALSE(ended.front().front().toBool());
    // The message appears on the till's page, not on the sheet, which goes on showing its success
    // view.
    Snackbar *snack = Snackbar::showingOn(screen);
    ASSERT_NE(snack, nullptr);
    EXPECT_EQ(snack->kind(), SnackKind::error);
    EXPECT_FALSE(snack->message().isEmpty());
    EXPECT_TRUE(sheet->successView()->isVisible());
    // The failed print does not undo the sale: the invoice is stored all the same.
    EXPECT_EQ(count(QStringLiteral("sale_invoices")), 1);
}

TEST_F(PaymentSheetTest, CardAndFurtherTendersNeverExceedTheInvoice) {
    openTill();
    scan(QStringLiteral("444"));  // 47.30
    PaymentSheet *sheet = pay();
    ASSERT_NE(sheet, nullptr);
    // The card tile takes what the cash leaves and follows it.
    keys(sheet, QStringLiteral("20"));
    click(sheet->cardTile());
    // The card takes the rest by itself: 47.30 - 20 = 27.30.
    EXPECT_EQ(sheet->entry().cardText(), "27.30");
    click(sheet->paidTile());
    click(sheet->key(QStringLiteral("C")));
    keys(sheet, QStringLiteral("7"));
    // The card follows the cash when it changes: with 7 in cash it becomes 47.30 - 7 = 40.30, and
    // 7.00 is left to be paid in cash.
    EXPECT_EQ(sheet->entry().cardText(), "40.30");
    EXPECT_EQ(shown(sheet->cashDueValue()), QStringLiteral("7.00 $"));

    // A further tender above what is left is refused in its sheet; within it, it is added and
    // the filled card gives way.
    click(sheet->addPaymentButton());
    AddPaymentSheet *add = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (add = shownTopLevel<AddPaymentSheet>()) != nullptr; }));
    EXPECT_EQ(add->method(), QStringLiteral("cheque"));
    EXPECT_EQ(add->amountField()->text(), QStringLiteral("7.00"));  // what the cash still owes
    add->amountField()->setText(QStringLiteral("50"));
    add->chequeNumberField()->setText(QStringLiteral("1001"));
    add->setDueDate(QDate(2027, 2, 1));
    click(add->addButton());
    EXPECT_TRUE(add->isVisible());
    // The limit is the full 47.30 and not the 7.00 still owed in cash, because the amount filled
    // in for the card can give way to the new tender.
    EXPECT_EQ(add->errorLabel()->text(), PaymentSheetStrings::current().amountAboveDue(QStringLiteral("47.30")));
    // This amount is within the limit but has three decimals where the currency has two, so a
    // different message must appear.
    add->amountField()->setText(QStringLiteral("30.005"));
    click(add->addButton());
    EXPECT_EQ(add->errorLabel()->text(), PaymentSheetStrings::current().tooManyDecimals(2));
    add->amountField()->setText(QStringLiteral("30"));
    click(add->addButton());
    ASSERT_TRUE(pumpUntil([&] { return sheet->extraRowCount() == 1; }));
    EXPECT_EQ(sheet->entry().cardText(), "");
    // The card was emptied, so the cash owes everything the cheque leaves: 47.30 - 30 = 17.30.
    EXPECT_EQ(shown(sheet->cashDueValue()), QStringLiteral("17.30 $"));

    // Card: a key above the cap (47.30 - 30) is ignored.
    click(sheet->cardTile());
    click(sheet->key(QStringLiteral("C")));
    keys(sheet, QStringLiteral("100"));
    // 1 and 10 fit under the 17.30 that is left. The last 0 would make 100, so that key is ignored
    // and 10 stays.
    EXPECT_EQ(sheet->entry().cardText(), "10");
    click(sheet->paidTile());
    click(sheet->exactChip());
    // The exact amount is what the other tenders leave: 47.30 - 30 - 10 = 7.30.
    EXPECT_EQ(sheet->entry().paid(), "7.30");
    click(sheet->confirmButton());
    ASSERT_TRUE(pumpUntil([&] { return sheet->result().has_value(); }));
    const std::vector<PosPayment> paid = sheet->result()->payments;
    ASSERT_EQ(paid.size(), 3u);
    EXPECT_EQ(paid[0].method, "cash");
    EXPECT_EQ(paid[1].method, "card");
    EXPECT_EQ(paid[2].method, "cheque");
    // Typed as 30, the amount is stored as text with the currency's two decimals.
    EXPECT_EQ(paid[2].amount, "30.00");
    ASSERT_TRUE(paid[2].cheque.has_value());
    EXPECT_EQ(paid[2].cheque->dueDate, "2027-02-01");
    // No change is given here, so the three tenders, 7.30 + 10 + 30, add up to exactly the
    // invoice.
    EXPECT_NEAR(PosPayment::total(paid), 47.30, 1e-9);
    EXPECT_TRUE(sheet->successTenders()->isVisible());
}

TEST_F(PaymentSheetTest, CustomerOnAccountAndPartialPayment) {
    openTill();
    scan(QStringLiteral("222"));  // rice 20
    // Omar: no credit limit, attached on the till's own controller.
    std::optional<PosCustomer> omar = valueOf(screen->sale().customerById(2));
    // The customer is set before the sheet opens, because the way the sheet starts depends on who
    // is buying.
    finish(screen->sale().setCustomer(omar));
    PaymentSheet *sheet = pay();
    ASSERT_NE(sheet, nullptr);
    // A cashier with the credit right starts on account: no tenders shown.
    EXPECT_FALSE(sheet->tenderPart()->isVisible());
    EXPECT_EQ(sheet->confirmButton()->text(), PaymentTexts::posSaveCredit());
    sheet->collectedSwitch()->click();  // the switch itself, wherever its indicator sits
    EXPECT_TRUE(sheet->tenderPart()->isVisible());
    keys(sheet, QStringLiteral("5"));
    // 5 of the 20 owed is typed, so the button changes from a sale on account to a partial
    // payment.
    EXPECT_EQ(sheet->confirmButton()->text(), PaymentTexts::posSavePartial());
    // The partial-payment question: declined first, nothing saved; then taken.
    auto question = [] {
        QDialog *ask = nullptr;
        // The outcome of the wait is not checked here. If the dialog never shows, null is returned
        // and the caller's own check fails.
        pumpUntil([&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() == QStringLiteral("paymentWarning") && w->isVisible()) ask = qobject_cast<QDialog *>(w);
            }
            return ask != nullptr;
        });
        return ask;
    };
    click(sheet->confirmButton());
    QDialog *ask = question();
    ASSERT_NE(ask, nullptr);
    EXPECT_TRUE(ask->findChildren<QLabel *>().size() >= 6);
    // This pointer turns null when the dialog is deleted. Waiting for that keeps the second call
    // of question() from finding the declined dialog again.
    QPointer<QDialog> declined = ask;
    ask->reject();
    ASSERT_TRUE(pumpUntil([&] { return declined.isNull(); }));
    // Declining must leave the sheet usable: idle, without a result and with nothing stored, so
    // the same button can be pressed again.
    EXPECT_FALSE(sheet->busy());
    EXPECT_FALSE(sheet->result());
    EXPECT_EQ(count(QStringLiteral("sale_invoices")), 0);
    click(sheet->confirmButton());
    ask = question();
    ASSERT_NE(ask, nullptr);
    ask->accept();
    ASSERT_TRUE(pumpUntil([&] { return sheet->result().has_value(); }));
    const SaleInvoice saved = row(sheet->result()->clientUuid);
    // The invoice is stored as partly paid, with 5 collected and 15 left on the customer's
    // account.
    EXPECT_EQ(saved.paymentStatus, std::optional<QString>(QStringLiteral("partial")));
}

TEST_F(PaymentSheetTest, StandaloneReceiptRefusesBadAmountsAndStoresOne) {
    Cashier withReceipt = cashier();
    // The receipt button in the top bar depends on this right, so it is granted before signing in
    // and opening the till.
    withReceipt.canReceipt = true;
    signIn(withReceipt);
    openTill();
    ASSERT_NE(screen->topBar()->receiptButton(), nullptr);
    ReceiptSheet *sheet = nullptr;
    auto openSheet = [&] {
        click(screen->topBar()->receiptButton());
        // The sheet is stored in the variable outside, so the test can go on using it. A fatal
        // check in here leaves only the lambda, not the test.
        ASSERT_TRUE(pumpUntil([&] { return (sheet = shownTopLevel<ReceiptSheet>()) != nullptr; }));
        ASSERT_TRUE(pumpUntil([&] { return sheet->amountField()->hasFocus(); }));
    };
    openSheet();
    struct Case {
        QString typed;
        QString error;
    };
    const Case bad[] = {
        {QStringLiteral("1.2.3"), SaleTexts::amountRequired()},
        {QStringLiteral("."), SaleTexts::amountRequired()},
        {QStringLiteral("0"), SaleTexts::amountRequired()},
        {QStringLiteral("12.345"), PaymentSheetStrings::current().tooManyDecimals(2)},
    };
    for (const Case &c : bad) {
        SCOPED_TRACE(c.typed.toStdString());
        sheet->amountField()->clear();
        // The second dot of "1.2.3" has to reach the field: if it were held back, the field would
        // hold 1.23, a good amount, and the sheet would save instead of refusing.
        QTest::keyClicks(sheet->amountField(), c.typed);
        QTest::keyClick(sheet->amountField(), Qt::Key_Return);
        EXPECT_EQ(sheet->errorLabel()->text(), c.error);
        EXPECT_TRUE(sheet->isVisible());
    }
    // Letters never reach the field; Arabic-Indic digits do and are read.
    QString letters = QStringLiteral("x1");
    // The validator takes both the text and the position by reference, so they have to be
    // variables and not literals.
    int at = 0;
    EXPECT_EQ(sheet->amountField()->validator()->validate(letters, at), QValidator::Invalid);
    // The two characters are the Arabic-Indic digits 1 and 2, so the amount read back from the
    // database below is 12.5.
    sheet->amountField()->setText(QStringLiteral("\u0661\u0662.5"));
    // Enter and the button at once: one receipt.
    QTest::keyClick(sheet->amountField(), Qt::Key_Return);
    // Called while the save started by Return is still under way; the counter shows that this
    // second call did not begin another one.
    sheet->save();
    EXPECT_EQ(sheet->savesStarted(), 1);
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<ReceiptSheet>() == nullptr; }));
    Snackbar *snack = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (snack = Snackbar::showingOn(screen)) != nullptr; }));
    EXPECT_EQ(snack->message(), ReceiptTexts::receiptSaved());
    EXPECT_EQ(onDb([](DbConnection &c) {
                  return std::get<double>(c.queryValue(QStringLiteral("SELECT amount FROM sale_receipts")));
              }),
              12.5);
    // Dismissed before saving: false, nothing stored, no message.
    openSheet();
    QTest::keyClick(sheet, Qt::Key_Escape);
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<ReceiptSheet>() == nullptr; }));
    // Still the one receipt from before: closing the sheet with Escape added nothing.
    EXPECT_EQ(count(QStringLiteral("sale_receipts")), 1);
    ASSERT_TRUE(pumpUntil([&] { return tenant->receipts.size() == 1; }));
}

TEST_F(PaymentSheetTest, TheRetailTillEndToEnd) {
    // The shift opens on the server first (the shift's own dialogs come from elsewhere).
    auto shiftTenant = std::make_shared<DeviceTenant>();
    // The shift routes use a separate tenant, so the cashier's token has to be made known to it
    // before the shift can be opened.
    shiftTenant->userTokens.insert(QStringLiteral("cashier-token-1"));
    installDeviceRoutes(api, shiftTenant);
    ShiftService shifts(v2, [] { return std::optional<std::int64_t>(3); });
    const auto opened = waitOutcome(shifts.open(100));
    ASSERT_TRUE(opened.ok()) << opened.failure();
    EXPECT_TRUE(opened.value->first.isOpen);
    // The upload endpoint answers documents again.
    installSyncRoutes(api, tenant);

    usePrinter(true);
    openTill();
    // Sale 1, cash: tea 10 and misc 47.30, 100 handed over.
    scan(QStringLiteral("111"));
    scan(QStringLiteral("444"));
    PaymentSheet *sheet = pay();
    ASSERT_NE(sheet, nullptr);
    keys(sheet, QStringLiteral("100"));
    EXPECT_EQ(shown(sheet->changeValue()), QStringLiteral("42.70 $"));
    click(sheet->confirmButton());
    ASSERT_TRUE(pumpUntil([&] { return sheet->result().has_value(); }));
    // A copy, because the sheet that holds the result is gone by the time the slip and the server
    // are checked.
    const PaymentResult cash = *sheet->result();
    ASSERT_TRUE(printer.waitForJobs(1));
    // The printing dialog has to be closed before the next click, which is meant for the sheet
    // behind it.
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<PrintingDialog>() == nullptr; }));
    click(sheet->newSaleButton());
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<PaymentSheet>() == nullptr; }));
    ASSERT_TRUE(focusBackInField());

    // Sale 2, card: rice 20, the card tile takes it all.
    scan(QStringLiteral("222"));
    sheet = pay();
    ASSERT_NE(sheet, nullptr);
    click(sheet->cardTile());
    // No digits are typed: the card takes the full 20 and nothing is left to pay in cash.
    EXPECT_EQ(shown(sheet->cashDueValue()), QStringLiteral("0.00 $"));
    click(sheet->confirmButton());
    ASSERT_TRUE(pumpUntil([&] { return sheet->result().has_value(); }));
    const PaymentResult card = *sheet->result();
    // The count includes the slip of the first sale, so 2 means that the second one has arrived.
    ASSERT_TRUE(printer.waitForJobs(2));
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<PrintingDialog>() == nullptr; }));
    click(sheet->newSaleButton());
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<PaymentSheet>() == nullptr; }));

    // Both receipts read back, QR included.
    const std::vector<std::pair<QString, std::string>> expected = {{cash.number, "57.30"}, {card.number, "20.00"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Jobs are kept in the order they were printed, so the first belongs to the cash sale and
        // the second to the card sale.
        const QByteArray job = printer.jobs()[static_cast<int>(i)];
        const EscPosView view = viewEscPos(std::vector<std::uint8_t>(job.begin(), job.end()));
        EXPECT_TRUE(view.error.isEmpty()) << view.error.toStdString();
        // One cut per job: each slip was printed once and as a job of its own.
        EXPECT_EQ(view.cuts, 1);
        EXPECT_EQ(readQrCode(view.image), expected[i].first.toStdString() + "|" + expected[i].second);
    }

    // The server holds both invoices with their tenders, each once; the shift stays open.
    ASSERT_TRUE(pumpUntil([&] {
        // Waits for both sides, since the server can hold a document before the till has marked
        // its own row as sent.
        return tenant->documents.size() == 2 && row(cash.clientUuid).status == QStringLiteral("sent") &&
               row(card.clientUuid).status == QStringLiteral("sent");
    }));
    EXPECT_TRUE(tenant->duplicates().empty());
    for (const auto &[uuid, method, amount] :
         {std::tuple{cash.clientUuid, "cash", 57.3}, std::tuple{card.clientUuid, "card", 20.0}}) {
        SCOPED_TRACE(method);
        // Documents are stored under the id the till gave them, so the server's copy can be
        // matched with the sale without knowing the server's own numbering.
        const auto held = tenant->documents.find(uuid);
        ASSERT_NE(held, tenant->documents.end());
        EXPECT_EQ(held->second.kind, QStringLiteral("invoice"));
        const Json &payments = jsonField(held->second.body, "payments");
        ASSERT_TRUE(payments.is_array());
        ASSERT_EQ(payments.size(), 1u);
        EXPECT_EQ(asString(jsonField(payments[0], "method")), method);
        // The cash payment is sent as 57.30, what the sale cost, although 100 was handed over and
        // 42.70 given back.
        EXPECT_NEAR(asDouble(jsonField(payments[0], "amount")), amount, 1e-9);
    }
    // Uploading the sales must not print anything again: there are still just the two slips.
    EXPECT_EQ(printer.jobs().size(), 2);
    ASSERT_EQ(shiftTenant->sessions.size(), 1u);
    EXPECT_EQ(asString(jsonField(shiftTenant->sessions[0], "status")), "open");
}

TEST_F(PaymentSheetTest, ASavedReturnPrintsByItselfOnlyWhenTheDevicePrintsAutomatically) {
    for (const bool autoPrint : {false, true}) {
        SCOPED_TRACE(autoPrint ? "automatic print" : "no automatic print");
        // Jobs from the round before would otherwise be counted in this one.
        printer.clearJobs();
        usePrinter(autoPrint);
        openTill(QSize(1280, 800), SaleMode::returns);
        scan(QStringLiteral("111"));
        QTest::mouseClick(screen->orderActions()->primaryButton(), Qt::LeftButton);
        // A return is saved straight from the button with no payment sheet in between; the emptied
        // cart shows that it went through.
        ASSERT_TRUE(pumpUntil([&] { return screen->sale().isEmpty(); }));
        if (autoPrint) {
            ASSERT_TRUE(printer.waitForJobs(1));
            const QByteArray job = printer.jobs().front();
            const EscPosView view = viewEscPos(std::vector<std::uint8_t>(job.begin(), job.end()));
            const std::optional<std::string> qr = readQrCode(view.image);
            ASSERT_TRUE(qr.has_value());
            // The number of the return is not at hand here, so only the end of the code is
            // compared: the 10.00 of the tea.
            EXPECT_TRUE(QString::fromStdString(*qr).endsWith(QStringLiteral("|10.00")));
        }
        // The upload of the return has ended: a print it would have started has reached the printer.
        ASSERT_TRUE(pumpUntil([&] { return !push->busy() && shownTopLevel<PrintingDialog>() == nullptr; }));
        EXPECT_EQ(printer.jobs().size(), autoPrint ? 1 : 0);
        EXPECT_TRUE(pumpUntil([&] { return !screen->busy(); }));
        // The next round opens a new page over this pointer, so the old one is deleted here, and
        // the pointer is cleared so that nothing uses the deleted page.
        delete screen;
        screen = nullptr;
    }
}

// Goes through two languages, two themes and four window sizes, 16 rounds in all. In each, the
// form of the sheet is checked; two of the sizes also get pictures and a check that all texts can
// be read.
TEST_F(PaymentSheetTest, PicturesOfTheSheetsInBothLanguagesAndThemesAndEveryTextReads) {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/payment");
    QDir().mkpath(folder);
    Cashier withReceipt = cashier();
    withReceipt.canReceipt = true;
    signIn(withReceipt);
    const PictureLanguage keep;
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            PictureLanguage::use(language, dark);
            const QString theme = PictureLanguage::themeName(dark);
            // The sizes show that width alone does not decide the form: 720 x 500 is wide while
            // 900 x 1000 is narrow.
            for (const auto &[form, size] : {std::pair{"wide", QSize(1280, 800)}, std::pair{"narrow", QSize(700, 900)},
                                             std::pair{"narrow", QSize(900, 1000)}, std::pair{"wide", QSize(720, 500)}}) {
                SCOPED_TRACE(language.code().toStdString() + " " + theme.toStdString() + " " + form);
                // One size per form is pictured. The file names contain the form but not the size,
                // so a second size would overwrite the first one's pictures.
                const bool pictured = size == QSize(1280, 800) || size == QSize(700, 900);
                openTill(size);
                scan(QStringLiteral("111"));
                scan(QStringLiteral("555"));
                scan(QStringLiteral("444"));
                PaymentSheet *sheet = pay();
                ASSERT_NE(sheet, nullptr);
                EXPECT_EQ(sheet->wide(), QString::fromLatin1(form) == QLatin1String("wide"));
                if (pictured) {
                    // The further tender with an amount above what is left, refused.
                    click(sheet->addPaymentButton());
                    AddPaymentSheet *add = nullptr;
                    ASSERT_TRUE(pumpUntil([&] { return (add = shownTopLevel<AddPaymentSheet>()) != nullptr; }));
                    add->amountField()->setText(QStringLiteral("9999"));
                    // The cheque number is filled in so that the amount is the reason for the
                    // refusal.
                    add->chequeNumberField()->setText(QStringLiteral("1001"));
                    click(add->addButton());
                    settleDialogs();
                    EXPECT_TRUE(add->errorLabel()->isVisible());
                    EXPECT_THAT(unreadableTexts(add), ::testing::IsEmpty());
                    EXPECT_TRUE(add->grab().save(
                        QStringLiteral("%1/tender-%2-%3-%4.png").arg(folder, language.code(), QLatin1String(form), theme)));
                    // The refused tender is dropped here, so the payment below is made in cash
                    // alone.
                    click(add->cancelButton());
                    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<AddPaymentSheet>() == nullptr; }));
                }
                // The three products come to 10 + 40 + 47.30 = 97.30, so 100 covers the sale and
                // Return can confirm it further down.
                keys(sheet, QStringLiteral("100"));
                settleDialogs();
                if (pictured) {
                    EXPECT_THAT(unreadableTexts(sheet), ::testing::IsEmpty());
                    EXPECT_TRUE(sheet->grab().save(
                        QStringLiteral("%1/payment-%2-%3-%4.png").arg(folder, language.code(), QLatin1String(form), theme)));
                    // The sale saved: the change and the way on.
                    QTest::keyClick(sheet, Qt::Key_Return);
                    ASSERT_TRUE(pumpUntil([&] { return sheet->result().has_value(); }));
                    settleDialogs();
                    EXPECT_THAT(unreadableTexts(sheet), ::testing::IsEmpty());
                    EXPECT_TRUE(sheet->grab().save(
                        QStringLiteral("%1/payment-done-%2-%3-%4.png").arg(folder, language.code(), QLatin1String(form), theme)));
                }
                // Closes the sheet in both situations: after a saved sale at the pictured sizes,
                // and with the sale still open at the others.
                sheet->done(QDialog::Rejected);
                settleDialogs();
                // The page must be idle before the receipt sheet is opened on it or the page
                // itself is deleted.
                EXPECT_TRUE(pumpUntil([&] { return !screen->busy(); }));
                if (pictured) {
                    // The standalone receipt with an amount it refuses.
                    click(screen->topBar()->receiptButton());
                    ReceiptSheet *receipt = nullptr;
                    ASSERT_TRUE(pumpUntil([&] { return (receipt = shownTopLevel<ReceiptSheet>()) != nullptr; }));
                    // An amount of 0 is refused, so the sheet stays open and the picture includes
                    // its error message.
                    QTest::keyClicks(receipt->amountField(), QStringLiteral("0"));
                    QTest::keyClick(receipt->amountField(), Qt::Key_Return);
                    settleDialogs();
                    EXPECT_THAT(unreadableTexts(receipt), ::testing::IsEmpty());
                    EXPECT_TRUE(receipt->grab().save(
                        QStringLiteral("%1/receipt-%2-%3-%4.png").arg(folder, language.code(), QLatin1String(form), theme)));
                    receipt->reject();
                    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<ReceiptSheet>() == nullptr; }));
                }
                // Each size starts with a new page, so a cart left unsaved in this round does not
                // carry over into the next.
                delete screen;
                screen = nullptr;
            }
        }
    }
}

}  // namespace

}  // namespace kelu

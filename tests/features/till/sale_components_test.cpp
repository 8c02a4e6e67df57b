// The parts of the till read without pixels: the amount text and tile colours, the grid's
// columns, the line dialogs' checks, the top bar's badge and names, the customer picker's
// prefill and errors, and, against the database and the stand-in, the pending-sync sheet, the
// top bar's indicators, the customer bar and a walk-in sale on account.
#include "sale_page_fixture.h"

#include "core/l10n/customer_texts.h"
#include "core/l10n/sale_texts.h"
#include "core/l10n/sync_texts.h"
#include "data/network/api_exception.h"
#include "features/till/category_color.h"
#include "features/till/customer_bar.h"
#include "presentation/kit/customer_picker.h"
#include "features/till/line_dialogs.h"
#include "features/till/order_action_bar.h"
#include "features/till/order_lines_view.h"
#include "features/till/pending_sync_sheet.h"
#include "features/till/pos_top_bar.h"
#include "features/till/sale_items_grid.h"
#include "presentation/kit/currency_amount.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace kelu {

namespace {

// The symbol follows the figure after a space, and an empty symbol leaves no trailing space. An
// amount such as -0.004, which rounds to nothing, must come out as 0.00 without a minus sign, and
// thousands are not grouped.
TEST(SaleMoney, AmountsAndDiscountFigures) {
    struct Case {
        QString symbol;
        double amount;
        const char *text;
    };
    for (const Case &c : std::vector<Case>{{QStringLiteral("₪"), 12.5, "12.50 ₪"},
                                           {QString(), 12.5, "12.50"},
                                           {QString(), 0, "0.00"},
                                           {QString(), -0.004, "0.00"},
                                           {QStringLiteral("$"), 1234.567, "1234.57 $"}}) {
        // The expected texts hold a shekel sign encoded as UTF-8, so they are read with fromUtf8;
        // reading them as Latin-1 would break that case.
        EXPECT_EQ(money(c.symbol, c.amount), QString::fromUtf8(c.text)) << c.amount;
    }
    // trimNum keeps at most two decimals here and drops trailing zeros: 12.50 becomes 12.5, 10.0
    // becomes 10, and 2.345 is rounded to 2.35.
    EXPECT_EQ(trimNum(10.0), QStringLiteral("10"));
    EXPECT_EQ(trimNum(12.50), QStringLiteral("12.5"));
    EXPECT_EQ(trimNum(2.345), QStringLiteral("2.35"));
}

// The sign of the group is dropped before the colour is chosen: 9 and -9 both land on remainder 1,
// whereas a plain C++ remainder of -9 by 8 would be -1, no valid index. No group shares the colour
// of remainder 0, as group 8 does.
TEST(CategoryColor, GroupsModuloEightAndNoGroup) {
    EXPECT_EQ(categoryColor(9), QColor(0x16, 0xA3, 0x4A));
    EXPECT_EQ(categoryColor(-9), QColor(0x16, 0xA3, 0x4A));
    EXPECT_EQ(categoryColor(std::nullopt), QColor(0x25, 0x63, 0xEB));
    EXPECT_EQ(categoryColor(8), QColor(0x25, 0x63, 0xEB));
    EXPECT_EQ(categoryColor(7), QColor(0x4F, 0x46, 0xE5));
}

TEST(SaleItemsGrid, ColumnsFixedOrByTheLargestTile) {
    // Without a largest tile width the given count is taken as it is, whatever the width.
    EXPECT_EQ(SaleItemsGrid::columnsFor(600, 3, std::nullopt), 3);
    // Tiles at most 165 wide with 10 between: 4 fit 700 (167.5 each would be too wide for 4? no: 5).
    EXPECT_EQ(SaleItemsGrid::columnsFor(700, 3, 165), 5);
    // A width of exactly one largest tile stays at one column. One pixel more makes that tile too
    // wide, so 166 gives two columns of (166 - 10) / 2 = 78.
    EXPECT_EQ(SaleItemsGrid::columnsFor(165, 3, 165), 1);
    EXPECT_EQ(SaleItemsGrid::columnsFor(166, 3, 165), 2);
    // A width no larger than the gap between tiles still gives one column, so a caller dividing by
    // the count does not meet zero.
    EXPECT_EQ(SaleItemsGrid::columnsFor(10, 3, 165), 1);
}

// Both checks answer with either the parsed number or the message to show. Empty text, a lone dot
// and zero share one message, while a price under the minimum has its own.
TEST(LineDialogs, PriceAndQuantityChecks) {
    struct Case {
        const char *text;
        std::optional<double> min;
        // A double here means the text is accepted with that value; a QString is the expected
        // error. Comparing the variants checks which of the two is held as well as its content.
        std::variant<double, QString> expected;
    };
    const std::vector<Case> prices = {
        {"0", std::nullopt, SaleTexts::amountRequired()},  {"", std::nullopt, SaleTexts::amountRequired()},
        {".", std::nullopt, SaleTexts::amountRequired()},  {"9.99", 10.0, SaleTexts::priceBelowMin()},
        {"12.345", 10.0, 12.345},                          {" 15 ", std::nullopt, 15.0},
    };
    // Accepted prices are not rounded, so 12.345 stays 12.345, and spaces around the number are
    // ignored.
    for (const Case &c : prices) EXPECT_EQ(checkPrice(QString::fromLatin1(c.text), c.min), c.expected) << c.text;
    EXPECT_EQ(checkQty(QStringLiteral("0")), LineCheck<double>(SaleTexts::qtyRequired()));
    EXPECT_EQ(checkQty(QStringLiteral("1.25")), LineCheck<double>(1.25));
    EXPECT_EQ(qtyFieldText(3), QStringLiteral("3"));
    EXPECT_EQ(qtyFieldText(1.25), QStringLiteral("1.25"));
}

// The limit is a percentage, and a discount typed as a value is held to the same share of the
// gross: 10% of 50 is 5, so 5 passes and 5.01 does not. A small tolerance lets 10.0005 through but
// refuses 10.01. Empty text is a valid answer meaning no discount, unlike text that is not a
// number.
TEST(LineDialogs, LineDiscountChecksWithALimitOfTenPercent) {
    LineDiscountInput input;
    input.gross = 50;
    input.limit = 10;
    struct Case {
        const char *text;
        bool valueMode;
        std::variant<LineDiscountResult, QString> expected;
    };
    const QString over = SaleTexts::lineDiscountOverLimit();
    const std::vector<Case> cases = {
        {"10", false, LineDiscountResult{10, 0}},   {"10.0005", false, LineDiscountResult{10.0005, 0}},
        {"10.01", false, over},                      {"5", true, LineDiscountResult{0, 5}},
        {"5.01", true, over},                        {"60", true, over},
        {"", false, LineDiscountResult{}},           {"abc", false, SaleTexts::amountRequired()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(checkLineDiscount(QString::fromLatin1(c.text), c.valueMode, input), c.expected) << c.text;
    }
    // The gross alone changes; the limit of 10 stays. With a gross of 0 the check must refuse the
    // value without relying on a share of the gross.
    LineDiscountInput noGross = input;
    noGross.gross = 0;
    // Nothing to take a value from: the value itself is above the gross.
    EXPECT_EQ(checkLineDiscount(QStringLiteral("1"), true, noGross), LineCheck<LineDiscountResult>(over));
}

// In a QDialog, Enter can also press a default or auto-default push button, and the mode switches
// are push buttons. The test makes sure that Enter submits the typed figure without switching the
// mode, and that a refused figure leaves the dialog open.
TEST(LineDialogs, EnterInTheLineDiscountDialogSubmitsOnlyTheField) {
    LineDiscountInput input;
    input.symbol = QStringLiteral("$");
    input.gross = 50;
    input.limit = 10;
    std::optional<LineDiscountResult> answer;
    bool ended = false;
    // The coroutine reaches its captures through the closure, so the lambda is a named local that
    // outlives the wait; calling a temporary lambda would leave dangling references after the
    // first suspension.
    auto run = [&]() -> QCoro::Task<void> {
        answer = co_await showLineDiscountDialog(nullptr, input);
        ended = true;
    };
    QCoro::Task<void> running = run();
    QDialog *dialog = nullptr;
    // The dialog is shown from a coroutine without a parent, so it is looked up among the
    // top-level widgets by object name, and taken once it is visible.
    ASSERT_TRUE(pumpUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("lineDiscountDialog") && w->isVisible()) dialog = static_cast<QDialog *>(w);
        }
        return dialog != nullptr;
    }));
    // These object names tie the test to the dialog: findChild gives null for a name that no
    // longer exists, and the pointers are used below.
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("lineDialogField"));
    auto *percent = dialog->findChild<QPushButton *>(QStringLiteral("percentMode"));
    auto *error = dialog->findChild<QLabel *>(QStringLiteral("error"));
    // Above the limit: the error shows, the dialog and its mode stay as they were.
    QTest::keyClicks(field, QStringLiteral("50"));
    QTest::keyClick(field, Qt::Key_Return);
    // Events are run before the checks so that a queued close or mode change would already have
    // shown itself.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(percent->isChecked());
    EXPECT_EQ(field->text(), QStringLiteral("50"));
    EXPECT_TRUE(error->isVisibleTo(dialog));
    EXPECT_EQ(error->text(), SaleTexts::lineDiscountOverLimit());
    EXPECT_FALSE(ended);
    // Within it: closed once, with that percent.
    field->selectAll();
    // The selected 50 is replaced by the typed 5; without the selection the field would hold both
    // figures.
    QTest::keyClicks(field, QStringLiteral("5"));
    QTest::keyClick(field, Qt::Key_Return);
    // The end of the dialog is awaited apart from its answer, so a dialog closed without an answer
    // fails at the next check instead of timing out here.
    ASSERT_TRUE(pumpUntil([&] { return ended; }));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->percent, 5);
    EXPECT_EQ(answer->value, 0);
}

// Counts are capped above 99. The avatar takes the first grapheme of the trimmed name, with its
// case kept, or a question mark for a blank name. The flag given to subtitle drops the cashier's
// name, and two empty names leave no separator behind.
TEST(PosTopBar, BadgeAvatarAndSubtitle) {
    EXPECT_EQ(PosTopBar::badgeText(7), QStringLiteral("7"));
    EXPECT_EQ(PosTopBar::badgeText(99), QStringLiteral("99"));
    EXPECT_EQ(PosTopBar::badgeText(100), QStringLiteral("99+"));
    EXPECT_EQ(PosTopBar::avatarLetter(QStringLiteral("  lina ")), QStringLiteral("l"));
    EXPECT_EQ(PosTopBar::avatarLetter(QStringLiteral("   ")), QStringLiteral("?"));
    EXPECT_EQ(PosTopBar::avatarLetter(QStringLiteral("e\u0301va")), QStringLiteral("e\u0301"));  // one grapheme
    EXPECT_EQ(PosTopBar::subtitle(QStringLiteral("Shop"), QStringLiteral("Lina"), false), QStringLiteral("Shop · Lina"));
    EXPECT_EQ(PosTopBar::subtitle(QStringLiteral("Shop"), QStringLiteral("Lina"), true), QStringLiteral("Shop"));
    EXPECT_EQ(PosTopBar::subtitle(QString(), QString(), false), QString());
}

// A query counts as a mobile number when it is made of digits with spaces, dashes or a leading
// plus, and is long enough: 12345 is too short, 123456 is enough.
TEST(CustomerPicker, PrefillAndCreationErrors) {
    struct Case {
        const char *query;
        bool mobile;
    };
    for (const Case &c : std::vector<Case>{{"050 123 4567", true}, {"+972-50-1234", true}, {"Dana", false}, {"12345", false}, {"123456", true}}) {
        EXPECT_EQ(queryIsMobile(QString::fromLatin1(c.query)), c.mobile) << c.query;
    }
    // The generic parameter keeps the concrete exception type, which make_exception_ptr stores and
    // the function under test has to tell apart.
    auto error = [](auto e) { return newCustomerError(std::make_exception_ptr(e)); };
    // A refusal is recognised by status 403 or by its error code even under another status. An API
    // error without a status and an error of another kind both ask for a connection, while a plain
    // 422 shows the server's own message.
    EXPECT_EQ(error(ApiException(QStringLiteral("no"), 403)), CustomerTexts::posCustomerForbidden());
    EXPECT_EQ(error(ApiException(QStringLiteral("no"), 422, std::nullopt, QStringLiteral("ERR_FORBIDDEN"))), CustomerTexts::posCustomerForbidden());
    EXPECT_EQ(error(ApiException(QStringLiteral("timed out"))), CustomerTexts::posCustomerNeedsOnline());
    EXPECT_EQ(error(ApiException(QStringLiteral("Mobile taken"), 422)), QStringLiteral("Mobile taken"));
    EXPECT_EQ(error(std::runtime_error("disk")), CustomerTexts::posCustomerNeedsOnline());
}

class SaleParts : public SaleScreenFixture {};

TEST_F(SaleParts, ThePendingSyncSheetListsWhatWaitsAndEmptiesAfterASync) {
    save(invoice(QStringLiteral("inv-a"), 0, 12.5));
    SaleInvoicesCompanion unnumbered = invoice(QStringLiteral("inv-b"), 1, 30, 0, QStringLiteral("return"));
    unnumbered.manualNumber = QString();
    save(unnumbered);
    // Rejected by the server earlier, without a reason.
    exec(QStringLiteral("UPDATE sale_invoices SET status = 'error', last_error = '' WHERE client_uuid = 'inv-b';"));
    SaleReceiptsCompanion receipt;
    receipt.clientUuid = QStringLiteral("rcpt-1");
    receipt.createdAt = QDateTime(QDate(2026, 3, 5), QTime(9, 7));
    receipt.manualNumber = QStringLiteral("R-1");
    receipt.amount = 20;
    // The repository and the receipt are passed as parameters, which the coroutine frame keeps,
    // rather than captured by a temporary lambda.
    finish([](std::shared_ptr<SaleRepository> s, SaleReceiptsCompanion r) -> QCoro::Task<void> {
        co_await s->saveReceipt(std::move(r));
    }(sales, receipt));

    auto *sheet = new PendingSyncSheet(nullptr, *controller, sales);
    sheet->show();
    ASSERT_TRUE(pumpUntil([&] { return !sheet->loading(); }));
    const auto &entries = sheet->entries();
    // Invoices come before receipts in the list, and the checks by index below rely on that order.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].title, SyncTexts::docInvoice() + QStringLiteral(" S3F2A-0001"));
    EXPECT_EQ(entries[0].amount, QStringLiteral("12.50"));
    EXPECT_FALSE(entries[0].failed);
    // With an empty manual number the title is the kind of document alone, with no trailing space.
    EXPECT_EQ(entries[1].title, SyncTexts::docReturn());
    EXPECT_TRUE(entries[1].failed);
    EXPECT_EQ(entries[2].title, SyncTexts::docReceipt() + QStringLiteral(" R-1"));
    EXPECT_EQ(entries[2].time, QStringLiteral("2026/03/05 09:07"));
    EXPECT_EQ(sheet->cards().size(), 3);
    // A failed document with no reason shows no reason box.
    EXPECT_EQ(sheet->cards()[1]->findChild<QLabel *>(QStringLiteral("pendingError")), nullptr);
    EXPECT_TRUE(sheet->badge()->isVisible());
    EXPECT_TRUE(sheet->badge()->text().contains(QStringLiteral("3")));
    ASSERT_TRUE(sheet->syncButton()->isEnabled());

    // The spy is attached before the click, so it counts the reload that follows the sync and not
    // the first load awaited above.
    QSignalSpy loaded(sheet, &PendingSyncSheet::loaded);
    QTest::mouseClick(sheet->syncButton(), Qt::LeftButton);
    // The sheet is already syncing when the click returns, with the button disabled, so a second
    // click cannot start another sync meanwhile.
    EXPECT_TRUE(sheet->syncing());
    EXPECT_FALSE(sheet->syncButton()->isEnabled());
    // The reload is signalled once the sync is over, so the entries read after this wait are the
    // new ones. The rejected return has to be gone too, which means that a failed document is sent
    // again.
    ASSERT_TRUE(loaded.wait(60000));
    EXPECT_FALSE(sheet->syncing());
    EXPECT_EQ(loaded.count(), 1);
    // Everything reached the server: nothing is left to list.
    EXPECT_TRUE(sheet->entries().empty());
    EXPECT_FALSE(sheet->badge()->isVisible());
    EXPECT_FALSE(sheet->syncButton()->isEnabled());
    EXPECT_NE(sheet->findChild<QLabel *>(QStringLiteral("pendingNone")), nullptr);
    delete sheet;
}

// A right reaches the bar as a callback that is set or left empty, and an empty one means that the
// button is not created at all. The settings button does not depend on the rights.
TEST_F(SaleParts, TheTopBarFollowsUnsentDocumentsHeldCartsAndRights) {
    struct Case {
        const char *name;
        bool receipt;
        bool returns;
        bool hub;
        bool compact;
    };
    for (const Case &c : std::vector<Case>{{"all rights, hub", true, true, true, false}, {"no rights, till only", false, false, false, true}}) {
        SCOPED_TRACE(c.name);
        PosTopBarActions actions;
        if (c.receipt) actions.receipt = [] {};
        if (c.returns) actions.returns = [] {};
        if (c.hub) actions.leaveToHub = [] {};
        PosTopBar bar(*controller, QStringLiteral("Lina"), QStringLiteral("Shop"), c.compact, actions);
        EXPECT_EQ(bar.receiptButton() != nullptr, c.receipt);
        EXPECT_EQ(bar.returnButton() != nullptr, c.returns);
        EXPECT_NE(bar.settingsButton(), nullptr);
        // The menu: its header, and "Home" only with a way back to the hub.
        const auto menuActions = bar.userMenu()->actions();
        // The way back to the hub adds two entries to the single one that is there without it.
        EXPECT_EQ(menuActions.size(), c.hub ? 3 : 1);
        EXPECT_EQ(bar.height(), c.compact ? 56 : 60);
    }
    PosTopBar bar(*controller, QStringLiteral("Lina"), QStringLiteral("Shop"), false, {});
    bar.show();
    EXPECT_EQ(bar.syncCountText(), QString());
    EXPECT_FALSE(bar.heldButton()->isVisible());
    // A sale waiting for upload and a held cart show at once.
    tenant->unanswered = [](const QString &) { return true; };
    add(QStringLiteral("tea"));
    EXPECT_TRUE(valueOf(controller->hold()).ok());
    // The held badge follows the controller at once, without a rebuild from here; the unsent count
    // below needs the event loop.
    EXPECT_TRUE(bar.heldButton()->isVisible());
    EXPECT_EQ(bar.heldButton()->findChild<QLabel *>(QStringLiteral("countBadge"))->text(), QStringLiteral("1"));
    // Requests go unanswered from here on, so the saved invoice stays unsent and the count can
    // settle at 1.
    save(invoice(QStringLiteral("inv-x"), 0));
    ASSERT_TRUE(pumpUntil([&] { return controller->unsentCount() == 1; }));
    EXPECT_EQ(bar.syncCountText(), QStringLiteral("1"));
    EXPECT_EQ(bar.syncColour(), QColor(0xE8, 0xA3, 0x3D));
}

TEST_F(SaleParts, TheCustomerBarPicksAndRemovesACustomer) {
    CustomerBar bar(*controller);
    bar.show();
    EXPECT_EQ(CustomerBar::textFor(*controller), CustomerTexts::posCashCustomer());
    add(QStringLiteral("tea"));  // 10; 9 on Dana's price list 7

    QTest::mouseClick(&bar, Qt::LeftButton);
    CustomerPickerDialog *picker = nullptr;
    // The predicate runs again on each turn of the loop, and the null check comes first because no
    // picker is shown until the click has been handled.
    ASSERT_TRUE(pumpUntil([&] { return (picker = shownTopLevel<CustomerPickerDialog>()) && !picker->loading(); }));
    EXPECT_EQ(picker->removeButton(), nullptr);  // nobody attached yet
    ASSERT_EQ(picker->results().size(), 2u);
    // Dana's place in the results is not assumed; her index is the distance from the start, which
    // is what pick expects.
    const auto dana = std::find_if(picker->results().begin(), picker->results().end(),
                                   [](const PosCustomer &c) { return c.customerName == "Dana"; });
    ASSERT_NE(dana, picker->results().end());
    picker->pick(static_cast<int>(dana - picker->results().begin()));
    // The new price arrives with the event loop, so the customer and the change from 10 to 9 are
    // awaited together.
    ASSERT_TRUE(pumpUntil([&] { return controller->customer().has_value() && controller->lines().front().price == 9; }));
    bar.rebuild();
    EXPECT_EQ(CustomerBar::textFor(*controller), QStringLiteral("Dana  •  ") + CustomerTexts::posBalance() + QStringLiteral(" 900.00"));

    // Removing her reprices the cart.
    QTest::mouseClick(&bar, Qt::LeftButton);
    // The pointer is assigned anew here, since the old value belongs to the first dialog. The
    // picker now offers removal because a customer is attached.
    ASSERT_TRUE(pumpUntil([&] { return (picker = shownTopLevel<CustomerPickerDialog>()) && !picker->loading(); }));
    ASSERT_NE(picker->removeButton(), nullptr);
    QTest::mouseClick(picker->removeButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !controller->customer() && controller->lines().front().price == 10; }));
}

TEST_F(SaleParts, AWalkInWhoLeavesPartOfTheSaleOnCreditIsRefusedAndTheCartStays) {
    // The outer optional tells that the payment hook has run, and the inner one is the result of
    // the sale, empty when it was refused. Both levels are needed to tell a refusal from a hook
    // not yet finished.
    std::optional<std::optional<PaymentResult>> answer;
    SaleScreenHooks hooks;
    // The hook takes the place of the payment step and writes to a local by reference, so the test
    // has to wait for the answer before it returns.
    hooks.pay = [&answer](QWidget *, SaleController &sale) -> QCoro::Task<std::optional<PaymentResult>> {
        // No customer attached, 5 in cash for 10: the rest would be credit to nobody.
        PayRequest shortCash;
        shortCash.amountPaid = 5;
        std::optional<PaymentResult> result = co_await sale.payAndSave(std::move(shortCash));
        answer = result;
        co_return result;
    };
    open(hooks);
    scan(QStringLiteral("111"));
    QTest::mouseClick(screen->orderActions()->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->has_value());
    // A refusal must leave no trace: the cart keeps its tea, no invoice is stored, and the primary
    // button can be pressed again.
    EXPECT_EQ(cart(), (std::vector<std::pair<std::string, double>>{{"tea", 1}}));
    EXPECT_TRUE(valueOf(sales->pendingInvoices()).empty());
    EXPECT_TRUE(screen->orderActions()->primaryButton()->isEnabled());
}

}  // namespace

namespace {

class OrderParts : public SaleScreenFixture {};

TEST_F(OrderParts, LinesShowTheirDiscountAndTheStepperAndButtonsFollowTheCart) {
    add(QStringLiteral("tea"), std::nullopt, 2);  // 2 × 10
    ASSERT_TRUE(controller->setLineDiscount(0, 10, 0));
    add(QStringLiteral("misc"));
    OrderLineActions lineActions;
    std::vector<int> edited;
    lineActions.remove = [this](int i) { controller->removeAt(i); };
    lineActions.editPrice = [&edited](int i) { edited.push_back(i); };
    OrderLinesView view(*controller, lineActions);
    OrderActions actions;
    actions.icon = QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
    OrderActionBar bar(*controller, actions);
    // This connection is what keeps the list and the bar in step with the cart, so the checks
    // below do not rebuild after each change. With the view as context object, the connection ends
    // when the view is destroyed.
    QObject::connect(controller.get(), &ObservableSignals::changed, &view, [&] {
        view.rebuild();
        bar.rebuild();
    });
    view.resize(520, 400);
    view.show();
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_EQ(view.rowCount(), 2);
    // Strips the Unicode marks that open and close a left-to-right embedding, so that the texts
    // compare equal to plain amounts.
    auto text = [&view](int row, OrderLinePart part) {
        return view.partText(row, part).remove(QChar(0x202A)).remove(QChar(0x202C));
    };
    const QString symbol = controller->currencySymbol();
    // Two teas at 10 make 20; the 10% discount takes 2, shown on its own with a true minus sign
    // (U+2212), and leaves 18.
    EXPECT_EQ(text(0, OrderLinePart::amount), money(symbol, 18));
    EXPECT_EQ(text(0, OrderLinePart::discountText), QStringLiteral("\u2212 ") + money(symbol, 2) + QStringLiteral("  (10%)"));
    EXPECT_EQ(text(1, OrderLinePart::discountText), QString());
    // The amount opens the price edit for a cashier who may edit prices.
    EXPECT_TRUE(view.amountIsLink(1));
    touchLine(&view, 1, OrderLinePart::amount);
    EXPECT_EQ(edited, (std::vector<int>{1}));

    EXPECT_TRUE(bar.primaryButton()->isEnabled());
    EXPECT_TRUE(bar.holdButton()->isEnabled());
    EXPECT_FALSE(bar.primaryButton()->icon().isNull());
    // While a save runs the primary button gives its icon's place to the spinner, and takes it
    // back when the save ended; changes of the cart meanwhile leave it so.
    {
        // The save starts as soon as it is called and the task is held unfinished, so the busy
        // state can be checked before valueOf runs it to its end.
        auto saving = controller->payAndSave(PayRequest{});
        ASSERT_TRUE(controller->busy());
        EXPECT_TRUE(bar.primaryButton()->icon().isNull());
        EXPECT_FALSE(bar.primaryButton()->isEnabled());
        // A rebuild during the save must not bring the icon back, as it would then stand together
        // with the spinner.
        bar.rebuild();
        EXPECT_TRUE(bar.primaryButton()->icon().isNull());
        ASSERT_TRUE(valueOf(std::move(saving)).has_value());
        EXPECT_FALSE(controller->busy());
        EXPECT_FALSE(bar.primaryButton()->icon().isNull());
        // A finished save empties the cart, so the same two lines are added again for the steps
        // below.
        add(QStringLiteral("tea"), std::nullopt, 2);
        ASSERT_TRUE(controller->setLineDiscount(0, 10, 0));
        add(QStringLiteral("misc"));
        ASSERT_EQ(view.rowCount(), 2);
    }
    // Minus on a line of 1 removes it.
    touchLine(&view, 1, OrderLinePart::minus);
    ASSERT_EQ(controller->lines().size(), 1u);
    ASSERT_EQ(view.rowCount(), 1);
    touchLine(&view, 0, OrderLinePart::plus);
    EXPECT_EQ(controller->lines().front().qty, 3);
    EXPECT_EQ(text(0, OrderLinePart::qty), QStringLiteral("3"));
    // The parts stand apart, in the row, whatever the direction.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        view.list()->setLayoutDirection(direction);
        QRect seen;
        // The parts are visited in the order they lie along the row. The area seen so far is one
        // bounding rectangle, so a part visited out of turn would fall inside it and be reported
        // as an overlap.
        for (const OrderLinePart part : {OrderLinePart::discountButton, OrderLinePart::minus, OrderLinePart::qty,
                                         OrderLinePart::plus, OrderLinePart::amount, OrderLinePart::remove}) {
            const QRect at = view.partRect(0, part);
            EXPECT_TRUE(view.viewport()->rect().contains(at)) << int(part);
            EXPECT_FALSE(at.intersects(seen)) << int(part);
            seen = seen.united(at);
        }
        // From the reading side the remove cross comes last.
        const bool rtl = direction == Qt::RightToLeft;
        // The comparison has to equal the direction flag, so one check covers both: the cross lies
        // left of the quantity exactly when the list reads from right to left.
        EXPECT_EQ(view.partRect(0, OrderLinePart::remove).center().x() < view.partRect(0, OrderLinePart::qty).center().x(), rtl);
    }
    view.list()->setLayoutDirection(Qt::LeftToRight);
    controller->removeAt(0);
    EXPECT_FALSE(bar.primaryButton()->isEnabled());
    EXPECT_FALSE(bar.holdButton()->isEnabled());
    EXPECT_FALSE(bar.cancelButton()->isEnabled());
    EXPECT_TRUE(view.emptyLabel()->isVisibleTo(&view));

    // Without the rights: no discount button, a plain amount.
    Cashier plain = cashier();
    // Editing a price has its own flag, while the right to give discounts is the presence of a
    // limit, so it is taken away by resetting the optional.
    plain.canEditPrice = false;
    plain.discountLimit.reset();
    signIn(plain);
    add(QStringLiteral("tea"));
    ASSERT_EQ(view.rowCount(), 1);
    EXPECT_TRUE(view.partRect(0, OrderLinePart::discountButton).isEmpty());
    EXPECT_FALSE(view.amountIsLink(0));
    touchLine(&view, 0, OrderLinePart::amount);
    // The list still holds the single edit from the start, so touching a plain amount has not
    // called the price callback.
    EXPECT_EQ(edited, (std::vector<int>{1}));
}

}  // namespace

}  // namespace kelu

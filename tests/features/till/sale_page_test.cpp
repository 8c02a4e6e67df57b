// The sale screen as a cashier uses it, offscreen with key events against a real database:
// scanning (plain, weighed, fast), quantity commands, name search, the unknown-code path, the
// stock warning, holding and resuming, paying in cash with the upload, the layouts and the
// group filter, and the pictures of the sale and return screens in both themes, where every
// text reads against its background.
#include "sale_page_fixture.h"
#include "presentation/kit/picture_language.h"

#include "presentation/kit/shown_top_level.h"
#include "core/i18n/app_language.h"
#include "core/l10n/product_texts.h"
#include "core/l10n/sale_texts.h"
#include "core/l10n/text_table.h"
#include "core/theme/app_theme.h"
#include "presentation/kit/snackbar.h"
#include "features/till/category_filter.h"
#include "features/till/held_orders_sheet.h"
#include "features/till/order_action_bar.h"
#include "features/till/order_lines_view.h"
#include "features/till/pos_top_bar.h"
#include "features/till/product_list_model.h"
#include "features/till/sale_items_grid.h"
#include "features/till/search_results_list.h"
#include "support/text_contrast.h"

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTabBar>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace kelu {

namespace {

using Cart = std::vector<std::pair<std::string, double>>;

// Each test opens the screen itself through open(), so that its hooks, size and mode are in place
// before the screen is built. The fixture's TearDown closes and deletes whatever `screen` still
// points to, so a test that deletes a screen on its own must set the pointer back to null.
class SaleScreenTest : public SaleScreenFixture {
protected:
    // The pay hook of these tests: cash, exactly the amount due.
    static SaleScreenHooks cashHooks(std::vector<PaymentResult> *paid) {
        SaleScreenHooks hooks;
        // The screen gets a coroutine, and after the await it still reads `paid` through the
        // lambda object. Both the hook and the vector must therefore live until the payment has
        // ended, and a test has to wait for that before its body returns. A payment that gives no
        // result is passed on but not recorded, so the size of the vector counts the saved sales.
        hooks.pay = [paid](QWidget *, SaleController &sale) -> QCoro::Task<std::optional<PaymentResult>> {
            PayRequest request;
            std::optional<PaymentResult> result = co_await sale.payAndSave(std::move(request));
            if (result) paid->push_back(*result);
            co_return result;
        };
        return hooks;
    }

    QString snackText() const {
        // No bar gives an empty string, which compares equal to the empty text of a case that
        // expects no message.
        Snackbar *bar = Snackbar::showingOn(screen);
        return bar ? bar->message() : QString();
    }

    // The field is the one the window gives the keys to.
    bool fieldFocused() const { return screen->window()->focusWidget() == field(); }

    // A scanner's burst as the keyboard delivers it: every key to whatever has the focus.
    void scanAtFocus(const QString &text) {
        // A null widget makes QTest send the key to the widget that has the focus, where scan()
        // always types into the field. The cast picks the QWidget overload, since a bare nullptr
        // would also fit the QWindow one. The text must be Latin-1, because other characters turn
        // into 0.
        for (const QChar ch : text) QTest::keyClick(static_cast<QWidget *>(nullptr), ch.toLatin1());
        QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Return);
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after the call still run.
        ASSERT_TRUE(pumpUntil([&] { return !screen->busy(); }));
        settle();
    }

    // The ids come in the order of the model's rows, so a caller that does not mean to check the
    // order has to sort them first.
    std::vector<QString> gridIds() const {
        std::vector<QString> out;
        for (const Product &p : screen->grid()->model()->products()) out.push_back(p.id);
        return out;
    }
};

// Follows one sale from the first scan through holding, resuming and payment to the stored
// invoice, its receipt and the upload. Each stage builds on the one before, which is why the waits
// are ASSERTs: without the resumed cart or the payment, the later checks would have nothing to
// look at.
TEST_F(SaleScreenTest, ACashierScansChangesAQuantityParksResumesAndPaysInCash) {
    std::vector<PaymentResult> paid;
    open(cashHooks(&paid));

    scan(QStringLiteral("111"));                          // tea
    // The label is "777001", then "01250" for the grams, then the check digit. The screen has to
    // split it again into the code and 1250 g, which becomes a quantity of 1.25.
    scan(scaleLabel("777001", 1250));                     // olives, 1.25 kg
    scan(QStringLiteral("222"));                          // rice
    scan(QStringLiteral("*3"));                           // rice × 3
    EXPECT_EQ(cart(), (Cart{{"tea", 1}, {"olives", 1.25}, {"rice", 3}}));
    EXPECT_TRUE(field()->text().isEmpty());
    EXPECT_TRUE(fieldFocused());

    // Park the cart, then bring it back through the held-orders button of the top bar.
    QTest::mouseClick(screen->orderActions()->holdButton(), Qt::LeftButton);
    // An empty cart alone would also fit a cancelled sale; the held order beside it shows that the
    // lines were kept.
    ASSERT_TRUE(pumpUntil([&] { return screen->sale().isEmpty() && screen->sale().held().size() == 1; }));
    EXPECT_TRUE(screen->topBar()->heldButton()->isVisible());
    QTest::mouseClick(screen->topBar()->heldButton(), Qt::LeftButton);
    HeldOrdersSheet *sheet = nullptr;
    // The predicate assigns `sheet` while it waits, so the pointer is set as soon as the sheet is
    // shown.
    ASSERT_TRUE(pumpUntil([&] { return (sheet = shownTopLevel<HeldOrdersSheet>()) != nullptr; }));
    ASSERT_EQ(sheet->cards().size(), 1);
    QTest::mouseClick(qobject_cast<QAbstractButton *>(sheet->cards().front()), Qt::LeftButton);
    // Resuming takes the order off the held list as well as filling the cart, so that the same
    // order can't be resumed twice.
    ASSERT_TRUE(pumpUntil([&] { return screen->sale().lines().size() == 3 && screen->sale().held().empty(); }));
    EXPECT_EQ(cart(), (Cart{{"tea", 1}, {"olives", 1.25}, {"rice", 3}}));
    EXPECT_EQ(shownTopLevel<HeldOrdersSheet>(), nullptr);

    // 10 + 37.50 + 60 = 107.50, paid in cash.
    QAbstractButton *pay = screen->orderActions()->primaryButton();
    // A click on a disabled button does nothing, so without this check a failure would only show
    // up as a timeout in the wait below.
    ASSERT_TRUE(pay->isEnabled());
    QTest::mouseClick(pay, Qt::LeftButton);
    // The hook fills `paid` and the cart is emptied in separate steps, so the wait asks for both
    // before the button and the focus are checked.
    ASSERT_TRUE(pumpUntil([&] { return paid.size() == 1 && screen->sale().isEmpty(); }));
    EXPECT_FALSE(pay->isEnabled());
    EXPECT_TRUE(fieldFocused());

    const SaleInvoice invoice = row(paid.front().clientUuid);
    EXPECT_EQ(invoice.manualNumber, paid.front().number);
    EXPECT_FALSE(invoice.manualNumber.isEmpty());
    EXPECT_EQ(invoice.docType, QStringLiteral("sale"));
    EXPECT_NEAR(invoice.grandTotal, 107.5, 1e-9);
    // The JSON is compared as exact text, which fixes the order of the keys and the form of the
    // numbers too: quantities and prices are written as numbers with a decimal point, while the
    // payment amount below is a string with six decimals. The olives keep the price per kilo
    // (30.0) and the weight (1.25), not the line total of 37.50.
    EXPECT_EQ(invoice.itemsJson.toStdString(),
              R"([{"product_id":"tea","qty":1.0,"price":10.0,"discount_v":0.0},)"
              R"({"product_id":"olives","qty":1.25,"price":30.0,"discount_v":0.0},)"
              R"({"product_id":"rice","qty":3.0,"price":20.0,"discount_v":0.0}])");
    EXPECT_EQ(invoice.paymentsJson.toStdString(), R"([{"method":"cash","amount":"107.500000","cash_account_id":3}])");
    // The receipts are read straight from the table, so the check does not depend on the code that
    // wrote them. One cash row over the full 107.5 is expected, in step with the payment in the
    // invoice.
    const auto receipts = onDb([](DbConnection &c) {
        std::vector<std::pair<QString, double>> out;
        auto st = c.statement(QStringLiteral("SELECT payment_method, amount FROM sale_receipts"));
        while (st->step()) out.emplace_back(st->text(0), st->real(1));
        return out;
    });
    ASSERT_EQ(receipts.size(), 1u);
    EXPECT_EQ(receipts.front().first, QStringLiteral("cash"));
    EXPECT_DOUBLE_EQ(receipts.front().second, 107.5);

    // The upload started by the save reaches the server.
    ASSERT_TRUE(pumpUntil([&] { return tenant->documents.count(paid.front().clientUuid) == 1 && !push->busy(); }));
    // The document on the server and the flag on the local row are two separate results, so the
    // row is read again on every turn until it is marked as synced.
    EXPECT_TRUE(pumpUntil([&] { return row(paid.front().clientUuid).synced; }));
}

// The codes must be queued and handled in the order typed. 111, 222, 111 gives two tea and one
// rice; the second 111 raises the tea line in place and makes it the last added one, though it
// stands first in the cart. "*2" then multiplies its quantity, 2 × 2 = 4. Handled too early, the
// command would have met another line or another quantity.
TEST_F(SaleScreenTest, AFastScannerLosesNothingAndNeverMergesTwoCodes) {
    open();
    // Three codes typed back to back, none waiting for the one before to be looked up.
    for (const QString &code : {QStringLiteral("111"), QStringLiteral("222"), QStringLiteral("111"), QStringLiteral("*2")}) {
        // No wait stands between the codes. The field must be empty as soon as Enter has been
        // handled, or the next code would be appended to the last one, as in "111222".
        QTest::keyClicks(field(), code);
        QTest::keyClick(field(), Qt::Key_Return);
        EXPECT_TRUE(field()->text().isEmpty()) << code.toStdString();
    }
    ASSERT_TRUE(pumpUntil([&] { return !screen->busy(); }));
    settle();
    // "*2" applies to the last added line (tea, now 2) after the scans before it.
    EXPECT_EQ(cart(), (Cart{{"tea", 4}, {"rice", 1}}));
}

// Runs its cases one after another on a single screen, so the loop clears the cart and the message
// before each one. The quantity commands start from one tea: "+3" gives 4, "-1" brings the line to
// 0 and so removes it, and "*0" leaves it at 1 because it is taken for a code.
TEST_F(SaleScreenTest, SubmissionsThatAreNoKnownCode) {
    struct Case {
        const char *name;
        QString text;
        bool withLine;  // a line in the cart first
        Cart cart;
        QString snack;
    };
    // The label is well formed, with a valid check digit, but no product has the code 888002. The
    // message must name the whole label as scanned, not the code cut out of it.
    const QString unknownLabel = scaleLabel("888002", 500);
    const std::vector<Case> cases = {
        {"a name with one match adds it", QStringLiteral("Zaatar"), false, {{"zaatar", 1}}, {}},
        {"a name with no match is an unknown code", QStringLiteral("nothing-here"), false, {}, SaleTexts::unknownBarcode(QStringLiteral("nothing-here"))},
        {"+3 on an empty cart is looked up, then searched, then unknown", QStringLiteral("+3"), false, {}, SaleTexts::unknownBarcode(QStringLiteral("+3"))},
        {"+3 with a line adds to it", QStringLiteral("+3"), true, {{"tea", 4}}, {}},
        {"-1 leaves the last line with one less", QStringLiteral("-1"), true, {}, {}},
        {"a weighed label of an unknown code is unknown as a whole", unknownLabel, false, {}, SaleTexts::unknownBarcode(unknownLabel)},
        {"a quantity command of 0 is a code", QStringLiteral("*0"), true, {{"tea", 1}}, SaleTexts::unknownBarcode(QStringLiteral("*0"))},
    };
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        screen->sale().cancel();
        // A bar left over from the previous case would otherwise be read as the message of this
        // one, above all where no message is expected.
        if (Snackbar *old = Snackbar::showingOn(screen)) delete old;
        if (c.withLine) scan(QStringLiteral("111"));
        scan(c.text);
        EXPECT_EQ(cart(), c.cart);
        EXPECT_EQ(snackText(), c.snack);
        // A name search may have run for the text, but with one match or none the list must not
        // stay open.
        EXPECT_FALSE(screen->resultsShown());
        EXPECT_TRUE(fieldFocused());
    }
}

// "Olive oil" is part of the English names of oil1 and oil5 but not of "Olives by weight", so two
// rows are expected. With more than one match nothing may be added until the cashier picks a row.
TEST_F(SaleScreenTest, ANameWithSeveralMatchesListsThemAndARowAddsIt) {
    open();
    scan(QStringLiteral("Olive oil"));
    EXPECT_TRUE(screen->sale().isEmpty());
    ASSERT_TRUE(screen->resultsShown());
    EXPECT_TRUE(screen->results()->isVisible());
    EXPECT_FALSE(screen->grid()->isVisible());
    ASSERT_EQ(screen->results()->model()->rowCount(), 2);
    // The text stays for the cashier to refine.
    EXPECT_EQ(field()->text(), QStringLiteral("Olive oil"));

    QListView *view = screen->results()->view();
    const QRect second = view->visualRect(screen->results()->model()->index(1));
    // The id is taken from the model before the click, so the test does not assume which of the
    // two oils comes second.
    const QString picked = screen->results()->model()->productAt(1)->id;
    // visualRect() gives viewport coordinates, so the click has to go to the viewport and not to
    // the view.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_TRUE(pumpUntil([&] { return screen->sale().lines().size() == 1 && !screen->busy(); }));
    EXPECT_EQ(QString::fromStdString(screen->sale().lines().front().productId), picked);
    EXPECT_FALSE(screen->resultsShown());
    EXPECT_TRUE(field()->text().isEmpty());
    EXPECT_TRUE(fieldFocused());
}

// Uses scanAtFocus() for the bursts that matter, because scan() types into the field directly and
// would pass even if a touch had taken the focus away.
TEST_F(SaleScreenTest, AScanAfterATouchOnALineOrWithTheFocusElsewhereStillReachesTheField) {
    open();
    scan(QStringLiteral("111"));
    scan(QStringLiteral("222"));
    // The + of the first line, then the next burst of the scanner.
    touchLine(screen->orderLines(), 0, OrderLinePart::plus);
    EXPECT_EQ(cart(), (Cart{{"tea", 2}, {"rice", 1}}));
    EXPECT_TRUE(fieldFocused());
    scanAtFocus(QStringLiteral("222"));
    EXPECT_EQ(cart(), (Cart{{"tea", 2}, {"rice", 2}}));
    // The − and the ✕ of a line leave the focus in the field as well.
    touchLine(screen->orderLines(), 1, OrderLinePart::minus);
    EXPECT_TRUE(fieldFocused());
    touchLine(screen->orderLines(), 1, OrderLinePart::remove);
    EXPECT_TRUE(fieldFocused());
    EXPECT_EQ(cart(), (Cart{{"tea", 2}}));

    // With the keyboard's focus on the pay button (reached with Tab) the burst goes on in the field.
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Tab);
    // Makes sure that the focus really left the field; otherwise the burst below would prove
    // nothing.
    ASSERT_EQ(QApplication::focusWidget(), screen->orderActions()->primaryButton());
    // The first key already lands on the button. One rice in the cart shows that the whole code
    // reached the field, the first digit included, and that Enter submitted it instead of pressing
    // the button.
    scanAtFocus(QStringLiteral("222"));
    EXPECT_EQ(cart(), (Cart{{"tea", 2}, {"rice", 1}}));
    EXPECT_TRUE(fieldFocused());
    EXPECT_TRUE(field()->text().isEmpty());
}

TEST_F(SaleScreenTest, TheNewestLineComesIntoViewInALongCart) {
    std::vector<ProductsCompanion> many;
    // The codes run from 90000 to 90030, the number padded to three digits. They are stored before
    // open() so that the screen starts with them.
    for (int i = 0; i < 31; ++i) {
        ProductsCompanion row = productRow(QStringLiteral("bulk%1").arg(i), QStringLiteral("صنف %1").arg(i),
                                           QStringLiteral("90%1").arg(i, 3, 10, QLatin1Char('0')));
        row.salePrice = 1.0 + i;
        many.push_back(row);
    }
    storeProducts(*db, many);
    open();
    OrderLinesView *lines = screen->orderLines();
    // The rectangle of the remove part stands for its row, and it must lie wholly inside the
    // viewport; a row that is partly cut off counts as out of view.
    auto inView = [&](int row) { return lines->viewport()->rect().contains(lines->partRect(row, OrderLinePart::remove)); };
    // Only 30 of the 31 products are scanned here; the last one is kept for the checks after the
    // loop.
    for (int i = 0; i < 30; ++i) {
        scan(QStringLiteral("90%1").arg(i, 3, 10, QLatin1Char('0')));
        ASSERT_EQ(lines->rowCount(), i + 1);
        EXPECT_TRUE(inView(i)) << "after scan " << i + 1;
    }
    // Shows that the cart has outgrown the viewport. If all rows fitted, the checks in the loop
    // would hold without any scrolling.
    EXPECT_FALSE(inView(0));
    scan(QStringLiteral("90030"));
    EXPECT_TRUE(inView(30));
    // A scan of a line already in the cart changes that row alone and leaves the view where it is.
    scan(QStringLiteral("90030"));
    EXPECT_EQ(lines->rowCount(), 31);
    // U+202A and U+202C are invisible direction marks around the number. They are removed so that
    // the digits alone are compared.
    EXPECT_EQ(lines->partText(30, OrderLinePart::qty).remove(QChar(0x202A)).remove(QChar(0x202C)), QStringLiteral("2"));
    EXPECT_TRUE(inView(30));
}

TEST_F(SaleScreenTest, APickedRowOfTheTypeAheadListLeavesAnEmptyFieldForTheNextScan) {
    open();
    // The spy is set up before the typing so that it can't miss the signal. No Enter is sent, so
    // the list comes from the search that starts by itself after a pause.
    QSignalSpy shown(screen, &SalePage::resultsChanged);
    QTest::keyClicks(field(), QStringLiteral("oil"));
    ASSERT_TRUE(shown.wait(60000));
    ASSERT_EQ(screen->results()->model()->rowCount(), 2);
    QListView *view = screen->results()->view();
    const QString picked = screen->results()->model()->productAt(0)->id;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(screen->results()->model()->index(0)).center());
    ASSERT_TRUE(pumpUntil([&] { return screen->sale().lines().size() == 1 && !screen->busy(); }));
    EXPECT_EQ(QString::fromStdString(screen->sale().lines().front().productId), picked);
    EXPECT_TRUE(field()->text().isEmpty());
    EXPECT_FALSE(screen->resultsShown());
    EXPECT_TRUE(fieldFocused());
    // The next scan is the code alone, not "oil" and the code.
    scanAtFocus(QStringLiteral("111"));
    // Text left in the field would have made the code "oil111", which gives an unknown-code
    // message and no second line.
    EXPECT_EQ(screen->sale().lines().size(), 2u);
    EXPECT_EQ(screen->sale().lines().back().productId, "tea");
    EXPECT_EQ(snackText(), QString());
}

// Showing the list waits for a pause in the typing, but hiding it must not: after the Backspace no
// events are processed before the check, so the list has to be gone by the time the key has been
// handled.
TEST_F(SaleScreenTest, TypingSearchesAfterThePauseAndClearingHidesAtOnce) {
    open();
    QSignalSpy shown(screen, &SalePage::resultsChanged);
    QTest::keyClicks(field(), QStringLiteral("oil"));
    EXPECT_FALSE(screen->resultsShown());  // nothing before the pause
    ASSERT_TRUE(shown.wait(60000));
    EXPECT_TRUE(screen->resultsShown());
    EXPECT_EQ(screen->results()->model()->rowCount(), 2);
    field()->selectAll();
    QTest::keyClick(field(), Qt::Key_Backspace);
    EXPECT_FALSE(screen->resultsShown());

    // A text that matches nothing still shows the list, with its no-match text.
    QTest::keyClicks(field(), QStringLiteral("qqq"));
    // wait() returns on a signal sent during this call, so the one from the search for "oil" does
    // not count here.
    ASSERT_TRUE(shown.wait(60000));
    EXPECT_TRUE(screen->resultsShown());
    EXPECT_TRUE(screen->results()->emptyLabel()->isVisible());
    EXPECT_EQ(screen->results()->emptyLabel()->text(), SaleTexts::noMatchItem());
}

// The same soap with stock 0 is scanned with the flag on and off. The line is added both times,
// and only the message differs. Each round needs its own screen, as the flag is handed over when
// the screen is made.
TEST_F(SaleScreenTest, TheStockWarningFollowsTheInventoryFlagAndTheLineIsAddedAnyway) {
    for (const bool inventory : {true, false}) {
        SCOPED_TRACE(inventory ? "inventory on" : "inventory off");
        SaleScreenHooks hooks;
        hooks.inventoryEnabled = inventory;
        open(hooks);
        scan(QStringLiteral("9902"));  // soap, stock 0
        EXPECT_EQ(cart(), (Cart{{"soap", 1}}));
        EXPECT_EQ(snackText(), inventory ? SaleTexts::stockOutWarning() + QStringLiteral(": صابون") : QString());
        if (inventory) { EXPECT_EQ(Snackbar::showingOn(screen)->kind(), SnackKind::error); }
        scan(QStringLiteral("111"));  // tea has no stock figure: no warning
        EXPECT_EQ(screen->grid()->view()->itemDelegate() != nullptr, true);
        // Lets the work of the last scan end before the screen it belongs to is deleted.
        pumpUntil([&] { return !screen->busy(); });
        delete screen;
        screen = nullptr;
        if (Snackbar *old = Snackbar::showingOn(nullptr)) delete old;
    }
}

// The right must be given and the cashier signed in before the screen opens. The two scans differ
// only in the answer to the question, so the list of asked codes shows that the refusal never
// reached the hook.
TEST_F(SaleScreenTest, AnUnknownCodeIsDefinedOnlyWithTheRightAndOnlyWhenConfirmed) {
    Cashier definer = cashier();
    definer.canDefineProduct = true;
    signIn(definer);
    std::vector<QString> asked;
    SaleScreenHooks hooks;
    // Stands in for the product form: it notes the code it was given and returns the stored zaatar
    // instead of making a product. That is why the cart is later expected to hold "zaatar",
    // although 5550002 was scanned.
    hooks.defineProduct = [this, &asked](QWidget *, QString barcode, std::vector<ProductGroup> groups,
                                         QString) -> QCoro::Task<std::optional<Product>> {
        asked.push_back(barcode);
        EXPECT_EQ(groups.size(), 2u);
        std::optional<Product> made = co_await products->byId(QStringLiteral("zaatar"));
        co_return made;
    };
    open(hooks);

    // The answer has to be arranged before the scan. scan() runs the event loop until the screen
    // is idle, and the timer set here fires within that loop to close the dialog.
    answerConfirm(false);
    scan(QStringLiteral("5550001"));
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(screen->sale().isEmpty());

    answerConfirm(true);
    scan(QStringLiteral("5550002"));
    ASSERT_TRUE(pumpUntil([&] { return screen->sale().lines().size() == 1; }));
    EXPECT_EQ(asked, (std::vector<QString>{QStringLiteral("5550002")}));
    EXPECT_EQ(cart(), (Cart{{"zaatar", 1}}));
    // The message may come after the line, so it is waited for and not read at once.
    ASSERT_TRUE(pumpUntil([&] { return snackText() == ProductTexts::productAdded(); }));
    EXPECT_EQ(Snackbar::showingOn(screen)->kind(), SnackKind::success);
}

// The sizes mark out two conditions. 720 × 700 is wide while 719 × 500 is not, so the width must
// reach 720; and 800 × 900 and 900 × 900 are narrow, so the window must also be wider than it is
// tall.
TEST_F(SaleScreenTest, TheLayoutFollowsTheWindowSize) {
    struct Case {
        QSize size;
        bool wide;
    };
    const std::vector<Case> cases = {
        {{1280, 800}, true}, {{700, 900}, false}, {{800, 900}, false}, {{720, 700}, true}, {{719, 500}, false}, {{900, 900}, false},
    };
    for (const Case &c : cases) EXPECT_EQ(SalePage::isWide(c.size), c.wide) << c.size.width() << "x" << c.size.height();

    open();
    scan(QStringLiteral("111"));
    EXPECT_TRUE(screen->wide());
    EXPECT_EQ(screen->tabs(), nullptr);
    EXPECT_EQ(screen->groupFilter()->form(), CategoryFilter::Form::list);
    screen->resize(700, 900);
    ASSERT_TRUE(pumpUntil([&] { return !screen->wide(); }));
    // Lets events posted during the change of layout run before the new tabs are looked at.
    QCoreApplication::processEvents();
    ASSERT_NE(screen->tabs(), nullptr);
    EXPECT_EQ(screen->tabs()->currentIndex(), 0);
    EXPECT_EQ(screen->groupFilter()->form(), CategoryFilter::Form::chips);
    // The cart and the field went along; the field still types.
    EXPECT_EQ(cart(), (Cart{{"tea", 1}}));
    ASSERT_TRUE(pumpUntil([&] { return fieldFocused(); }));
    // The command needs a last line to act on, so tea going from 1 to 2 shows that the sale itself
    // survived the change of layout, not just its display.
    scan(QStringLiteral("+1"));
    EXPECT_EQ(cart(), (Cart{{"tea", 2}}));
    auto *badge = screen->tabs()->tabBar()->findChild<QLabel *>(QStringLiteral("tabBadge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->text(), QStringLiteral("1"));  // lines, not units
}

TEST_F(SaleScreenTest, TheGroupFilterShowsQuickProductsForAllAndAGroupsProducts) {
    open();
    EXPECT_EQ(gridIds(), (std::vector<QString>{QStringLiteral("tea"), QStringLiteral("rice"), QStringLiteral("misc")}));
    // Set up after open(), so the first load of the grid is not counted.
    QSignalSpy loaded(screen, &SalePage::gridLoaded);
    const auto buttons = screen->groupFilter()->buttons();
    ASSERT_EQ(buttons.size(), 3u);  // All, then the groups by name
    const auto &groups = screen->groups();
    // The place of the group is looked up by its id, because the order depends on the names. The
    // buttons have "All" in front, hence the 1 added below: a group at index 1 has button 2.
    const auto pantryAt = std::find_if(groups.begin(), groups.end(), [](const ProductGroup &g) { return g.id == 2; });
    ASSERT_NE(pantryAt, groups.end());
    QTest::mouseClick(buttons[1 + (pantryAt - groups.begin())], Qt::LeftButton);
    ASSERT_TRUE(loaded.wait(60000));
    EXPECT_EQ(screen->selectedGroup(), std::optional<std::int64_t>(2));
    std::vector<QString> pantry = gridIds();
    // Only the contents of the group are checked, so the ids are sorted first; for the quick
    // products the order counts too.
    std::sort(pantry.begin(), pantry.end());
    EXPECT_EQ(pantry, (std::vector<QString>{QStringLiteral("oil1"), QStringLiteral("oil5"), QStringLiteral("rice")}));
    // "All" again, and "All" while selected: the quick products each time.
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(screen->groupFilter()->buttons()[0], Qt::LeftButton);
        // In the second round "All" is already selected, and the click must still load the grid
        // again, or this wait would time out.
        ASSERT_TRUE(loaded.wait(60000));
        EXPECT_EQ(screen->selectedGroup(), std::nullopt);
        EXPECT_EQ(screen->groupFilter()->selectedIndex(), 0);
        EXPECT_EQ(gridIds(), (std::vector<QString>{QStringLiteral("tea"), QStringLiteral("rice"), QStringLiteral("misc")}));
    }
    // A tile adds its product.
    QListView *view = screen->grid()->view();
    // Index 1 is the second quick product, rice.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(screen->grid()->model()->index(1)).center());
    ASSERT_TRUE(pumpUntil([&] { return screen->sale().lines().size() == 1; }));
    EXPECT_EQ(cart(), (Cart{{"rice", 1}}));
}

// Two languages, two themes and two modes make eight screens, and each is pictured wide and
// narrow, which gives 16 files. The language and theme are set before open(), so each screen is
// built with them.
TEST_F(SaleScreenTest, PicturesOfTheScreenWideAndNarrowInBothLanguagesAndThemesAndEveryTextReads) {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/sale");
    QDir().mkpath(folder);
    const PictureLanguage keep;
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            PictureLanguage::use(language, dark);
            const QString theme = PictureLanguage::themeName(dark);
            for (const SaleMode mode : {SaleMode::sale, SaleMode::returns}) {
                const QString name = mode == SaleMode::sale ? QStringLiteral("sale") : QStringLiteral("return");
                SaleScreenHooks hooks;
                hooks.inventoryEnabled = true;
                open(hooks, QSize(1280, 800), mode);
                for (const QString &code : {QStringLiteral("111"), QStringLiteral("222"), QStringLiteral("333"), QStringLiteral("444"),
                                            QStringLiteral("555"), scaleLabel("777001", 1250), QStringLiteral("8801"),
                                            QStringLiteral("8805")}) {
                    scan(code);
                }
                // Eight lines for eight codes means that each code found a product of its own.
                // Otherwise the pictures would show a shorter cart than meant.
                ASSERT_EQ(screen->sale().lines().size(), 8u);
                for (const auto &[form, size] : {std::pair{"wide", QSize(1280, 800)}, std::pair{"narrow", QSize(700, 900)}}) {
                    SCOPED_TRACE(language.code().toStdString() + " " + theme.toStdString() + " " + name.toStdString() + " " + form);
                    screen->resize(size);
                    // Handling a resize can post further layout events, so several passes are made
                    // before the texts are checked and the picture is taken.
                    for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
                    EXPECT_EQ(screen->wide(), QString::fromLatin1(form) == QStringLiteral("wide"));
                    EXPECT_THAT(unreadableTexts(screen), ::testing::IsEmpty());
                    // save() returns false when the file can't be written, which fails the test.
                    // The name is made of mode, language, form and theme, so no picture overwrites
                    // another of the same run.
                    EXPECT_TRUE(screen->grab().save(
                        QStringLiteral("%1/%2-%3-%4-%5.png").arg(folder, name, language.code(), QLatin1String(form), theme)));
                }
                // The next open() overwrites the pointer, so the screen has to be deleted here.
                // Null also keeps TearDown from deleting the last one twice.
                delete screen;
                screen = nullptr;
            }
        }
    }
}

}  // namespace

}  // namespace kelu

// The products list against the demo tenant's 2,000 items: 30 a page sorted by name, the
// search trimmed and sent once after the typing (no "q" for blanks), the group choice (enabled
// once the groups came, even when they failed) reloading at once, the row's code and tax lines,
// the toggle that asks first and is busy until the server answered (a second press does not
// flip it back), and the update right gating the toggle, the tap and the add button. Pictures
// in build/screens/catalog.
#include "catalog_page_fixture.h"

#include "features/catalog/catalog_texts.h"
#include "features/catalog/item_row.h"
#include "features/catalog/products_list_page.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/debounced_search.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/page_return.h"
#include "presentation/kit/snackbar.h"
#include "presentation/navigation/page_stack.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

namespace kelu {

namespace {

using features::catalog::ProductsListPage;

const std::vector<std::string> kAllRights = {"catalog.items.view", "catalog.items.create", "catalog.items.update"};

class ProductsListTest : public CatalogScreenFixture {
protected:
    void TearDown() override {
        delete screen;
        CatalogScreenFixture::TearDown();
    }
    // Also used to open the page a second time with other rights: the old page is deleted and the
    // recorded routes are cleared, while the server's record of requests goes on growing.
    void show(const AppSession &session, QSize size = {1000, 700}) {
        delete screen;
        pushed.clear();
        // Records each route; a page is opened only when a test has set `stack`, so most tests can
        // press rows without leaving the list.
        screen = new ProductsListPage(catalog, session, [this](const std::string &route) {
            pushed.push_back(route);
            if (stack) stack->push(new QWidget);
        });
        screen->resize(size);
        screen->show();
        // Items and groups arrive separately, so both are waited for. The group box is enabled
        // after a failed load too, which keeps this from hanging in that test.
        ASSERT_TRUE(pumpUntil([&] { return screen->state() != Page::State::loading && screen->groupChoice()->isEnabled(); }));
    }
    // In the order sent: the front is the page's first load, the back the latest. Tests take the
    // size before an action and compare it afterwards to count reloads.
    std::vector<QUrlQuery> itemQueries() const {
        std::vector<QUrlQuery> out;
        for (const StandInRequest &request : api.requestsTo("GET", QStringLiteral("/api/v2/items"))) out.emplace_back(request.query);
        return out;
    }
    // any_cast throws when the row holds something other than an item, so wait for the rows before
    // calling this.
    rest::Item rowItem(int row) const { return std::any_cast<rest::Item>(screen->list()->model()->rowAt(row)); }
    // The toggle is painted by the row delegate and is no widget to click. Its place is worked out
    // by that delegate from the row's rectangle, in viewport coordinates, where the clicks are
    // sent. A null rectangle means the row has no toggle.
    QRect toggleRect(int row) const {
        QStyleOptionViewItem option;
        option.initFrom(screen->list()->list()->viewport());
        option.rect = screen->list()->list()->visualRect(screen->list()->model()->index(row, 0));
        return screen->rowDelegate()->toggleRect(option);
    }

    ProductsListPage *screen = nullptr;
    std::vector<std::string> pushed;
    // The stack the list lies on, when a test puts it on one: each route pushed opens a page.
    PageStack *stack = nullptr;
};

TEST_F(ProductsListTest, PagesOfThirtyAndOneTrimmedSearchAfterTheTyping) {
    seedDemoCompany(*store, calendarDay(2026, 3, 15));
    show(sessionWith(kAllRights));
    ASSERT_TRUE(pumpUntil([&] { return screen->list()->model()->dataRows() == 30; }));
    const QUrlQuery first = itemQueries().front();
    EXPECT_EQ(first.queryItemValue(QStringLiteral("per_page")), QStringLiteral("30"));
    // Decoded in full, as the colon may travel percent-encoded.
    EXPECT_EQ(first.queryItemValue(QStringLiteral("sort"), QUrl::FullyDecoded), QStringLiteral("name:asc"));
    EXPECT_FALSE(first.hasQueryItem(QStringLiteral("q")));
    EXPECT_FALSE(first.hasQueryItem(QStringLiteral("group_id")));

    const std::size_t before = itemQueries().size();
    // Eight keys, two of them blanks, must lead to one request with "IT0001". The count of 10 rows
    // tells the found items from the 30 of the first page still shown before.
    QTest::keyClicks(screen->search()->field(), QStringLiteral("  IT0001"));
    ASSERT_TRUE(pumpUntil([&] { return !screen->search()->pending() && screen->list()->model()->dataRows() == 10; }));
    ASSERT_EQ(itemQueries().size(), before + 1);
    EXPECT_EQ(itemQueries().back().queryItemValue(QStringLiteral("q")), QStringLiteral("IT0001"));

    screen->search()->field()->selectAll();
    // The three blanks replace the old search. Trimmed they are empty, so the list is asked for
    // again, this time without "q".
    QTest::keyClicks(screen->search()->field(), QStringLiteral("   "));
    ASSERT_TRUE(pumpUntil([&] { return !screen->search()->pending() && itemQueries().size() == before + 2; }));
    EXPECT_FALSE(itemQueries().back().hasQueryItem(QStringLiteral("q")));
}

TEST_F(ProductsListTest, TheGroupChoiceReloadsAtOnceAndAFailedGroupListLeavesAllGroups) {
    seedDemoCompany(*store, calendarDay(2026, 3, 15));
    show(sessionWith(kAllRights));
    QComboBox *groups = screen->groupChoice();
    // One entry more than there are groups: the first stands for all of them.
    EXPECT_EQ(groups->count(), 1 + int(store->collection("item-groups").size()));
    EXPECT_EQ(groups->itemText(0), CatalogTexts::groupFilter() + QStringLiteral(": ") + CatalogTexts::allGroups());
    const int dairy = groups->findText(CatalogTexts::groupFilter() + QStringLiteral(": الألبان والأجبان"));
    // Shuts out both -1, not found, and 0, the entry for all groups.
    ASSERT_GT(dairy, 0);
    const std::size_t before = itemQueries().size();
    groups->setCurrentIndex(dairy);
    // setCurrentIndex alone does not emit `activated`, the signal of a person's choice.
    emit groups->activated(dairy);
    ASSERT_TRUE(pumpUntil([&] { return itemQueries().size() == before + 1 && screen->state() == Page::State::content; }));
    EXPECT_EQ(itemQueries().back().queryItemValue(QStringLiteral("group_id")), groups->itemData(dairy).toString());
    ASSERT_TRUE(pumpUntil([&] { return screen->list()->model()->dataRows() > 0; }));
    EXPECT_EQ(rowItem(0).groupName, std::optional<std::string>("الألبان والأجبان"));

    // Put in line before the page is opened, so that the new page's own request for groups meets
    // the failure.
    api.enqueue("GET", QStringLiteral("/api/v2/item-groups"), StandInReply::error(500, QStringLiteral("ERR_SERVER")));
    show(sessionWith(kAllRights));
    // Only the entry for all groups is left, and the list stays usable without the others.
    EXPECT_EQ(screen->groupChoice()->count(), 1);
    EXPECT_TRUE(screen->groupChoice()->isEnabled());
}

// Plain functions on an item built by hand, with no page opened. The item gains one property at a
// time, so each check shows what that one changes.
TEST_F(ProductsListTest, TheRowsCodeAndTaxLines) {
    rest::Item item;
    EXPECT_EQ(features::catalog::itemCodeLine(item), CatalogTexts::noCode());
    // A primary barcode with no text counts as no code.
    item.barcodes = {rest::ItemBarcode{1, "", std::nullopt, true}};
    EXPECT_EQ(features::catalog::itemCodeLine(item), CatalogTexts::noCode());
    item.sku = "IT1";
    item.groupName = "الزيوت";
    EXPECT_EQ(features::catalog::itemCodeLine(item), QStringLiteral("IT1 • الزيوت"));
    item.barcodes.push_back(rest::ItemBarcode{2, "729", std::nullopt, false});
    // Now no barcode is primary, and the first in the list is taken. It is empty, so the line
    // falls back to the sku; the filled "729" after it is not searched for.
    item.barcodes.front().isPrimary = false;
    EXPECT_EQ(features::catalog::itemCodeLine(item), QStringLiteral("IT1 • الزيوت"));  // the first barcode is empty
    EXPECT_EQ(features::catalog::itemTaxLine(item), QString());
    // The rate is always written with two decimals here: 15 becomes "15.00%".
    item.taxRate = 15;
    EXPECT_EQ(features::catalog::itemTaxLine(item), CatalogTexts::taxLine() + QStringLiteral("15.00%"));
    // An address of another scheme gives an empty URL, so no picture is asked for.
    item.imageUrl = "ftp://x/y.png";
    EXPECT_TRUE(features::catalog::itemPictureUrl(item).isEmpty());
}

TEST_F(ProductsListTest, TheToggleAsksAndStaysBusyUntilTheServerAnswered) {
    store->add("items", Json{{"sku", "IT1"}, {"name", "أرز"}, {"is_active", true}});
    show(sessionWith(kAllRights));
    ASSERT_TRUE(pumpUntil([&] { return screen->list()->model()->dataRows() == 1; }));
    // Worked out once and used for all three presses, as the only row stays in its place.
    const QRect toggle = toggleRect(0);
    ASSERT_FALSE(toggle.isNull());

    // Cancelled: nothing is sent.
    QTest::mouseClick(screen->list()->list()->viewport(), Qt::LeftButton, {}, toggle.center());
    ConfirmDialog *question = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    question->reject();
    // Lets a request that was wrongly started go out before the count is taken.
    QCoreApplication::processEvents();
    EXPECT_EQ(asked("POST", QStringLiteral("/items/%1/toggle").arg(rowItem(0).id)), 0);
    // A press on the toggle is not also a tap on the row, which would open the item.
    EXPECT_TRUE(pushed.empty());

    // Confirmed: the row is busy until the answer came (held back here), and a second press
    // asks nothing.
    const std::int64_t id = rowItem(0).id;
    // The answer is delayed so that the presses below fall while the row is still busy.
    api.enqueue("POST", QStringLiteral("/api/v2/items/%1/toggle").arg(id), StandInReply::ok(Json::object()).after(1500));
    QTest::mouseClick(screen->list()->list()->viewport(), Qt::LeftButton, {}, toggle.center());
    ASSERT_TRUE(pumpUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    // The item is active, so the question offers to deactivate it.
    EXPECT_EQ(question->confirmButton()->text(), CatalogTexts::deactivate());
    question->accept();
    ASSERT_TRUE(pumpUntil([&] { return screen->rowBusy(0); }));
    // Tries both ways in, the direct call and a press on the painted toggle; neither may ask while
    // the row is busy.
    screen->toggleRow(0);
    QTest::mouseClick(screen->list()->list()->viewport(), Qt::LeftButton, {}, toggle.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(shownTopLevel<ConfirmDialog>(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !screen->rowBusy(0) && screen->state() == Page::State::content; }));
    // One in all: the cancelled question and the two presses on the busy row sent nothing.
    EXPECT_EQ(asked("POST", QStringLiteral("/items/%1/toggle").arg(id)), 1);
    ASSERT_NE(Snackbar::showingOn(screen), nullptr);
    EXPECT_EQ(Snackbar::showingOn(screen)->message(), CatalogTexts::statusUpdated());
}

TEST_F(ProductsListTest, TheUpdateRightGatesTheToggleTheTapAndTheCreateRightTheAddButton) {
    store->add("items", Json{{"sku", "IT1"}, {"name", "أرز"}, {"is_active", true}});
    show(sessionWith({"catalog.items.view"}));
    ASSERT_TRUE(pumpUntil([&] { return screen->list()->model()->dataRows() == 1; }));
    // Without the update right the toggle is not there at all, rather than drawn and disabled.
    EXPECT_TRUE(toggleRect(0).isNull());
    EXPECT_EQ(screen->createButton(), nullptr);
    QTest::mouseClick(screen->list()->list()->viewport(), Qt::LeftButton, {},
                      screen->list()->list()->visualRect(screen->list()->model()->index(0, 0)).center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(pushed.empty());

    show(sessionWith(kAllRights));
    ASSERT_TRUE(pumpUntil([&] { return screen->list()->model()->dataRows() == 1; }));
    QTest::mouseClick(screen->list()->list()->viewport(), Qt::LeftButton, {},
                      screen->list()->list()->visualRect(screen->list()->model()->index(0, 0)).center());
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed.front(), "/erp/products/" + std::to_string(rowItem(0).id) + "/edit");
    QTest::mouseClick(screen->createButton(), Qt::LeftButton);
    EXPECT_EQ(pushed.back(), "/erp/products/new");

    // The form opened from a row or by the add button reloads the list from page 1 when it closes
    // with a save; going back from it leaves the list as it is.
    PageStack pages;
    pages.push(screen);
    // From here on each route opens a page over the list, so that closing it can be told to the
    // list.
    stack = &pages;
    const QPoint firstRow = screen->list()->list()->visualRect(screen->list()->model()->index(0, 0)).center();
    const std::size_t before = itemQueries().size();
    QTest::mouseClick(screen->list()->list()->viewport(), Qt::LeftButton, {}, firstRow);
    ASSERT_EQ(pages.count(), 2);
    // Going back hands over no result. With the save that follows, two closings must lead to one
    // request.
    ASSERT_TRUE(pages.pop());
    QTest::mouseClick(screen->createButton(), Qt::LeftButton);
    ASSERT_EQ(pages.count(), 2);
    ASSERT_TRUE(closeWithResult(pages.top()));
    ASSERT_TRUE(pumpUntil([&] { return itemQueries().size() == before + 1; }));
    // The row has to be back after the reload before it can be pressed again.
    ASSERT_TRUE(pumpUntil([&] { return screen->list()->model()->dataRows() == 1; }));
    QTest::mouseClick(screen->list()->list()->viewport(), Qt::LeftButton, {}, firstRow);
    ASSERT_TRUE(closeWithResult(pages.top()));
    ASSERT_TRUE(pumpUntil([&] { return itemQueries().size() == before + 2; }));
    EXPECT_EQ(itemQueries().back().queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
    // `pages` dies at the end of this test and would delete the list as its child, and TearDown
    // would then delete it a second time. Taking a widget out of a stack does not change its
    // parent, so it is both removed and unparented, and the member no longer points to the local
    // stack.
    stack = nullptr;
    pages.removeWidget(screen);
    screen->setParent(nullptr);
}

TEST_F(ProductsListTest, Pictures) {
    seedDemoCompany(*store, calendarDay(2026, 3, 15));
    pictures(QStringLiteral("catalog"), QStringLiteral("products"), [&](QSize size) -> QWidget * {
        show(sessionWith(kAllRights), size);
        // An ASSERT_ cannot be used in a lambda that returns a value; null tells the caller that
        // there is no page to picture.
        if (!pumpUntil([&] { return screen->list()->model()->dataRows() > 0; })) return nullptr;
        return screen;
    });
}

}  // namespace

}  // namespace kelu

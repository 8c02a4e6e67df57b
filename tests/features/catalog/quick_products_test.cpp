// The quick products boards against the demo tenant: the own board without "user_id", a
// cashier's with it; a reorder sends the whole board in its new order, and a refused send puts
// the rows back; an item already on the board is refused without a request; removing the last
// row sends an empty board; an item that cannot be read shows by its id; the rights hide the
// cashier choice and the changes. Pictures in build/screens/catalog.
#include "catalog_page_fixture.h"

#include "features/catalog/catalog_texts.h"
#include "features/catalog/quick_products_page.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/snackbar.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

namespace kelu {

namespace {

using features::catalog::QuickProductsPage;
using features::catalog::QuickRow;

// The first right reads the board, the second changes it and the third opens the list of users.
// The last test but one passes only the first, and the cashier choice, the add button and the drag
// handles all go.
const std::vector<std::string> kQuickRights = {"catalog.quick_products.view", "catalog.quick_products.update", "users.users.view"};

// Each test starts from an own board of three items and a user, Laila, who has no board rows yet.
// Nothing is shown until the test calls show(), so the store can still be changed first.
class QuickProductsTest : public CatalogScreenFixture {
protected:
    void SetUp() override {
        CatalogScreenFixture::SetUp();
        for (const char *name : {"First", "Second", "Third"}) {
            ids.push_back(asInt(store->add("items", Json{{"sku", std::string("S-") + name}, {"name", name}})["id"]));
        }
        // The row's own id is kept apart from its item's id (item 7 would get row 107), so a save
        // that sent row ids instead of item ids would fail the body checks.
        for (const std::int64_t id : ids) store->collection("quick-items:me").push_back(Json{{"id", id + 100}, {"item_id", id}});
        cashier = asInt(store->add("users", Json{{"name", "Laila"}})["id"]);
    }
    void TearDown() override {
        // The page was built from the fixture's catalog and platform, so it is deleted before the
        // base takes its own parts down.
        delete screen;
        CatalogScreenFixture::TearDown();
    }
    // Deletes the page shown before, so a test may call it again with other rights or another
    // size. A failed ASSERT here ends only this helper, not the test that called it.
    void show(const AppSession &session, QSize size = {900, 600}) {
        delete screen;
        // Answers the page's request for an item. It reads pick when the page asks, not when the
        // page is built, so a test sets pick after show(); an unset pick answers with no item.
        screen = new QuickProductsPage(catalog, platform, session, [this](QWidget *) -> QCoro::Task<std::optional<rest::Item>> {
            std::optional<rest::Item> kept = pick;
            co_return kept;
        });
        screen->resize(size);
        screen->show();
        ASSERT_TRUE(pumpUntil([&] { return screen->state() != Page::State::loading; }));
    }
    // Read from the page's rows, not from its cards, so it tells the order the page holds even
    // while a send is under way.
    std::vector<QString> titles() const {
        std::vector<QString> out;
        for (const QuickRow &row : screen->rows()) out.push_back(row.title());
        return out;
    }
    std::vector<Json> posts() const { return bodies("POST", QStringLiteral("/quick-items")); }

    QuickProductsPage *screen = nullptr;
    // Item ids in board order: ids[0] is First and ids[2] is Third, which is what the expected
    // bodies below count on.
    std::vector<std::int64_t> ids;
    std::int64_t cashier = 0;
    std::optional<rest::Item> pick;
};

TEST_F(QuickProductsTest, MovingTheFirstRowToTheEndSendsTheWholeBoardInItsNewOrder) {
    show(sessionWith(kQuickRights));
    EXPECT_EQ(titles(), (std::vector<QString>{"First", "Second", "Third"}));
    EXPECT_FALSE(QUrlQuery(api.requestsTo("GET", QStringLiteral("/api/v2/quick-items")).front().query).hasQueryItem(QStringLiteral("user_id")));
    // Dragged by its handle below the last card.
    QWidget *handle = screen->cards().front()->findChild<QLabel *>(QStringLiteral("dragHandle"));
    ASSERT_NE(handle, nullptr);
    QWidget *last = screen->cards().back();
    // A point two pixels above the lower edge of the last card, so the drop falls after that card
    // and not before it.
    const QPointF below = QPointF(last->mapToGlobal(QPoint(10, last->height() - 2)));
    // The events go straight to the handle with no move between them; the place of the release
    // alone decides where the row lands.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), handle->mapToGlobal(QPointF(3, 3)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &press);
    // The local position is worked out from the same global point, so both positions of the event
    // agree. No button is held any more once the release arrives.
    QMouseEvent release(QEvent::MouseButtonRelease, handle->mapFromGlobal(below), below, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &release);
    // The order changes at once, before the server has answered; saving() is checked here because
    // no event loop has run since the release.
    EXPECT_EQ(titles(), (std::vector<QString>{"Second", "Third", "First"}));
    EXPECT_TRUE(screen->saving());
    ASSERT_TRUE(pumpUntil([&] { return !screen->saving(); }));
    ASSERT_EQ(posts().size(), 1u);
    // First, Second, Third becomes Second, Third, First, so the item ids go out as 1, 2, 0 by
    // index.
    EXPECT_EQ(posts().front(), (Json{{"items", Json::array({ids[1], ids[2], ids[0]})}}));
    EXPECT_EQ(Snackbar::showingOn(screen)->message(), CatalogTexts::orderSaved());
}

TEST_F(QuickProductsTest, ARefusedSendPutsTheBoardBack) {
    show(sessionWith(kQuickRights));
    // Queued before the move, so the next POST to the board gets this refusal instead of the
    // store's answer.
    api.enqueue("POST", QStringLiteral("/api/v2/quick-items"), StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("مرفوض")));
    // Row 2 goes to place 0 and the other two slide down by one.
    screen->onReorder(2, 0);
    EXPECT_EQ(titles(), (std::vector<QString>{"Third", "First", "Second"}));
    // Nothing else changes while it is sent.
    screen->onReorder(0, 3);
    EXPECT_EQ(titles(), (std::vector<QString>{"Third", "First", "Second"}));
    ASSERT_TRUE(pumpUntil([&] { return !screen->saving(); }));
    // The whole earlier order is back, not just the moved row.
    EXPECT_EQ(titles(), (std::vector<QString>{"First", "Second", "Third"}));
    ASSERT_NE(Snackbar::showingOn(screen), nullptr);
    EXPECT_EQ(Snackbar::showingOn(screen)->message(), QStringLiteral("مرفوض"));
    // One request in total shows that the second move was dropped, not kept to be sent later.
    EXPECT_EQ(posts().size(), 1u);
}

TEST_F(QuickProductsTest, AddingRemovingAndACashiersBoard) {
    show(sessionWith(kQuickRights));
    // Already there: told, nothing sent.
    pick = rest::Item::fromJson(*store->find("items", ids[1]));
    screen->add();
    ASSERT_TRUE(pumpUntil([&] { return Snackbar::showingOn(screen) != nullptr; }));
    EXPECT_EQ(Snackbar::showingOn(screen)->message(), CatalogTexts::alreadyAdded());
    EXPECT_TRUE(posts().empty());

    // A cashier's board: fetched and saved with "user_id".
    ASSERT_NE(screen->cashierChoice(), nullptr);
    // show() waits only for the board; the list of users comes by its own request. The two entries
    // are the own list and Laila.
    ASSERT_TRUE(pumpUntil([&] { return screen->cashierChoice()->count() == 2; }));
    EXPECT_EQ(screen->cashierChoice()->itemText(0), CatalogTexts::myList());
    screen->chooseCashier(cashier);
    // Laila has no rows, so the empty state marks the arrival of her board in place of the three
    // own rows.
    ASSERT_TRUE(pumpUntil([&] { return screen->state() == Page::State::empty; }));
    EXPECT_EQ(QUrlQuery(api.requestsTo("GET", QStringLiteral("/api/v2/quick-items")).back().query).queryItemValue(QStringLiteral("user_id")),
              QString::number(cashier));
    // pick still holds ids[1], refused a moment ago on the own board. It is accepted here because
    // the check is against the board on screen.
    screen->add();
    // The picker is awaited before anything is sent, so saving() can still be false right after
    // add(). Waiting for a body first keeps the check from passing too early.
    ASSERT_TRUE(pumpUntil([&] { return !posts().empty() && !screen->saving(); }));
    EXPECT_EQ(posts().back(), (Json{{"user_id", cashier}, {"items", Json::array({ids[1]})}}));
    EXPECT_EQ(screen->state(), Page::State::content);

    // Removing the last row asks, sends an empty board and shows the empty state.
    screen->removeRow(0);
    ConfirmDialog *question = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    question->accept();
    // Two bodies: the one from the add and the one from this removal.
    ASSERT_TRUE(pumpUntil([&] { return posts().size() == 2 && !screen->saving(); }));
    EXPECT_EQ(posts().back(), (Json{{"user_id", cashier}, {"items", Json::array()}}));
    EXPECT_EQ(screen->state(), Page::State::empty);
}

TEST_F(QuickProductsTest, AnUnreadableItemShowsByItsIdAndTheRightsHideTheChanges) {
    // Only the item goes; the board row that points to it stays, so the page has an id without a
    // record to read.
    store->remove("items", ids[2]);
    show(sessionWith({"catalog.quick_products.view"}));
    EXPECT_EQ(titles().back(), CatalogTexts::itemNumber() + QString::number(ids[2]));
    EXPECT_EQ(screen->cards().back()->findChild<QLabel *>(QStringLiteral("rowSubtitle")), nullptr);
    EXPECT_EQ(screen->addButton(), nullptr);
    EXPECT_EQ(screen->cards().front()->findChild<QLabel *>(QStringLiteral("dragHandle")), nullptr);
    // The choice exists but is hidden, while the add button was never made, hence the two kinds of
    // check.
    EXPECT_FALSE(screen->cashierChoice()->isVisibleTo(screen));
    EXPECT_EQ(asked("GET", QStringLiteral("/platform/users/lookup")), 0);
    // Called directly, past the missing handle: the move itself checks the right, and nothing is
    // sent.
    screen->onReorder(0, 2);
    EXPECT_TRUE(posts().empty());
}

TEST_F(QuickProductsTest, Pictures) {
    pictures(QStringLiteral("catalog"), QStringLiteral("quick-products"), [&](QSize size) -> QWidget * {
        show(sessionWith(kQuickRights), size);
        // The choice appears after the board does, so the picture waits for it. The result is not
        // checked; a timeout only means a picture without it.
        pumpUntil([&] { return screen->cashierChoice()->isVisibleTo(screen); });
        return screen;
    });
}

}  // namespace

}  // namespace kelu

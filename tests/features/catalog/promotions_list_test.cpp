// The promotions list against the demo tenant: 50 a page, the status and type chips combined
// into one request (and "all" clearing both while the search stays), a search typed and
// cleared within the wait sending one request without "q", the row's lines, the rights
// (view only: no menu, a tap opens nothing; no add button without the create right), stop
// reading the record again before it sends it (an edit made since the list loaded and the
// items kept), delete after the question, and a saved form reloading the list. Pictures in
// build/screens/catalog.
#include "catalog_page_fixture.h"
#include "../../presentation/kit/typed_keys.h"

#include "features/catalog/promotion_texts.h"
#include "features/catalog/promotions_list_page.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/debounced_search.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/snackbar.h"
#include "support/tenant_routes_promotions.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

namespace kelu {

namespace {

using features::catalog::PromotionsListPage;

// The full set; the gating test narrows it to see what each right opens.
const std::vector<std::string> kListRights = {"catalog.promotions.view", "catalog.promotions.create", "catalog.promotions.update",
                                              "catalog.promotions.delete"};

// Keeps one list page over the seeded store. Tests act through chips, search and row actions, then
// read the recorded requests, the loaded rows or the routes in pushed; screen is null until show()
// is called.
class PromotionsListTest : public CatalogScreenFixture {
protected:
    // Leaves eight items and the seeded promotions in the store. The tests wait for five rows, so
    // a change to the seed data changes the counts they expect.
    void SetUp() override {
        CatalogScreenFixture::SetUp();
        for (int n = 1; n <= 8; ++n) store->add("items", Json{{"sku", "IT" + std::to_string(n)}, {"name", "صنف " + std::to_string(n)}});
        seedDemoPromotions(*store);
    }
    // The page goes before the base teardown, as it was built on the fixture's catalog.
    void TearDown() override {
        delete screen;
        CatalogScreenFixture::TearDown();
    }
    // Unlike a wait for content, this accepts whatever state follows loading, so a locked page can
    // be shown too. Tests that need rows wait for them separately.
    void show(const AppSession &session, QSize size = {1000, 700}) {
        delete screen;
        pushed.clear();
        screen = new PromotionsListPage(catalog, session, [this](const std::string &route) { pushed.push_back(route); });
        screen->resize(size);
        screen->show();
        ASSERT_TRUE(pumpUntil([&] { return screen->state() != Page::State::loading; }));
    }
    // Every list request since the test began, oldest first, including those of pages already
    // replaced by show(). So back() is the newest, and a count is only useful against one taken
    // earlier.
    std::vector<QUrlQuery> queries() const {
        std::vector<QUrlQuery> out;
        for (const StandInRequest &request : api.requestsTo("GET", QStringLiteral("/api/v2/promotions"))) out.emplace_back(request.query);
        return out;
    }
    int rows() const { return screen->list()->model()->dataRows(); }
    // Returns a copy, which stays good after the list reloads. any_cast throws if the row holds
    // another type.
    rest::Promotion rowAt(int row) const { return std::any_cast<rest::Promotion>(screen->list()->model()->rowAt(row)); }
    // Searches only the rows loaded so far and gives -1 when the name is not among them.
    int rowNamed(const std::string &name) const {
        for (int row = 0; row < rows(); ++row) {
            if (rowAt(row).name == name) return row;
        }
        return -1;
    }
    // Counts the requests before the click, then waits for a new one and for loading to end, so
    // queries().back() afterwards is the one this chip caused. A chip that sends nothing makes the
    // wait fail.
    void tap(const QString &chip) {
        const std::size_t before = queries().size();
        QTest::mouseClick(screen->chip(chip), Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return queries().size() > before && screen->state() != Page::State::loading; }));
    }
    // Uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value. The
    // result is null if no dialog appears, so callers check it before use.
    ConfirmDialog *question() {
        ConfirmDialog *dialog = nullptr;
        EXPECT_TRUE(pumpUntil([&] { return (dialog = shownTopLevel<ConfirmDialog>()) != nullptr; }));
        return dialog;
    }
    // An unknown label gives an empty action whose run is unset; tests look at run to tell whether
    // the row offers it.
    ListAction actionNamed(int row, const QString &label) const {
        for (const ListAction &action : screen->actionsOf(row)) {
            if (action.label == label) return action;
        }
        return {};
    }

    // Deleted and replaced by show(), so pointers into an earlier page must not be kept.
    PromotionsListPage *screen = nullptr;
    // Routes the page asked to open since the last show().
    std::vector<std::string> pushed;
};

TEST_F(PromotionsListTest, TheChipsCombineIntoOneRequestAndAllClearsThemButKeepsTheSearch) {
    show(sessionWith(kListRights));
    ASSERT_TRUE(pumpUntil([&] { return rows() == 5; }));
    QUrlQuery first = queries().front();
    EXPECT_EQ(first.queryItemValue(QStringLiteral("per_page")), QStringLiteral("50"));
    EXPECT_EQ(first.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_FALSE(first.hasQueryItem(QStringLiteral("q")));
    EXPECT_FALSE(first.hasQueryItem(QStringLiteral("type")));
    EXPECT_FALSE(first.hasQueryItem(QStringLiteral("is_active")));

    // Each tap sends its own request; the second must carry both filters, so choosing a type does
    // not drop the status.
    tap(QStringLiteral("active"));
    tap(QStringLiteral("type_9"));
    const QUrlQuery both = queries().back();
    EXPECT_EQ(both.queryItemValue(QStringLiteral("type")), QStringLiteral("9"));
    EXPECT_EQ(both.queryItemValue(QStringLiteral("is_active")), QStringLiteral("true"));
    EXPECT_FALSE(both.hasQueryItem(QStringLiteral("q")));
    // The request alone does not prove the rows have changed, so the filtered row is waited for on
    // its own.
    ASSERT_TRUE(pumpUntil([&] { return rows() == 1; }));
    EXPECT_EQ(rowAt(0).name, "باقة الفطور");
    EXPECT_TRUE(screen->chip(QStringLiteral("active"))->isChecked());
    EXPECT_FALSE(screen->chip(QStringLiteral("all"))->isChecked());

    // The chosen type again clears it.
    tap(QStringLiteral("type_9"));
    EXPECT_FALSE(queries().back().hasQueryItem(QStringLiteral("type")));
    EXPECT_EQ(queries().back().queryItemValue(QStringLiteral("is_active")), QStringLiteral("true"));

    // Typed with a space on each side and expected without them in the query.
    typeKeys(screen->search()->field(), QStringLiteral(" خصم "));
    // The end of the wait is not enough by itself: the request must also have gone out before the
    // newest query is read.
    ASSERT_TRUE(pumpUntil([&] { return !screen->search()->pending() && queries().back().hasQueryItem(QStringLiteral("q")); }));
    EXPECT_EQ(queries().back().queryItemValue(QStringLiteral("q")), QStringLiteral("خصم"));
    // Picks a status first, so that "all" has a filter to clear and causes a request that tap()
    // can wait for.
    tap(QStringLiteral("stopped"));
    tap(QStringLiteral("all"));
    const QUrlQuery all = queries().back();
    EXPECT_EQ(all.queryItemValue(QStringLiteral("q")), QStringLiteral("خصم"));
    EXPECT_FALSE(all.hasQueryItem(QStringLiteral("is_active")));
    EXPECT_FALSE(all.hasQueryItem(QStringLiteral("type")));
    EXPECT_TRUE(screen->chip(QStringLiteral("all"))->isChecked());
}

TEST_F(PromotionsListTest, ASearchTypedAndClearedWithinTheWaitAsksOnceWithoutQ) {
    show(sessionWith(kListRights));
    const std::size_t before = queries().size();
    typeKeys(screen->search()->field(), QStringLiteral("باقة"));
    // Cleared straight after typing, before the search wait can run out, so the word itself must
    // never be sent.
    screen->search()->field()->clear();
    ASSERT_TRUE(pumpUntil([&] { return !screen->search()->pending(); }));
    // A request that should not come cannot be waited for, so a few rounds of the event loop give
    // a stray one the chance to show up.
    for (int pass = 0; pass < 5; ++pass) QCoreApplication::processEvents();
    // The query did not change, so the list stays; nothing with "q" went out.
    for (std::size_t at = before; at < queries().size(); ++at) EXPECT_FALSE(queries()[at].hasQueryItem(QStringLiteral("q")));
    // Both no request and a single one are accepted; what matters is that the typed word caused
    // none of its own.
    EXPECT_LE(queries().size(), before + 1);
}

// Calls the line functions on a promotion built by hand, so no page is opened.
TEST_F(PromotionsListTest, TheRowsLines) {
    rest::Promotion promotion;
    promotion.name = "x";
    promotion.priority = 7;
    // Two items and priority 7 are the numbers the scope line must show; with no dates set, the
    // period line shows a dash on each side.
    promotion.items = {rest::PromotionItemRef{1, 1, {}, {}}, rest::PromotionItemRef{2, 1, {}, {}}};
    EXPECT_EQ(features::catalog::promotionPeriodLine(promotion),
              PromotionTexts::promoFrom() + QStringLiteral("—") + PromotionTexts::promoTo() + QStringLiteral("—"));
    EXPECT_EQ(features::catalog::promotionScopeLine(promotion),
              PromotionTexts::promoScopeItems() + QStringLiteral("2") + PromotionTexts::promoPriorityPart() + QStringLiteral("7"));
    // The two items stay in the record, yet the line no longer counts them: the all-items flag
    // wins over the list.
    promotion.allItems = true;
    EXPECT_EQ(features::catalog::promotionScopeLine(promotion),
              PromotionTexts::promoScopeAll() + PromotionTexts::promoPriorityPart() + QStringLiteral("7"));
}

TEST_F(PromotionsListTest, TheRightsGateTheMenuTheTapAndTheAddButton) {
    show(sessionWith({"catalog.promotions.view"}));
    ASSERT_TRUE(pumpUntil([&] { return rows() == 5; }));
    EXPECT_EQ(screen->createButton(), nullptr);
    EXPECT_TRUE(screen->actionsOf(0).empty());
    // Clicks the middle of the first row, in the coordinates of the viewport, which is where a
    // list view receives its mouse events.
    QTest::mouseClick(screen->list()->list()->viewport(), Qt::LeftButton, {},
                      screen->list()->list()->visualRect(screen->list()->model()->index(0, 0)).center());
    // Lets a queued reaction run before checking that there was none.
    QCoreApplication::processEvents();
    EXPECT_TRUE(pushed.empty());

    // The same tap as above, now with the update right, must open the edit route of the row's own
    // id.
    show(sessionWith({"catalog.promotions.view", "catalog.promotions.update"}));
    ASSERT_TRUE(pumpUntil([&] { return rows() == 5; }));
    EXPECT_EQ(screen->actionsOf(0).size(), 2u);  // edit, stop
    QTest::mouseClick(screen->list()->list()->viewport(), Qt::LeftButton, {},
                      screen->list()->list()->visualRect(screen->list()->model()->index(0, 0)).center());
    ASSERT_TRUE(pumpUntil([&] { return !pushed.empty(); }));
    EXPECT_EQ(pushed.back(), "/erp/promotions/" + std::to_string(rowAt(0).id) + "/edit");

    // The create right alone brings the add button, without any right to update.
    show(sessionWith({"catalog.promotions.view", "catalog.promotions.create"}));
    ASSERT_NE(screen->createButton(), nullptr);
    QTest::mouseClick(screen->createButton(), Qt::LeftButton);
    ASSERT_FALSE(pushed.empty());
    EXPECT_EQ(pushed.back(), "/erp/promotions/new");

    // Taken before the locked page is made, to prove that a page without the view right never asks
    // for the list.
    const std::size_t before = queries().size();
    show(sessionWith({}));
    EXPECT_EQ(screen->state(), Page::State::locked);
    EXPECT_EQ(queries().size(), before);
}

TEST_F(PromotionsListTest, StopReadsTheRecordAgainSoAConcurrentEditAndTheItemsAreKept) {
    show(sessionWith(kListRights));
    ASSERT_TRUE(pumpUntil([&] { return rows() == 5; }));
    const int row = rowNamed("خصم الألبان 10%");
    ASSERT_GE(row, 0);
    const std::int64_t id = rowAt(row).id;
    // Edited elsewhere after the list loaded: a new name and a fourth item.
    Json *stored = store->find("promotions", id);
    (*stored)["name"] = "خصم الألبان 12%";
    (*stored)["x"] = 12;
    (*stored)["items"].push_back(Json{{"item_id", 9999}, {"set_no", 1}});

    const ListAction stop = actionNamed(row, PromotionTexts::promoStop());
    ASSERT_TRUE(stop.run);
    // Declined: nothing is sent.
    screen->runAction(row, stop);
    ConfirmDialog *ask = question();
    ASSERT_NE(ask, nullptr);
    ask->reject();
    // The row stays busy while the question is open, so its release marks the end of the declined
    // run.
    ASSERT_TRUE(pumpUntil([&] { return !screen->rowBusy(row); }));
    EXPECT_EQ(asked("PUT", QStringLiteral("/promotions/%1").arg(id)), 0);
    // Called off, not failed: no failure is told.
    EXPECT_EQ(Snackbar::showingOn(screen), nullptr);

    screen->runAction(row, stop);
    ask = question();
    ASSERT_NE(ask, nullptr);
    ask->accept();
    // Waits for the request and for the row to be free again, so that the body can be read and the
    // action has finished.
    ASSERT_TRUE(pumpUntil([&] { return asked("PUT", QStringLiteral("/promotions/%1").arg(id)) == 1 && !screen->rowBusy(row); }));
    const Json sent = bodies("PUT", QStringLiteral("/promotions/%1").arg(id)).back();
    EXPECT_EQ(sent["is_active"], false);
    // The page still held the 10% name when the action ran, so the 12% can only come from a fresh
    // read of the record.
    EXPECT_EQ(sent["name"], "خصم الألبان 12%");
    // The three items known when the list loaded plus the one added since; sending the row's own
    // copy would have given three and lost the new one.
    EXPECT_EQ(sent["items"].size(), 4u);
    // The body carries the full set of sixteen keys and not just the changed flag.
    EXPECT_EQ(sent.size(), 16u);
    // Looks the row up under its new name, so it passes only once the list shows both the other
    // edit and the stopped state.
    ASSERT_TRUE(pumpUntil([&] {
        const int at = rowNamed("خصم الألبان 12%");
        return at >= 0 && !rowAt(at).isActive;
    }));
}

TEST_F(PromotionsListTest, DeleteAsksAndReloads) {
    show(sessionWith(kListRights));
    ASSERT_TRUE(pumpUntil([&] { return rows() == 5; }));
    const int row = rowNamed("عرض الصيف (موقوف)");
    ASSERT_GE(row, 0);
    // A stopped promotion offers activate.
    EXPECT_TRUE(actionNamed(row, PromotionTexts::promoActivate()).run);
    const ListAction remove = actionNamed(row, PromotionTexts::promoDelete());
    screen->runAction(row, remove);
    ConfirmDialog *ask = question();
    ASSERT_NE(ask, nullptr);
    ask->accept();
    // One row fewer than the five seeded, seen on the page first; the store is checked afterwards
    // to show the record is really gone.
    ASSERT_TRUE(pumpUntil([&] { return rows() == 4; }));
    EXPECT_EQ(rowNamed("عرض الصيف (موقوف)"), -1);
    EXPECT_EQ(store->collection("promotions").size(), 4u);
}

TEST_F(PromotionsListTest, Pictures) {
    pictures(QStringLiteral("catalog"), QStringLiteral("promotions-list"), [&](QSize size) -> QWidget * {
        show(sessionWith(kListRights), size);
        // show() returns once loading has ended, so the rows are waited for here to keep an empty
        // list out of the picture.
        EXPECT_TRUE(pumpUntil([&] { return rows() == 5; }));
        return screen;
    });
}

}  // namespace

}  // namespace kelu

// The owner dashboard as the owner uses it against the demo tenant: all branches and one, the
// change of each period with one decimal in its colour, the tiles' colours by their counts and
// their taps by right, the profit with its margin, the top items read leniently, and a failed
// summary with its retry.
#include "support/erp_store.h"
#include "support/pump_until.h"
#include "support/tenant_fixture.h"
#include "support/tenant_routes_erp.h"
#include "support/tenant_routes_users.h"

#include "features/dashboard/dashboard_texts.h"
#include "core/theme/app_palette.h"
#include "data/api/platform/platform_api.h"
#include "data/api/reports/reports_api.h"
#include "data/v2/v2_api.h"
#include "features/dashboard/dashboard_page.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/state_views.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace kelu {

namespace {

using features::dashboard::DashboardPage;
namespace fd = features::dashboard;

TEST(DashboardFigures, TheChangeHasOneDecimalAndNoneWithoutAnEarlierFigure) {
    // An earlier figure of 0 gives no value at all, so there is never a division by zero.
    EXPECT_FALSE(fd::salesChange(500, 0));
    // The change is measured against the earlier figure: (150 - 100) / 100 is +50.0%.
    EXPECT_EQ(fd::changeText(*fd::salesChange(150, 100)), QStringLiteral("+50.0%"));
    EXPECT_EQ(fd::changeText(*fd::salesChange(50, 100)), QStringLiteral("-50.0%"));
    // No change still carries a plus sign.
    EXPECT_EQ(fd::changeText(*fd::salesChange(100, 100)), QStringLiteral("+0.0%"));
    // (1 - 3) / 3 is -66.67 percent, rounded to one decimal.
    EXPECT_EQ(fd::changeText(*fd::salesChange(1, 3)), QStringLiteral("-66.7%"));
    // Top items: the label's first key that is not empty; numbers as numbers or texts.
    EXPECT_EQ(fd::itemLabel(Json{{"item", ""}, {"item_sku", "SKU-9"}}), QStringLiteral("SKU-9"));
    EXPECT_EQ(fd::itemLabel(Json::object()), QStringLiteral("—"));
    EXPECT_EQ(fd::itemNumber(Json{{"net", "12.5"}}, {"net", "gross"}), 12.5);
    // "abc" does not read as a number, so the next key is tried and gives 7. With no readable key
    // at all the result is 0.
    EXPECT_EQ(fd::itemNumber(Json{{"net", "abc"}, {"gross", 7}}, {"net", "gross"}), 7);
    EXPECT_EQ(fd::itemNumber(Json::object(), {"net", "gross"}), 0);
}

// Sets only the named rights; every other one is absent from the map, which the page takes as not
// granted.
AppSession withRights(const std::vector<std::string> &rights) {
    AppSession out;
    for (const std::string &right : rights) out.permissions[right] = true;
    return out;
}

const std::vector<std::string> kOwner = {"reports.dashboard.view", "settings.branches.view", "reports.cost.view", "sales.documents.view",
                                         "treasury.reports.view", "inventory.reports.view", "platform.approvals.view",
                                         "purchasing.documents.view"};

// Net and gross are the same, so the checks do not depend on which of the two a figure is taken
// from.
Json bucket(double gross, int count) { return Json{{"net", gross}, {"gross", gross}, {"count", count}}; }

// The routes and the tests share one store: a change to it, before or after the page is shown, is
// seen by the next request. The page gets its own APIs over the fixture's client.
class DashboardTest : public TenantFixture {
protected:
    void SetUp() override {
        TenantFixture::SetUp();
        store = std::make_shared<ErpStore>();
        installErpRoutes(api, store);
        // The demo company is seeded as of a fixed day.
        seedDemoCompany(*store, calendarDay(2026, 3, 15));
        seedDemoUsers(*store);
        v2 = std::make_shared<V2Api>(client, api.baseUrl());
    }
    void TearDown() override {
        delete page;
        TenantFixture::TearDown();
    }
    // Waits for the summary and for the branches, since the branch bar depends on the second. The
    // outcome is not checked here, so a test that relies on the content state asserts it itself.
    DashboardPage *show(const std::vector<std::string> &rights = kOwner) {
        delete page;
        page = new DashboardPage({std::make_shared<ReportsApi>(v2), std::make_shared<PlatformApi>(v2)}, withRights(rights),
                                 [this](const std::string &route) { pushed.push_back(route); });
        page->resize(900, 1400);
        page->show();
        pumpUntil([&] { return page->state() != Page::State::loading && page->branchesLoaded(); });
        return page;
    }
    // Leaves one record as the whole dashboard collection, so the summary holds just the figures a
    // test gives. Call it before show(), which asks for the summary while loading.
    void fix(Json summary) {
        store->collection("dashboard").clear();
        store->collection("dashboard").push_back(std::move(summary));
    }
    // Null when the page did not build the widget, which is how the tests see that a section is
    // left out.
    QWidget *row(const char *name) const { return page->findChild<QWidget *>(QString::fromLatin1(name)); }
    // Keyed by name so the tests do not depend on the order of the tiles. Looking up an absent
    // name with [] adds a blank tile, so use contains() to ask whether one is there.
    std::map<QString, fd::AlertTile> tiles() const {
        std::map<QString, fd::AlertTile> out;
        for (const fd::AlertTile &tile : page->alertTiles()) out[tile.name] = tile;
        return out;
    }

    std::shared_ptr<ErpStore> store;
    std::shared_ptr<V2Api> v2;
    DashboardPage *page = nullptr;
    // The routes the page asked to open; nothing is opened, so the dashboard stays on screen after
    // a tap.
    std::vector<std::string> pushed;
};

TEST_F(DashboardTest, AllBranchesThenOneAskTheSummaryWithItsBranch) {
    show();
    ASSERT_EQ(page->state(), Page::State::content);
    ASSERT_NE(page->branchChoice(), nullptr);
    // Two active branches and "all".
    EXPECT_EQ(page->branchChoice()->count(), 3);
    const QList<StandInRequest> first = api.requestsTo("GET", QStringLiteral("/api/v2/dashboard/summary"));
    ASSERT_EQ(first.size(), 1);
    // "All branches" is asked for by leaving the parameter out, not by a special value.
    EXPECT_TRUE(first[0].query.isEmpty());
    // Copied before the branch changes, because the page's summary is replaced by the next answer.
    const double allMonth = page->summary()->salesMonth.gross;
    page->branchChoice()->setCurrentIndex(2);
    // Qt sends activated only for a person's choice, not for setCurrentIndex(), so the signal is
    // sent by hand.
    emit page->branchChoice()->activated(2);
    // The choice is locked while the new summary is on its way, which keeps a second choice from
    // overtaking the first.
    EXPECT_FALSE(page->branchChoice()->isEnabled());
    // Both conditions are needed: the choice being enabled again is the sign that the answer is
    // in.
    ASSERT_TRUE(pumpUntil([&] { return page->state() == Page::State::content && page->branchChoice()->isEnabled(); }));
    const QList<StandInRequest> all = api.requestsTo("GET", QStringLiteral("/api/v2/dashboard/summary"));
    ASSERT_EQ(all.size(), 2);
    // Entry 0 is "all", so entry 2 is the second branch, at index 1 in the store.
    EXPECT_EQ(all[1].query, QStringLiteral("branch_id=%1").arg(asInt(jsonField(store->collection("branches")[1], "id"))));
    EXPECT_LT(page->summary()->salesMonth.gross, allMonth);
}

TEST_F(DashboardTest, OneActiveBranchOrNoRightShowsNoBranchBar) {
    // The demo has two active branches; with the first gone one is left, and there is nothing to
    // choose between.
    store->collection("branches").erase(store->collection("branches").begin());
    show();
    EXPECT_EQ(page->branchChoice(), nullptr);
    show({"reports.dashboard.view"});
    EXPECT_EQ(page->branchChoice(), nullptr);
    // The single request is from the first page. The second, without the branch right, did not ask
    // at all.
    EXPECT_EQ(api.requestsTo("GET", QStringLiteral("/api/v2/branches")).size(), 1u);
}

TEST_F(DashboardTest, ChangesTilesAndProfitFollowTheirRules) {
    // Today 150 against 100 gives +50.0%, the week 50 against 100 gives -50.0%, and the month has
    // an earlier figure of 0 and so no change to show.
    fix(Json{{"sales", Json{{"today", bucket(150, 3)}, {"yesterday", bucket(100, 2)}, {"week", bucket(50, 1)}, {"last_week", bucket(100, 2)},
                            {"month", bucket(900, 9)}, {"last_month_to_date", bucket(0, 0)}}},
             {"receivables_due_today", Json{{"count", 0}, {"total_base", 0}}},
             {"cheques_due_week", Json{{"received_count", 0}, {"issued_count", 2}, {"issued_total_base", 800}}},
             {"below_min_count", 4}, {"pending_approvals", 0},
             {"month_profit", Json{{"revenue", 0}, {"gross_profit", 0}, {"net_profit", 0}}},
             {"top_items", Json::array({Json{{"item", ""}, {"item_sku", "SKU-1"}, {"qty", 2.5}, {"net", "12.5"}}, Json{{"name", "شاي"}}})}});
    show();
    ASSERT_EQ(page->state(), Page::State::content);
    auto *today = row("sales_today")->findChild<StatusChip *>(QStringLiteral("change"));
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->label(), QStringLiteral("+50.0%"));
    EXPECT_EQ(today->colour(), QColor(AppColor::success));
    auto *week = row("sales_week")->findChild<StatusChip *>(QStringLiteral("change"));
    EXPECT_EQ(week->label(), QStringLiteral("-50.0%"));
    EXPECT_EQ(week->colour(), QColor(AppColor::error));
    // With no earlier figure the chip is not built, and a line of text takes its place.
    EXPECT_EQ(row("sales_month")->findChild<StatusChip *>(QStringLiteral("change")), nullptr);
    EXPECT_EQ(row("sales_month")->findChild<QLabel *>(QStringLiteral("noComparison"))->text(), DashboardTexts::noComparison());

    std::map<QString, fd::AlertTile> shown = tiles();
    // The colours follow the counts: no receivables due and no approvals give info, two issued
    // cheques give error, four items below their minimum give amber. Incoming cheques are success
    // even at a count of 0.
    EXPECT_EQ(shown[QStringLiteral("receivables")].colour, QColor(AppColor::info));
    EXPECT_EQ(shown[QStringLiteral("outgoing")].colour, QColor(AppColor::error));
    EXPECT_EQ(shown[QStringLiteral("belowMin")].colour, QColor(AppColor::amber));
    EXPECT_EQ(shown[QStringLiteral("approvals")].colour, QColor(AppColor::info));
    EXPECT_EQ(shown[QStringLiteral("incoming")].colour, QColor(AppColor::success));
    // Revenue 0: no margin row, the other three stay.
    EXPECT_NE(row("profitSection"), nullptr);
    EXPECT_EQ(row("marginRow"), nullptr);
    // The first item has an empty "item", a quantity as a number and a net as text, and still
    // reads SKU-1, 2.50 and 12.50. The second has only a name, so its numbers show as 0.00.
    const QList<DetailRow *> items = row("topItemsSection")->findChildren<DetailRow *>(QStringLiteral("topItem"));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->labelLabel()->text(), QStringLiteral("SKU-1"));
    EXPECT_TRUE(items[0]->valueLabel()->text().contains(QStringLiteral("2.50")));
    EXPECT_TRUE(items[0]->valueLabel()->text().contains(QStringLiteral("12.50")));
    EXPECT_TRUE(items[1]->valueLabel()->text().contains(QStringLiteral("0.00")));

    // tap() says whether the tile reacted. The owner has the treasury right, so the route is
    // pushed at once.
    EXPECT_TRUE(page->tap(QStringLiteral("outgoing")));
    EXPECT_EQ(pushed.back(), "/erp/treasury/cheques-due");
}

TEST_F(DashboardTest, WithoutTheTileRightsTheTilesDoNotReactAndTheApprovalsTileIsGone) {
    // Only the profit and the approvals are given; the page must read the absent parts of the
    // summary as nothing.
    fix(Json{{"month_profit", Json{{"revenue", 1000}, {"gross_profit", 220}, {"net_profit", 130}}}, {"pending_approvals", 3}});
    show({"reports.dashboard.view", "reports.cost.view"});
    std::map<QString, fd::AlertTile> shown = tiles();
    // Three approvals are waiting, yet the tile is left out: the right decides, not the count.
    EXPECT_FALSE(shown.contains(QStringLiteral("approvals")));
    // The other tiles stay and keep their figures, but have no route, so a tap does nothing and
    // returns false.
    for (const auto &[name, tile] : shown) EXPECT_TRUE(tile.route.empty()) << name.toStdString();
    EXPECT_FALSE(page->tap(QStringLiteral("receivables")));
    EXPECT_TRUE(pushed.empty());
    ASSERT_NE(row("marginRow"), nullptr);
    // The margin is gross profit over revenue: 220 / 1000 is 22.0%. Taken from the net profit it
    // would be 13.0%.
    EXPECT_EQ(static_cast<DetailRow *>(row("marginRow"))->valueLabel()->text(), QStringLiteral("22.0%"));
    EXPECT_NE(row("noTopItems"), nullptr);
    show({"reports.dashboard.view"});
    // The summary still carries the profit figures; without the cost right the page does not show
    // them.
    EXPECT_EQ(row("profitSection"), nullptr);
}

TEST_F(DashboardTest, AFailedSummaryShowsItsMessageAndTheRetryAsksAgain) {
    // Makes the server refuse with this text, which the page must show as it is.
    store->refuseLists = "الملخص غير متاح";
    show();
    ASSERT_EQ(page->state(), Page::State::error);
    EXPECT_EQ(page->errorView()->messageLabel()->text(), QStringLiteral("الملخص غير متاح"));
    EXPECT_TRUE(page->refreshButton()->isEnabled());
    // Lifted before the click, so that the retry gets a proper answer.
    store->refuseLists.reset();
    QTest::mouseClick(page->errorView()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return page->state() == Page::State::content; }));
    // The right to the branches alone does not open the dashboard; the page locks instead of
    // showing an error.
    show({"settings.branches.view"});
    EXPECT_EQ(page->state(), Page::State::locked);
    EXPECT_EQ(page->findChild<EmptyView *>(QStringLiteral("pageLocked"))->messageLabel()->text(), DashboardTexts::noDashboardRight());
}

}  // namespace

}  // namespace kelu

// The inventory reports, settings and home against the demo tenant: the reports a user may
// run, the valuation's difference colour, the shortage and the margin's generic columns; the
// settings form from the schema with its locks and the save; the home's cards, links and
// warehouses by right.
#include "features/stock/stock_desk.h"

#include "core/l10n/kit_texts.h"
#include "features/stock/stock_texts.h"
#include "core/theme/app_palette.h"
#include "features/stock/inventory_home_page.h"
#include "features/stock/inventory_reports_page.h"
#include "features/stock/inventory_settings_page.h"
#include "features/stock/stock_row_delegate.h"
#include "presentation/kit/amount_row.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/pull_to_refresh.h"
#include "presentation/kit/warehouse_dropdown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QUrlQuery>

#include <gmock/gmock.h>

namespace kelu {
namespace {

using features::stock::InventoryHomePage;
using features::stock::InventoryReportsPage;
using features::stock::InventorySettingsPage;

// Matches the whole text, not a part of it: a label reading "12" does not satisfy a search for
// "2". isVisibleTo(root) asks whether the label would show if root did, so a label hidden inside
// the page is skipped even though findChildren returns it, and root itself need not be on screen.
bool showsText(QWidget *root, const QString &text) {
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisibleTo(root) && label->text() == text) return true;
    }
    return false;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class InventoryPagesTest : public StockDeskTest {};

// The session is replaced before each open, because the rights in force when a page opens decide
// which reports it offers.
TEST_F(InventoryPagesTest, ReportsOfferWhatTheRightsAllow) {
    session = stockSession({"inventory.reports.view"});
    // The link asks for the valuation, which this session may not run, so the page falls back to a
    // report it may.
    auto *plain = open<InventoryReportsPage>("/erp/inventory/reports?report=value");
    EXPECT_EQ(plain->kinds(), (std::vector<std::string>{"below_min"}));
    EXPECT_EQ(plain->report(), "below_min");
    // Waiting for the permitted request first gives the zero below its meaning: by then the page
    // has chosen its report and asked for it.
    ASSERT_TRUE(pumpUntil([&] { return requestsTo("GET", QStringLiteral("/api/v2/stock/reports/below-min")) == 1; }));
    EXPECT_EQ(requestsTo("GET", QStringLiteral("/api/v2/stock/reports/valuation")), 0);
    session = stockSession({"inventory.reports.view", "reports.cost.view"});
    // The cost right adds the valuation but not the margin, so a link to the margin also ends at
    // the first permitted kind.
    auto *cost = open<InventoryReportsPage>("/erp/inventory/reports?report=margin");
    EXPECT_EQ(cost->kinds(), (std::vector<std::string>{"below_min", "value"}));
    EXPECT_EQ(cost->report(), "below_min");
    // The cost right without the reports' view right does not open the page at all.
    session = stockSession({"reports.cost.view"});
    EXPECT_TRUE(open<InventoryReportsPage>("/erp/inventory/reports")->locked());
}

TEST_F(InventoryPagesTest, ValuationDifferenceShortageAndMargin) {
    auto *screen = open<InventoryReportsPage>("/erp/inventory/reports?report=value");
    // The first load ends before the replies below are queued, so none of them serves it.
    ASSERT_TRUE(pumpUntil([&] { return screen->state() != Page::State::loading; }));
    // The two values stand on either side of half a hundredth: 0.004 still counts as balanced,
    // 0.005 already as a difference. The ledger value is derived from the difference so that the
    // three figures of the reply agree.
    for (const auto &[difference, colour] : {std::pair{0.004, AppColor::success}, std::pair{0.005, AppColor::error}}) {
        // The reply must be queued before refresh(), which sends the request it is meant for.
        api.enqueue("GET", QStringLiteral("/api/v2/stock/reports/valuation"),
                    StandInReply::ok(Json{{"stock_value", 100.0}, {"ledger_value", 100.0 - difference}, {"difference", difference},
                                          {"rows", Json::array()}}));
        screen->refresh();
        // The row is tested for null before its colour is read. The colour belongs in the wait: in
        // the second round the row of the first may still be there in the success colour, and
        // checking at once could read the old one.
        ASSERT_TRUE(pumpUntil([&] { return screen->differenceRow() && screen->state() == Page::State::content &&
                                           screen->differenceRow()->colour() == colour; }))
            << difference;
    }
    // Both replies had an empty rows array, so the page shows its figures together with the text
    // for no rows.
    EXPECT_TRUE(showsText(screen, StockTexts::noStockRows()));

    // Four in stock against a minimum of ten: the figure expected below is the shortage, 10 - 4 =
    // 6.
    api.enqueue("GET", QStringLiteral("/api/v2/stock/reports/below-min"),
                StandInReply::ok(Json::array({Json{{"item_id", itemId(0)}, {"sku", "IT00001"}, {"name", "صنف ناقص"}, {"qty", 4}, {"min_qty", 10}}})));
    QTest::mouseClick(screen->kindButton("below_min"), Qt::LeftButton);
    // The list is looked up anew on each poll, since it may not exist until the reply has been
    // shown.
    ASSERT_TRUE(pumpUntil([&] {
        auto *rows = screen->findChild<QListView *>(QStringLiteral("reportRows"));
        return rows && rows->model()->rowCount() == 1 &&
               rows->model()->index(0, 0).data(features::stock::StockRole::figure).toString() == StockTexts::shortage() + QStringLiteral("6");
    }));
    EXPECT_NE(screen->warehouseField(), nullptr);

    // The row leaves out "item" although a column names it, the margin comes as a string, and the
    // totals are empty; the checks after the click rely on the first and the last of these.
    api.enqueue("GET", QStringLiteral("/api/v2/reports/gross_margin"),
                StandInReply::ok(Json{{"columns", Json::array({Json{{"key", "item"}, {"label", "الصنف"}},
                                                               Json{{"key", "margin"}, {"label", "الهامش"}, {"type", "money"}}})},
                                      {"rows", Json::array({Json{{"margin", "12.5"}}})},
                                      {"totals", Json::object()}}));
    QTest::mouseClick(screen->kindButton("margin"), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return screen->findChild<QWidget *>(QStringLiteral("marginRow")) != nullptr; }));
    // Dates replace the warehouse; no summary without totals; a missing text cell is a dash.
    EXPECT_EQ(screen->warehouseField(), nullptr);
    EXPECT_NE(screen->fromField(), nullptr);
    EXPECT_EQ(screen->findChild<QWidget *>(QStringLiteral("marginSummary")), nullptr);
    EXPECT_TRUE(showsText(screen, KitTexts::dash()));
    // back() is the latest request. In the date format the digits 01 are copied as they stand, so
    // the expected start is the first of the current month: on 17 March 2025 it would be
    // 2025-03-01.
    const QUrlQuery query(api.requestsTo("GET", QStringLiteral("/api/v2/reports/gross_margin")).back().query);
    EXPECT_EQ(query.queryItemValue("from"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-01")));
}

TEST_F(InventoryPagesTest, SettingsFromTheSchemaWithLocksAndFieldMessages) {
    // A key outside "inventory." joins the schema before the page opens; the form must leave it
    // out.
    settings->settings["schema"].push_back(Json{{"key", "finance.base_currency"}, {"type", "string"}});
    settings->settings["locked"] = true;
    auto *screen = open<InventorySettingsPage>("/erp/inventory/settings");
    ASSERT_TRUE(pumpUntil([&] { return screen->fieldOf("inventory.cost_method") != nullptr; }));
    EXPECT_EQ(screen->fieldOf("finance.base_currency"), nullptr);
    std::vector<std::string> keys;
    // The comparison covers the order of the settings as well as their keys.
    for (const rest::SettingSchema &setting : screen->form().schemas) keys.push_back(setting.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"inventory.allow_negative_stock", "inventory.cost_method",
                                              "inventory.default_warehouse_id", "inventory.reorder_days"}));
    // Every setting is named in words, none by its key.
    for (QLabel *label : screen->findChildren<QLabel *>()) EXPECT_FALSE(label->text().contains(QStringLiteral("inventory."))) << label->text().toStdString();
    // A check box carries its own text and is not a QLabel, so the loop over labels does not reach
    // it.
    for (QCheckBox *box : screen->findChildren<QCheckBox *>()) EXPECT_FALSE(box->text().contains(QStringLiteral("inventory.")));
    EXPECT_TRUE(showsText(screen, StockTexts::labelReorderDays()));
    EXPECT_FALSE(screen->fieldOf("inventory.cost_method")->isEnabled());
    EXPECT_EQ(screen->noteOf("inventory.cost_method")->text(), StockTexts::lockedNote());
    EXPECT_TRUE(screen->fieldOf("inventory.allow_negative_stock")->isEnabled());
    // An unreadable number stops the save at its field.
    auto *days = qobject_cast<QLineEdit *>(screen->fieldOf("inventory.reorder_days"));
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->text(), QStringLiteral("14"));
    // A number, but not a whole one, which this setting refuses.
    desk::typeInto(days, QStringLiteral("2.5"));
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    desk::settle();
    EXPECT_EQ(screen->noteOf("inventory.reorder_days")->text(), StockTexts::settingNotNumber());
    EXPECT_TRUE(screen->noteOf("inventory.reorder_days")->isVisibleTo(screen));
    EXPECT_TRUE(settings->settingsPuts.isEmpty());
    desk::typeInto(days, QStringLiteral("30"));
    auto *negative = qobject_cast<QCheckBox *>(screen->fieldOf("inventory.allow_negative_stock"));
    negative->setFocus();
    QTest::keyClick(negative, Qt::Key_Space);
    EXPECT_TRUE(negative->isChecked());
    auto *warehouseField = qobject_cast<WarehouseDropdown *>(screen->fieldOf("inventory.default_warehouse_id"));
    // The choices must have arrived first; until then findData could return -1, and setting that
    // index would select nothing.
    ASSERT_TRUE(pumpUntil([&] { return !warehouseField->loading(); }));
    const int index = warehouseField->combo()->findData(QVariant::fromValue<qlonglong>(warehouseId(1)));
    warehouseField->combo()->setCurrentIndex(index);
    // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the test emits
    // it itself to stand for that choice.
    emit warehouseField->combo()->activated(index);
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return settings->settingsPuts.size() == 1 && !screen->saving(); }));
    // The three edited settings are sent and the locked cost method is not. The days go as the
    // number 30, not as the text typed; a string would not compare equal.
    EXPECT_EQ(settings->settingsPuts.front(),
              (Json{{"values", {{"inventory.allow_negative_stock", true}, {"inventory.default_warehouse_id", warehouseId(1)},
                                {"inventory.reorder_days", 30}}}}));
    EXPECT_EQ(desk::snackOn(screen), StockTexts::stockSettingsSaved());

    // Without the update right the fields show, and nothing saves.
    session = stockSession({"settings.company.view"});
    auto *readOnly = open<InventorySettingsPage>("/erp/inventory/settings");
    ASSERT_TRUE(pumpUntil([&] { return readOnly->fieldOf("inventory.cost_method") != nullptr; }));
    EXPECT_EQ(readOnly->saveButton(), nullptr);
    // Called directly, as there is no button to click: the method itself must refuse, and the
    // count of one PUT from the first half must not grow.
    readOnly->save();
    desk::settle();
    EXPECT_EQ(settings->settingsPuts.size(), 1);
}

TEST_F(InventoryPagesTest, SettingsWithoutInventoryKeysAndWithoutTheRight) {
    // With no inventory key left in the schema the page reports itself empty instead of showing a
    // blank form.
    settings->settings["schema"] = Json::array({Json{{"key", "finance.base_currency"}, {"type", "string"}}});
    auto *screen = open<InventorySettingsPage>("/erp/inventory/settings");
    ASSERT_TRUE(pumpUntil([&] { return screen->state() == Page::State::empty; }));
    EXPECT_EQ(screen->emptyText(), StockTexts::noInvSettings());
    session = stockSession({});
    EXPECT_TRUE(open<InventorySettingsPage>("/erp/inventory/settings")->locked());
}

TEST_F(InventoryPagesTest, HomeByRights) {
    // A third warehouse that is both inactive and marked as default, to test the count and the
    // default's name at once. It is still listed, hence three rows below but a count of 2.
    store->add("warehouses", Json{{"code", "OLD"}, {"name", "مستودع مغلق"}, {"is_default", true}, {"is_active", false}});
    auto *home = open<InventoryHomePage>("/erp/inventory");
    ASSERT_TRUE(pumpUntil([&] { return home->state() == Page::State::content; }));
    EXPECT_EQ(home->figureCards().size(), 4u);
    EXPECT_EQ(home->quickLinks().size(), 9u);
    ASSERT_EQ(home->warehouseRows().size(), 3u);
    // The first default names the card; the inactive one is not counted.
    EXPECT_TRUE(showsText(home, QString::fromStdString(asString(jsonField(warehouse(0), "name")))));
    EXPECT_TRUE(showsText(home, QStringLiteral("2")));
    QTest::mouseClick(home->warehouseRows()[1], Qt::LeftButton);
    EXPECT_EQ(pushed.back(), "/erp/inventory/stocks?warehouse=" + std::to_string(warehouseId(1)));
    stack->pop();
    // A pull at the top loads the figures again.
    const int loads = requestsTo("GET", QStringLiteral("/api/v2/warehouses"));
    auto *pull = home->findChild<PullToRefresh *>();
    ASSERT_NE(pull, nullptr);
    // One past the distance, so the pull is long enough to count.
    pull->pull(PullToRefresh::kPullDistance + 1);
    ASSERT_TRUE(pumpUntil([&] { return requestsTo("GET", QStringLiteral("/api/v2/warehouses")) > loads && home->state() == Page::State::content; }));
    // The narrower page gets the wider cards: at 600 two cards of 278 take 556, which leaves 44
    // for the gap and the edges.
    EXPECT_EQ(features::stock::homeCardWidth(700), 200);
    EXPECT_EQ(features::stock::homeCardWidth(600), 278);
    // In a window 600 px wide the cards are 278 px, two to a row, inside the page.
    stack->resize(600, 700);
    // The new width arrives through the event loop, so the test waits for it and fetches the cards
    // again on each poll.
    ASSERT_TRUE(pumpUntil([&] { return !home->figureCards().empty() && home->figureCards()[0]->width() == 278; }));
    const std::vector<QWidget *> cards = home->figureCards();
    ASSERT_GE(cards.size(), 2u);
    EXPECT_EQ(cards[1]->width(), 278);
    // Both positions are mapped into the page's coordinates, so equal y means the same row
    // whatever widgets lie between card and page.
    EXPECT_EQ(cards[0]->mapTo(home, QPoint()).y(), cards[1]->mapTo(home, QPoint()).y());
    for (QWidget *card : {cards[0], cards[1]}) {
        const QRect inHome(card->mapTo(home, QPoint()), card->size());
        EXPECT_TRUE(home->rect().contains(inHome)) << inHome.x() << "," << inHome.width();
    }
    stack->resize(1100, 900);

    // The first home page may already have asked for this figure, so the end of the test compares
    // with this count, not with zero.
    const int belowMinAsked = requestsTo("GET", QStringLiteral("/api/v2/stock/reports/below-min"));
    session = stockSession({});
    auto *bare = open<InventoryHomePage>("/erp/inventory");
    ASSERT_TRUE(pumpUntil([&] { return bare->state() == Page::State::content; }));
    // Without rights two of the four cards remain and the links go, while the heading above the
    // links stays.
    EXPECT_EQ(bare->figureCards().size(), 2u);
    EXPECT_TRUE(bare->quickLinks().empty());
    EXPECT_TRUE(showsText(bare, StockTexts::stockQuickActions()));
    const std::size_t before = pushed.size();
    // The row is still listed, but a click on it opens nothing.
    QTest::mouseClick(bare->warehouseRows()[0], Qt::LeftButton);
    EXPECT_EQ(pushed.size(), before);
    // Without the reports' right the below-minimum figure is not asked for.
    EXPECT_EQ(requestsTo("GET", QStringLiteral("/api/v2/stock/reports/below-min")), belowMinAsked);
}

}  // namespace
}  // namespace kelu

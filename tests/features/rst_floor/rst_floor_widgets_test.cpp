// The floor's widgets on their own: the sync indicator's three rules, the order buttons by the
// settings and the permission, the discount value as staff type it and the dialog that keeps
// what does not read, and a floor map that turns to layout mode for one table off the origin.
#include "features/rst_floor/rst_floor_dialogs.h"
#include "features/rst_floor/rst_floor_indicators.h"
#include "features/rst_floor/rst_floor_map.h"
#include "features/rst_floor/rst_floor_widgets.h"
#include "presentation/kit/dialog_action_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace kelu {

namespace {

const RstStrings &english() { return RstStrings::of(QStringLiteral("en")); }

RstFloorTable tableAt(double x, double y, std::optional<double> w = std::nullopt) {
    RstFloorTable t;
    t.id = 1;
    t.number = QStringLiteral("1");
    t.status = RstTableStatus::available;
    t.x = x;
    t.y = y;
    t.w = w;
    t.h = 60.0;
    return t;
}

}  // namespace

TEST(RstFloorWidgets, TheSyncIndicatorFollowsTheFirstRuleThatHolds) {
    const RstSyncLook errors = rstSyncLook(3, 7, english());
    EXPECT_EQ(errors.icon, RstIcon::cloudOff);
    EXPECT_EQ(errors.label, QStringLiteral("Sync documents · 3"));
    EXPECT_EQ(errors.badge, std::optional<int>(3));
    EXPECT_TRUE(errors.highlighted);
    const RstSyncLook pending = rstSyncLook(0, 7, english());
    EXPECT_EQ(pending.icon, RstIcon::cloudSync);
    EXPECT_EQ(pending.label, QStringLiteral("7 ") + english()[QStringLiteral("sync_pending")]);
    EXPECT_EQ(pending.badge, std::optional<int>(7));
    EXPECT_FALSE(pending.highlighted);
    const RstSyncLook synced = rstSyncLook(0, 0, english());
    EXPECT_EQ(synced.icon, RstIcon::cloudDone);
    EXPECT_EQ(synced.label, english()[QStringLiteral("synced")]);
    EXPECT_FALSE(synced.badge);
}

TEST(RstFloorWidgets, OrderButtonsFollowTheSettingsAndThePermission) {
    const auto all = [](const QString &) { return true; };
    const auto noTakeaway = [](const QString &type) { return type != QLatin1String("TAKEAWAY"); };
    using Types = std::vector<QString>;
    // Settings not read yet: every type, in the bar's order.
    EXPECT_EQ(rstOrderButtonTypes(std::nullopt, all),
              (Types{QStringLiteral("COUNTER"), QStringLiteral("TAKEAWAY"), QStringLiteral("DELIVERY")}));
    EXPECT_EQ(rstOrderButtonTypes(std::nullopt, noTakeaway), (Types{QStringLiteral("COUNTER"), QStringLiteral("DELIVERY")}));
    // A type the restaurant does not offer has no button, whatever the right.
    EXPECT_EQ(rstOrderButtonTypes(std::vector<std::string>{"DINE_IN", "DELIVERY", "TAKEAWAY"}, all),
              (Types{QStringLiteral("TAKEAWAY"), QStringLiteral("DELIVERY")}));
    EXPECT_TRUE(rstOrderButtonTypes(std::vector<std::string>{"DINE_IN"}, all).empty());

    // On the bar they take at most 60 % of its width and scroll sideways in it when they need more.
    // With the areas of a restaurant beside them, the buttons keep the room they need while it is
    // within the share (the program's own window is 1100 px wide), and a bar to scroll by never
    // covers them.
    RstAreaBarInput input;
    for (const char *name : {"Main hall", "Terrace", "Family room"}) {
        RstFloorArea area;
        area.id = std::int64_t(input.areas.size() + 1);
        area.name = QString::fromLatin1(name);
        input.areas.push_back(area);
    }
    input.orderTypes = rstOrderButtonTypes(std::nullopt, all);
    RstAreaBar bar(input, english());
    for (const int width : {1280, 1100, 420}) {
        bar.resize(width, 80);
        bar.show();
        QCoreApplication::processEvents();
        QScrollArea *row = bar.orderRow();
        ASSERT_NE(row, nullptr);
        EXPECT_LE(row->width(), int(width * RstAreaBar::kOrderShare)) << width;
        const int needed = row->widget()->sizeHint().width();
        EXPECT_EQ(row->horizontalScrollBar()->maximum() > 0, needed > row->viewport()->width()) << width;
        EXPECT_EQ(row->width() < needed, width == 420) << "three buttons fit a wide bar only, at " << width;
        EXPECT_GE(row->viewport()->height(), row->widget()->sizeHint().height()) << "the bar covers the buttons at " << width;
    }
}

TEST(RstFloorWidgets, TheDiscountValueReadsEveryScriptAndRefusesWhatIsNoNumber) {
    struct Case {
        const char *text;
        std::optional<double> value;
    };
    for (const Case &c : {Case{"", 0.0}, Case{"  ", 0.0}, Case{"0", 0.0}, Case{"12.5", 12.5}, Case{" 12.5 ", 12.5},
                          Case{"12,5", 12.5}, Case{"١٢٫٥", 12.5}, Case{"٣", 3.0}, Case{"abc", std::nullopt},
                          Case{"1.2.3", std::nullopt}})
        EXPECT_EQ(rstDiscountValue(QString::fromUtf8(c.text)), c.value) << c.text;

    // Letters keep the dialog open with its message; a number closes it with the chosen type.
    QWidget host;
    host.show();
    auto *dialog = new RstDiscountDialog(&host, english());
    dialog->show();
    QTest::keyClicks(dialog->amountField(), QStringLiteral("ten"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->errorLabel()->isVisible());
    EXPECT_FALSE(dialog->discount());
    dialog->fixedButton()->click();
    dialog->amountField()->setText(QStringLiteral("7,5"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog->discount());
    EXPECT_EQ(dialog->discount()->type, QStringLiteral("FIXED"));
    EXPECT_DOUBLE_EQ(dialog->discount()->value, 7.5);
    EXPECT_FALSE(dialog->isVisible());
    delete dialog;
}

TEST(RstFloorWidgets, OneTableOffTheOriginDrawsTheAreaAtItsStoredPlaces) {
    RstFloorMap map({});
    map.resize(900, 600);
    std::vector<RstFloorTable> tables = {tableAt(0, 0), tableAt(0, 0)};
    map.setTables(tables, QStringLiteral(R"({"width": 800, "height": 500})"), QString(), english());
    EXPECT_FALSE(map.layoutMode());
    tables.push_back(tableAt(900, 0.6, 120.0));
    tables.back().id = 3;
    map.setTables(tables, QStringLiteral(R"({"width": 800, "height": 500})"), QString(), english());
    ASSERT_TRUE(map.layoutMode());
    EXPECT_DOUBLE_EQ(map.canvas().width, 1060);
    EXPECT_DOUBLE_EQ(map.canvas().height, 500);
    // At zoom 1 from the canvas origin: the tables without places stand at the origin.
    EXPECT_EQ(map.cardRect(0).topLeft(), QPointF(0, 0));
    EXPECT_DOUBLE_EQ(map.cardRect(0).width(), 96);
    EXPECT_EQ(map.tableAt(QPointF(905, 30)), 2);
    EXPECT_EQ(map.tableAt(QPointF(50, 40)), 1) << "the later card lies on top";
}

}  // namespace kelu

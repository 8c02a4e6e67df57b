// The restaurant reports against the demo tenant: the nine requests one after another for the
// range, the tables' columns in the first row's key order without the ids, the cells' texts, the
// first refusal stopping the rest with the server's words, and no account at all. The cells'
// rules themselves are checked on their own.
#include "rst_desk_fixture.h"

#include "core/l10n/lan_strings.h"
#include "restaurant/domain/rst_report_table.h"
#include "features/rst_desk/restaurant_reports_page.h"
#include "support/tenant_api_root.h"

#include <QHeaderView>
#include <QTableWidget>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

QStringList headingsOf(QTableWidget *table) {
    QStringList out;
    for (int c = 0; c < table->columnCount(); ++c) out << table->horizontalHeaderItem(c)->text();
    return out;
}

}  // namespace

TEST(RstReportTable, CellsHeadingsAndColumnsFollowTheReply) {
    const Json body = Json::parse(R"({"data": {"rows": [
        {"waiter_id": 3, "waiter_name": "Sami", "net_sales": 1250.5, "orders": 1250, "order_type": "DELIVERY", "note": null},
        "not a row", {"waiter_name": "Rana"}]}})");
    const std::vector<Json> rows = rstReportRows(body);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rstReportColumns(rows), (std::vector<std::string>{"waiter_name", "net_sales", "orders", "order_type", "note"}));
    EXPECT_EQ(rstReportHeading("avg_prep_minutes"), "avg prep minutes");
    const auto words = [](const std::string &type) { return "type:" + type; };
    EXPECT_EQ(rstReportCell(rows[0], "net_sales", words), "1250.50");
    EXPECT_EQ(rstReportCell(rows[0], "orders", words), "1250");
    EXPECT_EQ(rstReportCell(rows[0], "order_type", words), "type:DELIVERY");
    EXPECT_EQ(rstReportCell(rows[0], "note", words), "—");
    EXPECT_EQ(rstReportCell(rows[1], "net_sales", words), "—");
    EXPECT_EQ(rstReportCell(Json{{"x", 3.0}}, "x", words), "3.00");
    for (const char *odd : {R"({"data": []})", R"({"data": {"rows": {}}})", R"([])", R"(null)"})
        EXPECT_TRUE(rstReportRows(Json::parse(odd)).empty()) << odd;
}

TEST_F(RstDeskTest, TheNineReportsLoadInOrderAndTheFirstRefusalStopsTheRest) {
    openFloor();
    auto *screen = openNamed<RestaurantReportsPage>("reports");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(eventually([&] { return !screen->loading(); }));
    ASSERT_FALSE(screen->failed());
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    std::vector<QString> expected;
    for (const char *name : kRstReportNames)
        expected.push_back(kApi + QStringLiteral("/rst/reports/") + QLatin1String(name) + QStringLiteral("?from=") + today +
                           QStringLiteral("&to=") + today);
    EXPECT_EQ(cloud().reportRequests, expected);
    // The waiters' table: its keys in the reply's order, the waiter's id left out.
    QTableWidget *waiters = screen->table("waiters");
    ASSERT_NE(waiters, nullptr);
    EXPECT_EQ(headingsOf(waiters), (QStringList{QStringLiteral("waiter name"), QStringLiteral("sessions"),
                                                QStringLiteral("net sales"), QStringLiteral("tips")}));
    EXPECT_EQ(waiters->item(0, 1)->text(), QStringLiteral("21"));
    EXPECT_EQ(waiters->item(0, 2)->text(), QStringLiteral("2104.00"));
    EXPECT_EQ(screen->table("order-types")->item(2, 0)->text(), RstStrings::of(QStringLiteral("ar")).orderType(QStringLiteral("DELIVERY")));
    // A report without rows shows its title and the empty text.
    cloud().rows["tips"] = Json::array();

    // The fifth refused: its words and status, and the sixth to ninth are not asked for.
    cloud().reportRequests.clear();
    api.enqueue("GET", kApi + QStringLiteral("/rst/reports/options"),
                StandInReply::error(422, QStringLiteral("ERR_PERIOD"), QStringLiteral("Period closed")));
    screen->setRange(QDate::currentDate().addDays(-6), QDate::currentDate());
    ASSERT_TRUE(eventually([&] { return !screen->loading() && screen->failed(); }));
    EXPECT_EQ(cloud().reportRequests.size(), 4u);  // the fifth was the scripted reply
    EXPECT_EQ(screen->failureText(), QStringLiteral("Period closed (422)"));
    EXPECT_TRUE(screen->failurePanel()->isVisibleTo(screen));
    EXPECT_TRUE(cloud().reportRequests[0].endsWith(QStringLiteral("?from=") + QDate::currentDate().addDays(-6).toString(QStringLiteral("yyyy-MM-dd")) +
                                                   QStringLiteral("&to=") + today));
    // The refresh loads again; all well now, the empty report shows its text.
    press(screen->failurePanel()->findChild<QAbstractButton *>(QStringLiteral("repRefresh")));
    ASSERT_TRUE(eventually([&] { return !screen->loading() && !screen->failed() && screen->table("waiters"); }));
    EXPECT_EQ(screen->table("tips"), nullptr);
    EXPECT_NE(screen->findChild<QWidget *>(QStringLiteral("repSection_tips"))->findChild<QWidget *>(QStringLiteral("repEmpty")), nullptr);
}

TEST_F(RstDeskTest, WithoutALinkedAccountOrANetworkTheReportsSayTheyNeedTheInternet) {
    openFloor();
    RstDeskDeps deps = recordedDeps();
    deps.baseUrl = [] { return std::optional<QString>(); };
    cloud().reportRequests.clear();
    auto *screen = shownAlone<RestaurantReportsPage>(deps);
    EXPECT_TRUE(screen->failed());
    EXPECT_EQ(screen->failureText(), LanStrings::of(QStringLiteral("ar"))[QStringLiteral("rep_offline")]);
    EXPECT_TRUE(cloud().reportRequests.empty());
    // A server failure (500) reaches the screen as a failure of the client, without the server's
    // words: the first report fails and no other is asked for.
    api.enqueue("GET", kApi + QStringLiteral("/rst/reports/order-types"),
                StandInReply::error(500, QStringLiteral("ERR_SERVER"), QStringLiteral("Boom")));
    RstDeskDeps online = recordedDeps();
    auto *second = shownAlone<RestaurantReportsPage>(online);
    EXPECT_TRUE(second->failed());
    EXPECT_EQ(second->failureText(), LanStrings::of(QStringLiteral("ar"))[QStringLiteral("rep_offline")]);
    EXPECT_TRUE(cloud().reportRequests.empty());
}

}  // namespace kelu

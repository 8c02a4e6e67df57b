// The stock balances and an item's movement ledger against the demo tenant: the filters and
// what each request carries, the search's pause, the rows' colours and costs by right, the
// ledger without and with an item, and the moves' cells.
#include "features/stock/stock_desk.h"

#include "core/l10n/kit_texts.h"
#include "features/stock/stock_texts.h"
#include "core/theme/app_palette.h"
#include "data/models/inventory/stock_move.h"
#include "features/stock/stock_movements_page.h"
#include "features/stock/stock_row_delegate.h"
#include "features/stock/stocks_page.h"
#include "presentation/kit/debounced_search.h"
#include "presentation/kit/doc_filter_bar.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/state_views.h"
#include "presentation/kit/detail_widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QElapsedTimer>
#include <QUrlQuery>

namespace kelu {
namespace {

using features::stock::StockCell;
using features::stock::StockMark;
using features::stock::StockMovementsPage;
using features::stock::StocksPage;
namespace StockRole = features::stock::StockRole;

// With no request yet the result is an empty query, since back() must not be called on an empty
// list. A check that some item is absent would then pass by itself, so callers first make sure
// that a request went out.
QUrlQuery lastQuery(const TenantStandIn &api, const QString &path) {
    const QList<StandInRequest> asked = api.requestsTo("GET", path);
    return asked.isEmpty() ? QUrlQuery() : QUrlQuery(asked.back().query);
}

// Whether a request to the path asked with the query item so. Requests over several connections
// may reach the stand-in in another order than they were sent, so the last one received need not
// be the screen's latest.
bool askedWith(const TenantStandIn &api, const QString &path, const QString &item, const QString &value) {
    for (const StandInRequest &request : api.requestsTo("GET", path)) {
        // An item the query does not have reads as an empty string, so the value looked for must
        // not be empty.
        if (QUrlQuery(request.query).queryItemValue(item) == value) return true;
    }
    return false;
}

const QString kBalances = QStringLiteral("/api/v2/stock/balances");
const QString kMovesPath = QStringLiteral("/api/v2/stock/moves");

class StockViewsTest : public StockDeskTest {};

TEST_F(StockViewsTest, BalancesFollowTheWarehouseAndTheZerosChip) {
    const std::string branch = std::to_string(warehouseId(1));
    auto *screen = open<StocksPage>("/erp/inventory/stocks?warehouse=" + branch);
    // Rows alone are not enough, as a list may still be loading its first page; both conditions
    // together mean that the rows shown have settled.
    ASSERT_TRUE(pumpUntil([&] { return screen->list()->model()->dataRows() > 0 && !screen->list()->model()->loadingFirst(); }));
    EXPECT_EQ(screen->warehouse(), warehouseId(1));
    EXPECT_TRUE(screen->allWarehousesChip()->isVisibleTo(screen));
    EXPECT_TRUE(askedWith(api, kBalances, QStringLiteral("warehouse_id"), QString::fromStdString(branch)));
    // The hide-zeros chip starts switched on, so no request so far may have asked for the zero
    // balances.
    EXPECT_FALSE(askedWith(api, kBalances, QStringLiteral("nonzero"), QStringLiteral("false")));
    // The rows without zeros are the baseline; the list must grow beyond it when the chip is
    // switched off.
    const int branchRows = screen->list()->model()->dataRows();
    // The hide-zeros chip off sends false and brings the zero balances.
    QTest::mouseClick(screen->hideZerosChip(), Qt::LeftButton);
    // The request alone does not show that its answer has arrived, so the wait also asks for more
    // rows than the baseline.
    ASSERT_TRUE(pumpUntil([&] { return askedWith(api, kBalances, QStringLiteral("nonzero"), QStringLiteral("false")) &&
                                       !screen->list()->model()->loadingFirst() && screen->list()->model()->dataRows() > branchRows; }));
    // Stays false when no row shows a figure of 0, so the test also fails if the chip brought no
    // zero balances.
    bool zeroIsRed = false;
    PagedListModel *model = screen->list()->model();
    for (int row = 0; row < model->dataRows(); ++row) {
        if (model->index(row, 0).data(StockRole::figure).toString() == QLatin1String("0")) {
            zeroIsRed = model->index(row, 0).data(StockRole::figureColour).value<QColor>() == AppColor::error;
        }
    }
    EXPECT_TRUE(zeroIsRed);
    // Marks the end of the requests made so far, so that the wait looks only at those sent after
    // the click.
    const qsizetype before = api.requestsTo("GET", kBalances).size();
    QTest::mouseClick(screen->allWarehousesChip(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] {
        const QList<StandInRequest> asked = api.requestsTo("GET", kBalances);
        for (qsizetype at = before; at < asked.size(); ++at) {
            // For all warehouses the parameter is left out, not sent empty. Once such a request is
            // found, the wait goes on only until the first page has loaded.
            if (!QUrlQuery(asked[at].query).hasQueryItem("warehouse_id")) return !screen->list()->model()->loadingFirst();
        }
        return false;
    }));
    // The chip is offered only while the list is narrowed to one warehouse.
    EXPECT_FALSE(screen->allWarehousesChip()->isVisibleTo(screen));
}

TEST_F(StockViewsTest, AnAnswerForAnEarlierWarehouseIsDropped) {
    // The main warehouse's balances come late; the branch's are chosen meanwhile.
    const StandInHandler served = api.handler("GET", kBalances);
    const QString slow = QString::number(warehouseId(0));
    int lateSent = 0;
    // The new route wraps the handler kept above: the data stay the tenant's own, and only answers
    // for the main warehouse are held back and counted.
    api.route("GET", kBalances, [served, slow, &lateSent](const StandInRequest &request) {
        StandInReply reply = served(request);
        if (QUrlQuery(request.query).queryItemValue("warehouse_id") == slow) {
            ++lateSent;
            reply.after(400);
        }
        return reply;
    });
    auto *screen = open<StocksPage>("/erp/inventory/stocks");
    ASSERT_TRUE(pumpUntil([&] { return screen->list()->model()->dataRows() > 0 && !screen->list()->model()->loadingFirst(); }));
    screen->chooseWarehouse(warehouseId(0));
    // The slow request must have reached the server before the branch is chosen; otherwise there
    // might be no late answer to drop.
    ASSERT_TRUE(pumpUntil([&] { return lateSent == 1; }));
    screen->chooseWarehouse(warehouseId(1));
    ASSERT_TRUE(pumpUntil([&] { return !screen->list()->model()->loadingFirst() && screen->list()->model()->dataRows() > 0; }));
    // Long enough for the late answer to have come back; it must change nothing.
    QElapsedTimer waited;
    waited.start();
    // The wait keeps events running for a second and a half instead of sleeping, so that the late
    // answer can really be delivered to the model. The result is not needed; only the time passed
    // matters.
    pumpUntil([&] { return waited.elapsed() > 1500; });
    PagedListModel *model = screen->list()->model();
    for (int row = 0; row < model->dataRows(); ++row) {
        // The first line of each row ends with the warehouse code in brackets, so a single row
        // from the main warehouse would show up here.
        EXPECT_TRUE(model->index(row, 0).data(StockRole::lines).toList().front().value<StockMark>().text.contains(QStringLiteral("(WH2)")));
    }
}

TEST_F(StockViewsTest, TypingQuicklySearchesOnceAfterThePause) {
    auto *screen = open<StocksPage>("/erp/inventory/stocks");
    ASSERT_TRUE(pumpUntil([&] { return screen->list()->model()->dataRows() > 0; }));
    const int before = requestsTo("GET", kBalances);
    screen->search()->field()->setFocus();
    typeKeys(screen->search()->field(), QStringLiteral("IT0000"));
    // Counted right after the last key, while the pause is still running: no keystroke may send a
    // request of its own.
    EXPECT_EQ(requestsTo("GET", kBalances), before);
    ASSERT_TRUE(pumpUntil([&] { return requestsTo("GET", kBalances) > before && !screen->list()->model()->loadingFirst(); }));
    // Leaves time for a second search to go out, so that the count of exactly one more means
    // something.
    desk::settle();
    EXPECT_EQ(requestsTo("GET", kBalances), before + 1);
    // The six characters go out as one search with the whole text.
    EXPECT_EQ(lastQuery(api, kBalances).queryItemValue("q"), QStringLiteral("IT0000"));
}

// The row data are computed from a balance made by hand, without a screen or a request, so each
// case changes one value only.
TEST_F(StockViewsTest, BalanceRowsShowCostsOnlyWithTheRight) {
    rest::StockBalance row;
    row.name = "صنف";
    row.sku = "IT1";
    row.warehouse = "الرئيسي";
    row.warehouseCode = "WH1";
    row.qty = 5;
    row.avgCost = 0;
    row.totalValue = 12.5;
    // The row is captured by reference, so every call sees the values set just before it.
    const auto line = [&](bool cost) {
        return features::stock::balanceRowData(row, cost, StockRole::lines).toList().front().value<StockMark>().text;
    };
    // An average cost of zero is not printed, even with the right to see costs.
    EXPECT_EQ(line(true), QStringLiteral("IT1 · الرئيسي (WH1)"));
    EXPECT_FALSE(features::stock::balanceRowData(row, true, StockRole::figureSecond).toString().isEmpty());
    row.avgCost = 2.5;
    // With the right, the cost is added at the end of the line with two decimals, 2.5 becoming
    // 2.50.
    EXPECT_TRUE(line(true).endsWith(StockTexts::costPrefix() + QStringLiteral("2.50")));
    EXPECT_EQ(line(false), QStringLiteral("IT1 · الرئيسي (WH1)"));
    // Without the right, the second figure is empty although the row still has a total value of
    // 12.5.
    EXPECT_TRUE(features::stock::balanceRowData(row, false, StockRole::figureSecond).toString().isEmpty());
    // The colour follows the quantity and does not depend on the cost right: 5 is green and -1 is
    // red.
    EXPECT_EQ(features::stock::balanceRowData(row, false, StockRole::figureColour).value<QColor>(), AppColor::success);
    row.qty = -1;
    EXPECT_EQ(features::stock::balanceRowData(row, false, StockRole::figureColour).value<QColor>(), AppColor::error);
}

TEST_F(StockViewsTest, LedgerWithoutAndWithAnItem) {
    auto *none = open<StockMovementsPage>("/erp/inventory/movements");
    // The kinds load without an item too, so their arrival shows that the screen has started its
    // work before the test looks for moves that must not be requested.
    ASSERT_TRUE(pumpUntil([&] { return !none->kinds().isEmpty(); }));
    desk::settle();
    EXPECT_EQ(none->list()->emptyView()->messageLabel()->text(), StockTexts::pickItemFirst());
    EXPECT_EQ(requestsTo("GET", kMovesPath), 0);

    const std::int64_t id = itemId(0);
    auto *screen = open<StockMovementsPage>("/erp/inventory/movements?item=" + std::to_string(id));
    // The item, its stock card and the moves are all awaited, as the checks that follow use the
    // loaded screen.
    ASSERT_TRUE(pumpUntil([&] { return screen->item() && screen->stockCard() && screen->list()->model()->dataRows() > 0; }));
    EXPECT_EQ(screen->itemText()->text(), QString::fromStdString(asString(jsonField(item(0), "name")) + " (" +
                                                                 asString(jsonField(item(0), "sku")) + ")"));
    EXPECT_TRUE(screen->kindField()->isVisibleTo(screen));
    EXPECT_EQ(screen->kindField()->itemText(0), StockTexts::stockAll());
    EXPECT_EQ(lastQuery(api, kMovesPath).queryItemValue("item_id").toLongLong(), id);
    // A date bound goes out, and clearing it takes it away again.
    screen->setFrom(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    // The bound is sent as a plain date, without the time of day.
    ASSERT_TRUE(pumpUntil([&] { return lastQuery(api, kMovesPath).queryItemValue("from") == QLatin1String("2020-01-01"); }));
    screen->setFrom(std::nullopt);
    ASSERT_TRUE(pumpUntil([&] { return !lastQuery(api, kMovesPath).hasQueryItem("from") && !screen->list()->model()->loadingFirst(); }));
    const int kind = screen->kindField()->findData(QStringLiteral("opening"));
    // Index 0 is the entry for all kinds and -1 means not found, so only a value above zero is a
    // real kind.
    ASSERT_GT(kind, 0);
    screen->kindField()->setCurrentIndex(kind);
    // Setting the index does not emit activated, which Qt keeps for a person's choice, so it is
    // emitted here.
    emit screen->kindField()->activated(kind);
    ASSERT_TRUE(pumpUntil([&] { return lastQuery(api, kMovesPath).queryItemValue("kind") == QLatin1String("opening"); }));
}

TEST_F(StockViewsTest, WithoutKindsTheKindFilterStaysHidden) {
    // The failure is queued before the screen opens, because the kinds are requested while it
    // loads.
    api.enqueue("GET", QStringLiteral("/api/v2/stock/kinds"), StandInReply::error(500, QStringLiteral("ERR_SERVER")));
    auto *screen = open<StockMovementsPage>("/erp/inventory/movements?item=" + std::to_string(itemId(0)));
    // The moves must still arrive when the kinds fail: only the filter is lost, not the ledger.
    ASSERT_TRUE(pumpUntil([&] { return screen->list()->model()->dataRows() > 0; }));
    desk::settle();
    EXPECT_FALSE(screen->kindField()->isVisibleTo(screen));
    EXPECT_FALSE(lastQuery(api, kMovesPath).hasQueryItem("kind"));
}

TEST_F(StockViewsTest, MoveCellsSayInOrOut) {
    rest::StockMove move;
    move.kind = "sale";
    move.qty = -5;
    move.balanceQtyAfter = -2;
    const auto cells = [&](bool cost) {
        std::vector<StockCell> out;
        // The cells come packed in QVariants and are unpacked here, so the checks can read label,
        // value and colour directly.
        for (const QVariant &one : features::stock::moveRowData(move, cost, StockRole::cells).toList()) out.push_back(one.value<StockCell>());
        return out;
    };
    std::vector<StockCell> shown = cells(true);
    // The count is asserted before the cells are read by index; without the cost right one of the
    // three drops out.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].label, StockTexts::moveOut());
    // The sign is carried by the label and the colour, so -5 is shown as an outgoing 5 in red.
    EXPECT_EQ(shown[0].value, QStringLiteral("5"));
    EXPECT_EQ(shown[0].colour, AppColor::error);
    EXPECT_EQ(shown[2].colour, AppColor::error);
    EXPECT_EQ(cells(false).size(), 2u);
    // Zero is the border case: it counts as incoming and green, so only a quantity below zero is
    // outgoing.
    move.qty = 0;
    move.balanceQtyAfter = 3;
    shown = cells(false);
    EXPECT_EQ(shown[0].label, StockTexts::moveIn());
    EXPECT_EQ(shown[0].colour, AppColor::success);
    // A balance that is not negative gets no colour of its own, which an invalid QColor expresses.
    EXPECT_FALSE(shown[1].colour.isValid());
    // A move without a source has no extra lines at all, not an empty one.
    EXPECT_TRUE(features::stock::moveRowData(move, false, StockRole::lines).toList().isEmpty());
    move.sourceType = "stock_transfer";
    // Only the source type is set, so a dash takes the place of the number after the hash.
    EXPECT_EQ(features::stock::moveRowData(move, false, StockRole::lines).toList().front().value<StockMark>().text,
              QStringLiteral("stock_transfer #") + KitTexts::dash());
}

}  // namespace
}  // namespace kelu

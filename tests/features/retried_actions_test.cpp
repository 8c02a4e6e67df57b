// An action on a record shown (a post, a cancel, a state change) that the server did but whose
// answer never came (a 503 after the write), pressed again by the person who saw it fail: the
// retry carries the first press's idempotency key, so the server answers it with its first answer
// and does nothing again, and the page tells the action done. One row per detail page's action,
// over the program's pages and the stand-ins of every module they read.
#include "back_office_desk.h"
#include "core/l10n/trade_doc_texts.h"
#include "features/purchasing/purchasing_texts.h"
#include "features/sales/sales_doc_texts.h"
#include "support/idempotency_key_of.h"
#include "support/tenant_routes_accounting.h"
#include "support/tenant_routes_parties.h"
#include "support/tenant_routes_purchasing.h"
#include "support/tenant_routes_sales.h"
#include "support/tenant_routes_stock.h"
#include "support/tenant_routes_treasury.h"
#include "support/tenant_routes_vouchers.h"

#include "data/api/inventory/inventory_api.h"
#include "features/stock/stock_texts.h"
#include "features/stock/transfer_receive_dialog.h"
#include "features/treasury/treasury_texts.h"
#include "features/vouchers/voucher_texts.h"

#include <QCoro/QCoroTask>
#include <QPushButton>

#include <functional>

namespace kelu {

namespace {

// What an action asks before it runs: nothing, a yes, a reason, the quantities received (the
// rest of every line, as offered).
enum class Asks { nothing, yes, reason, quantities };

class RetriedActionTest : public BackOfficeDeskTest {
protected:
    void seed(ErpStore &demo) override {
        seedDemoParties(demo);
        seedSalesDocuments(demo, localToday());
        seedStockOpening(demo, localToday());
        seedPurchaseDocuments(demo, localToday());
        seedPaymentVouchers(demo, localToday());
        seedTreasuryDemo(demo, localToday());
    }
    // The vouchers' routes answer the receipts in place of the sales module's.
    void installRoutes() override {
        installSalesRoutes(api, store);
        installStockRoutes(api, store);
        installPurchasingRoutes(api, store);
        installVoucherRoutes(api, store);
        installAccountingRoutes(api, store);
        installTreasuryRoutes(api, store);
    }
    void registerPages(PageRegistry &) override {}

    void SetUp() override {
        BackOfficeDeskTest::SetUp();
        useTheProgramAsTheDemoManager({});
        for (const char *right : {"sales.documents.view", "sales.documents.post", "sales.documents.cancel", "treasury.vouchers.view",
                                  "treasury.vouchers.post", "treasury.vouchers.cancel", "purchasing.documents.view",
                                  "purchasing.documents.post", "purchasing.documents.cancel", "treasury.transfers.view",
                                  "treasury.transfers.post", "treasury.transfers.cancel", "inventory.transfers.view",
                                  "inventory.transfers.post", "inventory.transfers.cancel"}) {
            session.permissions[right] = true;
        }
    }

public:
    // The id of the n-th record of the collection in that status (0 when there is none).
    std::int64_t nth(const char *collection, const char *status, std::size_t n = 0,
                     const std::function<bool(const Json &)> &also = {}) {
        for (const Json &record : store->collection(collection)) {
            if (asString(jsonField(record, "status")) != status || (also && !also(record))) continue;
            if (n-- == 0) return asInt(jsonField(record, "id"));
        }
        return 0;
    }
    // A draft stock transfer of five of the first item, from the first warehouse to the second.
    std::int64_t stockDraft() {
        const Json &item = store->collection("items").front();
        const std::vector<Json> &warehouses = store->collection("warehouses");
        const Json line{{"id", ++store->nextId}, {"item_id", jsonField(item, "id")}, {"item_unit_id", nullptr}, {"qty", 5.0},
                        {"qty_base", 5.0}, {"received_qty_base", 0.0}, {"notes", nullptr}};
        const Json doc{{"number", ""},           {"status", "draft"},
                       {"in_transit", false},    {"posted_at", nullptr},
                       {"received_at", nullptr}, {"cancel_reason", nullptr},
                       {"document_date", apiDate(localToday())},
                       {"from_warehouse_id", jsonField(warehouses[0], "id")},
                       {"to_warehouse_id", jsonField(warehouses[1], "id")},
                       {"notes", nullptr},       {"lines", Json::array({line})}};
        return asInt(jsonField(store->add("stock-transfers", doc), "id"));
    }
    // A stock transfer on the way: a draft posted through the API.
    std::int64_t stockInTransit() {
        const std::int64_t id = stockDraft();
        InventoryApi inventory(v2);
        QCoro::waitFor(inventory.postTransfer(id));
        return id;
    }

    // The action's button on the page shown: its object name or its "action" property.
    static QPushButton *actionOn(QWidget *page, const QString &name) {
        for (QPushButton *button : page->findChildren<QPushButton *>()) {
            if (!button->isVisibleTo(page)) continue;
            if (button->objectName() == name || button->property("action").toString() == name) return button;
        }
        return nullptr;
    }
    static QString told(QWidget *page) {
        Snackbar *said = Snackbar::showingOn(page);
        return said ? said->message() : QString();
    }
    // Takes away what the window tells, so that the next words are the next outcome's.
    static void dismissTold(QWidget *page) {
        while (Snackbar *said = Snackbar::showingOn(page)) delete said;
    }
    // Presses the action once it can be pressed and answers what it asks.
    static bool press(QWidget *page, const QString &name, Asks asks) {
        QPushButton *button = nullptr;
        if (!pumpUntil([&] { return (button = actionOn(page, name)) != nullptr && button->isEnabled(); })) return false;
        QTest::mouseClick(button, Qt::LeftButton);
        if (asks == Asks::yes) return desk::confirmShown();
        if (asks == Asks::reason) return desk::answerPrompt(QStringLiteral("سبب التجربة"));
        if (asks == Asks::quantities) {
            using features::stock::TransferReceiveDialog;
            if (!pumpUntil([] { return shownTopLevel<TransferReceiveDialog>() != nullptr; })) return false;
            QTest::mouseClick(shownTopLevel<TransferReceiveDialog>()->receiveButton(), Qt::LeftButton);
        }
        return true;
    }
};

TEST_F(RetriedActionTest, AnActionWhoseAnswerWasLostIsDoneOnceWhenPressedAgain) {
    struct Row {
        const char *what;
        // The record the action is taken on (its id), made or found in the store.
        std::function<std::int64_t(RetriedActionTest &)> record;
        // The page's location without the id, the collection and the action's request path ("%1"
        // the id).
        std::string location;
        const char *collection;
        QString path;
        QString button;
        Asks asks;
        // The record's status once the action is done, and what the page tells.
        const char *status;
        QString done;
    };
    const auto unsettled = [](const Json &doc) { return asDouble(jsonField(doc, "settled_amount")) < 0.005; };
    const std::vector<Row> rows = {
        {"sales invoice, post", [](RetriedActionTest &t) { return t.nth("sales-invoices", "draft", 0); }, "/erp/invoices/",
         "sales-invoices", QStringLiteral("/api/v2/sales-invoices/%1/post"), QStringLiteral("post"), Asks::yes, "posted",
         TradeDocTexts::salesDocDocPosted()},
        {"sales invoice, cancel", [](RetriedActionTest &t) { return t.nth("sales-invoices", "draft", 1); }, "/erp/invoices/",
         "sales-invoices", QStringLiteral("/api/v2/sales-invoices/%1/cancel"), QStringLiteral("cancel"), Asks::reason, "cancelled",
         SalesDocTexts::salesDocDocCancelled()},
        {"receipt voucher, post", [](RetriedActionTest &t) { return t.nth("receipts", "draft"); }, "/erp/receipts/", "receipts",
         QStringLiteral("/api/v2/receipts/%1/post"), QStringLiteral("post"), Asks::yes, "posted", SalesDocTexts::voucherPosted()},
        {"payment voucher, post", [](RetriedActionTest &t) { return t.nth("payments", "draft"); }, "/erp/accounting/payments/",
         "payments", QStringLiteral("/api/v2/payments/%1/post"), QStringLiteral("post"), Asks::yes, "posted", VoucherTexts::vchPosted()},
        {"payment voucher, cancel of a posted one", [](RetriedActionTest &t) { return t.nth("payments", "posted"); },
         "/erp/accounting/payments/", "payments", QStringLiteral("/api/v2/payments/%1/cancel"), QStringLiteral("cancel"), Asks::reason,
         "cancelled", VoucherTexts::vchCancelled()},
        {"purchase invoice, post", [](RetriedActionTest &t) { return t.nth("purchase-invoices", "draft"); }, "/erp/inventory/purchases/",
         "purchase-invoices", QStringLiteral("/api/v2/purchase-invoices/%1/post"), QStringLiteral("post"), Asks::yes, "posted",
         TradeDocTexts::purPosted()},
        {"purchase invoice, cancel of a posted one",
         [unsettled](RetriedActionTest &t) { return t.nth("purchase-invoices", "posted", 0, unsettled); }, "/erp/inventory/purchases/",
         "purchase-invoices", QStringLiteral("/api/v2/purchase-invoices/%1/cancel"), QStringLiteral("cancel"), Asks::reason, "cancelled",
         PurchasingTexts::purDocCancelled()},
        {"fund transfer, post", [](RetriedActionTest &t) { return t.nth("fund-transfers", "draft"); }, "/erp/accounting/transfers/",
         "fund-transfers", QStringLiteral("/api/v2/fund-transfers/%1/post"), QStringLiteral("post"), Asks::nothing, "posted",
         TreasuryTexts::trfPosted()},
        {"fund transfer, cancel of a posted one", [](RetriedActionTest &t) { return t.nth("fund-transfers", "posted"); },
         "/erp/accounting/transfers/", "fund-transfers", QStringLiteral("/api/v2/fund-transfers/%1/cancel"), QStringLiteral("cancel"),
         Asks::reason, "cancelled", TreasuryTexts::trfCancelled()},
        {"stock transfer, post into transit", [](RetriedActionTest &t) { return t.stockDraft(); }, "/erp/inventory/transfers/",
         "stock-transfers", QStringLiteral("/api/v2/stock-transfers/%1/post"), QStringLiteral("transferPost"), Asks::yes, "posted",
         StockTexts::transferPosted()},
        {"stock transfer, received whole", [](RetriedActionTest &t) { return t.stockInTransit(); }, "/erp/inventory/transfers/",
         "stock-transfers", QStringLiteral("/api/v2/stock-transfers/%1/receive"), QStringLiteral("transferReceive"), Asks::quantities,
         "posted", StockTexts::transferReceived()},
        {"stock transfer, cancel on the way", [](RetriedActionTest &t) { return t.stockInTransit(); }, "/erp/inventory/transfers/",
         "stock-transfers", QStringLiteral("/api/v2/stock-transfers/%1/cancel"), QStringLiteral("transferCancel"), Asks::reason,
         "cancelled", StockTexts::stockDocCancelled()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const std::int64_t id = row.record(*this);
        ASSERT_NE(id, 0);
        push(row.location + std::to_string(id));
        QWidget *page = stack->top();
        const QString path = row.path.arg(id);
        ASSERT_EQ(requestsTo("POST", path), 0);

        // The server does the action and answers 503: the person sees a failure and presses again.
        store->failAfterNextWrite = true;
        dismissTold(page);
        ASSERT_TRUE(press(page, row.button, row.asks));
        ASSERT_TRUE(pumpUntil([&] { return requestsTo("POST", path) == 1 && !told(page).isEmpty(); }));
        EXPECT_NE(told(page).toStdString(), row.done.toStdString());
        ASSERT_EQ(asString(jsonField(*store->find(row.collection, id), "status")), row.status);
        const std::map<std::string, std::vector<Json>> done = store->records;

        dismissTold(page);
        ASSERT_TRUE(press(page, row.button, row.asks));
        ASSERT_TRUE(pumpUntil([&] { return requestsTo("POST", path) == 2 && !told(page).isEmpty(); }));
        EXPECT_EQ(told(page).toStdString(), row.done.toStdString());
        // Nothing more was done: no second posting, no second reversal.
        EXPECT_TRUE(store->records == done);
        const QList<StandInRequest> sent = api.requestsTo("POST", path);
        EXPECT_FALSE(keyOf(sent[0]).isEmpty());
        EXPECT_EQ(keyOf(sent[0]).toStdString(), keyOf(sent[1]).toStdString());
        // The record loads again, done: the action is no longer offered.
        EXPECT_TRUE(pumpUntil([&] { return actionOn(page, row.button) == nullptr; }));
        desk::closeDialogs();
    }
}

}  // namespace

}  // namespace kelu

// The demo's back-office manager reaches the stock screens in the program: the shell's page
// list builds each of them, and the manager's rights open every one unlocked, with the actions
// the Must-show steps use.
#include "features/stock/stock_desk.h"
#include "support/demo_tenant_manager.h"
#include "support/tenant_routes_device.h"

#include "features/stock/inventory_home_page.h"
#include "features/stock/inventory_reports_page.h"
#include "features/stock/inventory_settings_page.h"
#include "features/stock/stock_count_page.h"
#include "features/stock/stock_counts_page.h"
#include "features/stock/stock_movements_page.h"
#include "features/stock/stock_transfer_form_page.h"
#include "features/stock/stock_transfers_page.h"
#include "features/stock/stocks_page.h"
#include "presentation/kit/submit_button.h"
#include "shell/feature_pages.h"

#include <QPushButton>

namespace kelu {
namespace {

// Opens the stock screens by their paths under the demo manager's session and checks that they are
// unlocked or offer their main action. The session and the page list are set up first, since each
// push builds its page from them. Where an action appears only after loading, the test pumps
// events until it is there.
class StockReachTest : public StockDeskTest {};

TEST_F(StockReachTest, TheDemoManagerOpensEveryStockScreenUnlocked) {
    // The wrapper stops the test if the helper fails fatally. An ASSERT inside the helper would by
    // itself only leave the helper, and the pushes below would run without the setup.
    ASSERT_NO_FATAL_FAILURE(useTheProgramAsTheDemoManager({"InventoryHomePage", "StocksPage", "StockMovementsPage", "StockCountsPage", "StockCountPage",
                               "StockTransfersPage", "StockTransferFormPage", "StockTransferDetailPage", "InventoryReportsPage",
                               "InventorySettingsPage"}));

    const Json count = store->add("stock-counts", Json{{"number", ""}, {"status", "draft"}, {"document_date", apiDate(localToday())},
                                                      {"warehouse_id", warehouseId(0)}, {"frozen_at", nullptr}, {"lines", Json::array()}});
    for (const std::string path : {"/erp/inventory", "/erp/inventory/stocks", "/erp/inventory/movements", "/erp/inventory/reports?report=value",
                                   "/erp/inventory/settings"}) {
        push(path);
        // The cast also shows that the path led to a real page, as a null here fails with the path
        // in the message.
        auto *page = qobject_cast<Page *>(stack->top());
        ASSERT_NE(page, nullptr) << path;
        EXPECT_FALSE(page->locked()) << path;
    }
    push("/erp/inventory/transfers");
    EXPECT_NE(top<features::stock::StockTransfersPage>()->createButton(), nullptr);
    push("/erp/inventory/transfers/new");
    EXPECT_FALSE(top<features::stock::StockTransferFormPage>()->locked());
    push("/erp/inventory/counts");
    EXPECT_NE(top<features::stock::StockCountsPage>()->createButton(), nullptr);
    push("/erp/inventory/counts/" + std::to_string(asInt(jsonField(count, "id"))));
    auto *document = top<features::stock::StockCountPage>();
    // The freeze button depends on the count being loaded, so it is waited for before its state is
    // read.
    ASSERT_TRUE(pumpUntil([&] { return document->freezeButton() != nullptr; }));
    EXPECT_TRUE(document->freezeButton()->isEnabled());
    push("/erp/inventory/settings");
    auto *settingsPage = top<features::stock::InventorySettingsPage>();
    // The field for the cost method appears once the settings have arrived, so it marks the form
    // as ready.
    ASSERT_TRUE(pumpUntil([&] { return settingsPage->fieldOf("inventory.cost_method") != nullptr; }));
    EXPECT_NE(settingsPage->saveButton(), nullptr);
    push("/erp/inventory/reports");
    // All three kinds are listed only for a person with both of the rights that the report rules
    // look at, so this checks the two together.
    EXPECT_EQ(top<features::stock::InventoryReportsPage>()->kinds(), (std::vector<std::string>{"below_min", "value", "margin"}));
}

}  // namespace
}  // namespace kelu

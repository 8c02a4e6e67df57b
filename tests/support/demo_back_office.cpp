#include "support/demo_back_office.h"

#include "support/demo_tenant_erp_bridge.h"
#include "support/demo_tenant_restaurant.h"
#include "support/demo_tenant_till_sales.h"
#include "support/tenant_api_root.h"
#include "support/tenant_routes_accounting.h"
#include "support/tenant_routes_erp.h"
#include "support/tenant_routes_parties.h"
#include "support/tenant_routes_purchasing.h"
#include "support/tenant_routes_rst_settings.h"
#include "support/tenant_routes_sales.h"
#include "support/tenant_routes_stock.h"
#include "support/tenant_routes_treasury.h"
#include "support/tenant_routes_users.h"
#include "support/tenant_routes_vouchers.h"

namespace kelu {

std::shared_ptr<ErpStore> installDemoBackOffice(TenantStandIn &api, const DemoTenant &demo) {
    // The till's standalone receipts, whose path the back office's receipt vouchers take.
    const StandInHandler tillReceipts = api.handler("POST", kApi + QStringLiteral("/receipts"));
    auto store = std::make_shared<ErpStore>();
    const CalendarDay today = localToday();
    seedDemoCompany(*store, today);
    seedDemoParties(*store);
    seedDemoUsers(*store);
    installErpRoutes(api, store);
    installAccountingRoutes(api, store);
    // Transfers, opening balances, cheques due and approvals (after the accounting routes, whose
    // cheques-due answer these replace).
    seedTreasuryDemo(*store, today);
    installTreasuryRoutes(api, store);
    seedSalesDocuments(*store, today);
    installSalesRoutes(api, store);
    // The receipt and payment vouchers, posted onto open documents and the parties' balances.
    seedPaymentVouchers(*store, today);
    installVoucherRoutes(api, store);
    // Opening stock in the two warehouses; transfers, counts and sales move it from there.
    seedStockOpening(*store, today);
    installStockRoutes(api, store);
    // A month of purchase invoices and a return; posting them moves the stock above.
    seedPurchaseDocuments(*store, today);
    installPurchasingRoutes(api, store);
    seedInventorySettings(*demo.settings);
    // The till's uploaded sales, returns and receipts are the back office's documents too.
    recordTillSales(api, demo, store, tillReceipts);
    // The till's catalog is the back office's, and its downloads carry what the back office
    // makes and changes.
    bridgeErpToTill(api, demo, store);
    // The restaurant user's settings route the menu's groups, not the back office's.
    routeRestaurantItemGroups(
        api,
        [device = demo.device](const StandInRequest &request) {
            const QByteArray bearer = request.header("Authorization").value_or(QByteArray()).mid(7);
            return device->tokenUsers.value(QString::fromUtf8(bearer)) == QLatin1String(DemoRestaurant::kUser);
        },
        demoRestaurantGroups());
    return store;
}

}  // namespace kelu

// The local demo tenant: the tenant API stand-in on its own, so that the program can be tried
// without a cloud account. A program built with -DKELU_DEMO_TENANT=ON reaches it at
// https://127.0.0.1:<KELU_DEMO_TENANT_PORT> and trusts the root it writes at each start.
//
// It lies outside tests/support/ so that the support library holds one main only.
#include "support/demo_tenant.h"
#include "support/demo_tenant_erp_bridge.h"
#include "support/demo_tenant_rst_desk.h"
#include "support/tenant_routes_accounting.h"
#include "support/tenant_routes_erp.h"
#include "support/tenant_routes_sales.h"
#include "support/tenant_routes_treasury.h"
#include "support/tenant_routes_purchasing.h"
#include "support/tenant_routes_stock.h"
#include "support/tenant_routes_vouchers.h"
#include "support/demo_tenant_manager.h"
#include "support/demo_tenant_menu_manager.h"
#include "support/demo_tenant_restaurant.h"
#include "support/tenant_routes_rst_settings.h"
#include "support/tenant_routes_erp.h"
#include "support/tenant_routes_parties.h"
#include "support/tenant_routes_users.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#ifndef KELU_DEMO_TENANT_PORT
#define KELU_DEMO_TENANT_PORT 8443
#endif
#ifndef KELU_DEMO_TENANT_CA_FILE
#define KELU_DEMO_TENANT_CA_FILE "demo-tenant/ca.pem"
#endif

using namespace kelu;

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    TenantStandIn tenant;
    if (!tenant.listen(KELU_DEMO_TENANT_PORT)) {
        err << "demo tenant: port " << KELU_DEMO_TENANT_PORT << " is in use\n";
        return 1;
    }

    // The demo as a new owner meets it (tests/support/demo_tenant.h).
    [[maybe_unused]] const DemoTenant demo = installDemoTenant(tenant);
    addDemoManager(*demo.device);
    addDemoMenuManager(*demo.device);
    // Tonight's reservations and the guests' QR requests of the restaurant's desk.
    addDemoRestaurantDesk(*demo.restaurant);
    // The back office: an Arabic demo company with a month of documents up to today.
    auto backOffice = std::make_shared<ErpStore>();
    seedDemoCompany(*backOffice, localToday());
    seedDemoParties(*backOffice);
    seedDemoUsers(*backOffice);
    installErpRoutes(tenant, backOffice);
    installAccountingRoutes(tenant, backOffice);
    // Transfers, opening balances, cheques due and approvals (after the accounting routes, whose
    // cheques-due answer these replace).
    seedTreasuryDemo(*backOffice, localToday());
    installTreasuryRoutes(tenant, backOffice);
    seedSalesDocuments(*backOffice, localToday());
    installSalesRoutes(tenant, backOffice);
    // The receipt and payment vouchers, posted onto open documents and the parties' balances.
    seedPaymentVouchers(*backOffice, localToday());
    installVoucherRoutes(tenant, backOffice);
    // Opening stock in the two warehouses; transfers, counts and sales move it from there.
    seedStockOpening(*backOffice, localToday());
    installStockRoutes(tenant, backOffice);
    followTillSales(tenant, demo, backOffice);
    // A month of purchase invoices and a return; posting them moves the stock above.
    seedPurchaseDocuments(*backOffice, localToday());
    installPurchasingRoutes(tenant, backOffice);
    seedInventorySettings(*demo.settings);
    // The till's catalog downloads carry what the back office makes and changes.
    bridgeErpToTill(tenant, demo, backOffice);
    // The restaurant user's settings route the menu's groups, not the back office's.
    routeRestaurantItemGroups(
        tenant,
        [device = demo.device](const StandInRequest &request) {
            const QByteArray bearer = request.header("Authorization").value_or(QByteArray()).mid(7);
            return device->tokenUsers.value(QString::fromUtf8(bearer)) == QLatin1String(DemoRestaurant::kUser);
        },
        demoRestaurantGroups());

    // Only the root's certificate is written; its key stays in this process.
    const QString caFile = QStringLiteral(KELU_DEMO_TENANT_CA_FILE);
    QDir().mkpath(QFileInfo(caFile).absolutePath());
    QSaveFile file(caFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(tenant.caCertificate().toPem()) < 0 ||
        !file.commit()) {
        err << "demo tenant: cannot write " << caFile << "\n";
        return 1;
    }

    out << "demo tenant: " << tenant.baseUrl() << " (any account ID)\n"
        << "demo tenant: root certificate in " << caFile << "\n";
    out.flush();
    return app.exec();
}

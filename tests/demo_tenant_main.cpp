// The local demo tenant: the tenant API stand-in on its own, so that the program can be tried
// without a cloud account. A program built with -DKELU_DEMO_TENANT=ON reaches it at
// https://127.0.0.1:<KELU_DEMO_TENANT_PORT> and trusts the root it writes at each start.
//
// It lies outside tests/support/ so that the support library holds one main only.
#include "support/generated_catalog.h"
#include "support/tenant_routes_catalog.h"
#include "support/tenant_routes_device.h"
#include "support/tenant_routes_sync.h"
#include "support/tenant_stand_in.h"
#include "support/vendor_web_routes.h"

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

    // Sign-in, device settings, shifts, quick products, the vendor's web service, the catalog
    // and the upload of sales. "/pos/sync" carries shift actions ("sessions") and sales
    // documents alike: each goes to the tenant that keeps it.
    installDeviceRoutes(tenant, std::make_shared<DeviceTenant>());
    installVendorWebRoutes(tenant, std::make_shared<VendorWeb>());
    // The back office's brands, none at start.
    installCatalogRoutes(tenant, std::make_shared<CatalogTenant>());
    const QString syncPath = QStringLiteral("/api/v2/pos/sync");
    const StandInHandler shiftActions = tenant.handler("POST", syncPath);
    auto sales = std::make_shared<SyncTenant>();
    sales->bootstrap = GeneratedCatalog{}.reply();
    installSyncRoutes(tenant, sales);
    const StandInHandler documents = tenant.handler("POST", syncPath);
    tenant.route("POST", syncPath, [shiftActions, documents](const StandInRequest &request) {
        return request.json().contains("sessions") ? shiftActions(request) : documents(request);
    });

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

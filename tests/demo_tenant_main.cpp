// The local demo tenant: the tenant API stand-in on its own, so that the program can be tried
// without a cloud account. A program built with -DKELU_DEMO_TENANT=ON reaches it at
// https://127.0.0.1:<KELU_DEMO_TENANT_PORT> and trusts the root it writes at each start.
//
// It lies outside tests/support/ so that the support library holds one main only.
#include "support/demo_back_office.h"
#include "support/demo_tenant.h"
#include "support/demo_tenant_manager.h"
#include "support/demo_tenant_menu_manager.h"
#include "support/demo_tenant_rst_desk.h"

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
    const DemoTenant demo = installDemoTenant(tenant);
    addDemoManager(*demo.device);
    addDemoMenuManager(*demo.device);
    // Tonight's reservations and the guests' QR requests of the restaurant's desk.
    addDemoRestaurantDesk(*demo.restaurant);
    // The back office: an Arabic demo company with a month of documents up to today.
    installDemoBackOffice(tenant, demo);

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

// The local demo tenant: the tenant API stand-in on its own, so that the program can be tried
// without a cloud account. A program built with -DKELU_DEMO_TENANT=ON reaches it at
// https://127.0.0.1:<KELU_DEMO_TENANT_PORT> and trusts the root it writes at each start. With
// --any-port, a taken port is no failure: the tenant listens on a free one, and the origin it
// serves ("https://127.0.0.1:<port>") goes into the file "origin" beside the root, where such a
// program reads it.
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

    const bool anyPort = app.arguments().contains(QStringLiteral("--any-port"));
    TenantStandIn tenant;
    if (!tenant.listen(KELU_DEMO_TENANT_PORT)) {
        if (!anyPort) {
            err << "demo tenant: port " << KELU_DEMO_TENANT_PORT << " is in use\n";
            return 1;
        }
        if (!tenant.listen(0)) {
            err << "demo tenant: no free port on 127.0.0.1\n";
            return 1;
        }
        err << "demo tenant: port " << KELU_DEMO_TENANT_PORT << " is in use, serving on " << tenant.port()
            << " instead\n";
    }

    // The demo as a new owner meets it (tests/support/demo_tenant.h).
    const DemoTenant demo = installDemoTenant(tenant);
    addDemoManager(*demo.device);
    addDemoMenuManager(*demo.device);
    // Tonight's reservations and the guests' QR requests of the restaurant's desk.
    addDemoRestaurantDesk(*demo.restaurant);
    // The back office: an Arabic demo company with a month of documents up to today.
    installDemoBackOffice(tenant, demo);

    // Only the root's certificate is written; its key stays in this process. The origin goes
    // first: a script waits for the root, and then finds the origin already there.
    const QString caFile = QStringLiteral(KELU_DEMO_TENANT_CA_FILE);
    const QString folder = QFileInfo(caFile).absolutePath();
    QDir().mkpath(folder);
    const auto write = [&err](const QString &path, const QByteArray &bytes) {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
        err << "demo tenant: cannot write " << path << "\n";
        return false;
    };
    const QString origin = tenant.origin();
    if (!write(folder + QStringLiteral("/origin"), origin.toUtf8() + '\n')) return 1;
    if (!write(caFile, tenant.caCertificate().toPem())) return 1;

    out << "demo tenant: " << tenant.baseUrl() << " (any account ID)\n"
        << "demo tenant: root certificate in " << caFile << "\n";
    out.flush();
    return app.exec();
}

#include "owner_program_fixture.h"

#include "../erp/program_back_office.h"

#include "support/demo_back_office.h"
#include "support/demo_tenant_manager.h"
#include "support/pump_until.h"
#include "support/tenant_routes_accounting.h"
#include "support/tenant_routes_erp.h"
#include "support/tenant_routes_parties.h"
#include "support/tenant_routes_purchasing.h"
#include "support/tenant_routes_sales.h"
#include "support/tenant_routes_stock.h"
#include "support/tenant_routes_treasury.h"
#include "support/tenant_routes_users.h"
#include "support/tenant_routes_vouchers.h"

#include "core/session/app_session.h"
#include "presentation/kit/page.h"
#include "shell/app_router.h"
#include "shell/kelu_app.h"

#include <set>

namespace kelu {

namespace {

const char *const kOwnerToken = "owner-token";

// Every right, service and feature the back office's menu names, with the demo manager's rights
// to make and change records.
Json ownerSession(const BackOfficeRows &rows) {
    // A set, because the staff's rights and the menu's overlap and each right should be listed
    // once.
    std::set<std::string> permissions;
    DeviceTenant demoStaff;
    addDemoManager(demoStaff);
    for (const DeviceTenant::User &user : demoStaff.otherUsers) {
        for (const Json &right : jsonField(user.session, "permissions")) permissions.insert(asString(right));
    }
    Json features = Json::object();
    for (const ErpMenuEntry &entry : rows.menuEntries()) {
        for (const MenuTerm &term : entry.terms) {
            // A term without a key names nothing to grant. Of the others, rights and features are
            // collected, and further kinds add nothing here; the services are listed in full
            // below.
            if (!term.key) continue;
            if (term.kind == MenuTerm::can) permissions.insert(term.key);
            if (term.kind == MenuTerm::feature) features[term.key] = true;
        }
    }
    Json rights = Json::array();
    for (const std::string &right : permissions) rights.push_back(right);
    return Json{{"services", Json::array({"pos", "sales", "management", "customers", "accounting", "inventory"})},
                {"permissions", rights},
                {"features", features},
                {"company", {{"name", "Corner Shop"}, {"business_type", "retail"}, {"simple_mode", false}}}};
}

}  // namespace

void OwnerProgramFixture::SetUp() {
    ShellFixture::SetUp();
    demo = installDemoTenant(api);
    // The back office as the demo program lays it out.
    store = installDemoBackOffice(api, demo);

    DeviceTenant::User owner;
    owner.username = QStringLiteral("owner1");
    owner.password = QStringLiteral("owner pass");
    owner.name = QStringLiteral("Huda");
    owner.cashier = Json{{"id", 12},         {"name", "Huda"},     {"username", "owner1"}, {"type", 1},
                         {"is_admin", true}, {"can_return", true}, {"can_receipt", true},  {"discount_limit", 100},
                         {"cash_account_id", 12}};
    owner.session = ownerSession(programBackOffice());
    demo.device->otherUsers.push_back(owner);
    // The token is known on both sides: the tenant links it to owner1 here, and storage gets the
    // same string below, so requests that carry it are the owner's.
    demo.device->userTokens.insert(QString::fromLatin1(kOwnerToken));
    demo.device->tokenUsers.insert(QString::fromLatin1(kOwnerToken), owner.username);
    seedAccount();
    finish(storage->saveCashierToken(QString::fromLatin1(kOwnerToken)));
    finish(storage->saveAppSession(AppSession::fromJson(demo.device->sessionJson(owner.username))));
}

void OwnerProgramFixture::open(const std::string &location) {
    shell->router().go(location);
    KeluApp &window = shell->window();
    ASSERT_TRUE(pumpUntil([&] {
        // Hidden pages are skipped, so one still loading beneath the shown page does not hold up
        // the wait.
        for (Page *page : window.findChildren<Page *>()) {
            if (page->isVisible() && page->state() == Page::State::loading) return false;
        }
        return true;
    })) << location;
    // A few more rounds let events posted by the finished loads run before the test looks at the
    // page.
    for (int pass = 0; pass < 6; ++pass) QCoreApplication::processEvents();
}

}  // namespace kelu

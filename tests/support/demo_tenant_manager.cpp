/*
 * Builds one back-office user and appends it to the device tenant's other users. The user has
 * three parts filled in separately: the sign-in fields, the cashier record with its till limits,
 * and the session with its services and permissions. The permissions are gathered first, as the
 * session takes a copy of them.
 */
#include "support/demo_tenant_manager.h"

namespace kelu {

void addDemoManager(DeviceTenant &device) {
    DeviceTenant::User manager;
    manager.username = QStringLiteral("manager1");
    manager.password = QStringLiteral("s3cret pass");
    manager.name = QStringLiteral("Nadia");
    // The name and username repeat the sign-in fields above by hand, so a change to one needs the
    // same change here.
    manager.cashier = Json{{"id", 11}, {"name", "Nadia"}, {"username", "manager1"}, {"type", 1}, {"is_admin", true}, {"can_return", true},
                           {"can_receipt", true}, {"discount_limit", 30}, {"cash_account_id", 12}};
    // Starts the flat list that the loop below extends. Rights are separate for each action:
    // promotions can be deleted while items can only be viewed, created and updated, and treasury
    // transfers have no update right although inventory transfers do.
    Json permissions = Json::array({"pos.sell", "sales.sessions.view", "settings.company.view"});
    for (const char *key : {"parties.parties.view", "parties.parties.create", "parties.parties.update", "treasury.vouchers.view",
                            "treasury.vouchers.create", "treasury.vouchers.post", "sales.documents.view", "accounting.ledger_statements.view",
                            "users.users.view", "users.users.create", "users.users.update", "settings.branches.view",
                            "inventory.warehouses.view", "treasury.cash_accounts.view", "catalog.price_lists.view", "catalog.groups.view",
                            "reports.dashboard.view", "reports.cost.view", "treasury.reports.view", "inventory.reports.view",
                            "platform.approvals.view", "purchasing.documents.view", "catalog.promotions.view",
                            "catalog.promotions.create", "catalog.promotions.update", "catalog.promotions.delete",
                            "catalog.items.view", "catalog.items.create", "catalog.items.update", "catalog.groups.update",
                            "catalog.price_lists.update", "catalog.quick_products.view", "catalog.quick_products.update",
                            "treasury.transfers.view", "treasury.transfers.create", "treasury.transfers.post",
                            "treasury.transfers.cancel", "accounting.journal.view", "accounting.opening.post",
                            "accounting.journal.reverse", "treasury.cheques.update", "treasury.cheques.return",
                            "inventory.transfers.view", "inventory.transfers.create", "inventory.transfers.update",
                            "inventory.transfers.post", "inventory.transfers.cancel", "inventory.balances.view", "inventory.counts.view",
                            "inventory.counts.create", "inventory.counts.update", "inventory.counts.post", "reports.financial.view",
                            "settings.company.update", "inventory.warehouses.update", "sales.documents.create",
                            "sales.documents.update", "sales.documents.post", "sales.documents.cancel",
                            "sales.invoices.credit_override", "reports.builder.view", "treasury.vouchers.cancel",
                            "purchasing.documents.create", "purchasing.documents.update", "purchasing.documents.post",
                            "purchasing.documents.cancel"}) {
        permissions.push_back(key);
    }
    // The list is copied here, so a right pushed after this line would not reach the session.
    manager.session = Json{{"services", Json::array({"pos", "sales", "management", "customers"})}, {"permissions", permissions}};
    // The user is copied in as it stands, so this comes last. Nothing looks for an existing entry:
    // a second call adds a second one.
    device.otherUsers.push_back(manager);
}

}  // namespace kelu

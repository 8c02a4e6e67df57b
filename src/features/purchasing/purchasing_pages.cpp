// The purchasing back-office pages: the purchase invoice and return form, lists and details,
// the suppliers and the warehouses.
#include "data/api/inventory/inventory_api.h"
#include "features/purchasing/purchase_detail_page.h"
#include "features/purchasing/purchase_form_page.h"
#include "features/purchasing/purchases_list_page.h"
#include "features/purchasing/purchasing_apis.h"
#include "features/purchasing/purchasing_paths.h"
#include "features/purchasing/purchasing_texts.h"
#include "features/purchasing/purchasing_titles.h"
#include "features/purchasing/supplier_detail_page.h"
#include "features/purchasing/supplier_form_page.h"
#include "features/purchasing/suppliers_list_page.h"
#include "features/purchasing/warehouses_page.h"
#include "presentation/erp/erp_menu_entry.h"
#include "presentation/erp/erp_route_rows.h"
#include "presentation/navigation/page_registry.h"
#include "presentation/navigation/page_stack.h"

#include <QPointer>

#include "base/time/calendar_day.h"

namespace kelu::features::purchasing {

namespace {

// The routes of the folder's screens, in their match order.
const ErpRouteRow kPurchasingRoutes[] = {
    {"/erp/inventory/warehouses", "WarehousesScreen", "erpWarehouses"},
    {"/erp/inventory/suppliers", "SuppliersScreen", "erpSuppliers"},
    {"/erp/inventory/suppliers/new", "SupplierFormPage", "erpAddSupplier"},
    {"/erp/inventory/suppliers/:id", "SupplierDetailScreen", "erpSupplier", RouteArg::id},
    {"/erp/inventory/suppliers/:id/edit", "SupplierFormPage", "erpEditSupplier", RouteArg::id},
    {"/erp/inventory/purchases", "PurchasesScreen", "erpPurchaseInvoices"},
    {"/erp/inventory/purchases/new", "PurchaseFormPage", "erpNewPurchaseInvoice", RouteArg::none, "", false, "supplier"},
    {"/erp/inventory/purchases/:id", "PurchaseDetailPage", "erpPurchaseInvoice", RouteArg::id},
    {"/erp/inventory/purchase-returns", "PurchasesScreen", "erpPurchaseReturns", RouteArg::none, "", true},
    {"/erp/inventory/purchase-returns/new", "PurchaseFormPage", "erpNewPurchaseReturn", RouteArg::none, "", true,
     "supplier,invoice"},
    {"/erp/inventory/purchase-returns/:id", "PurchaseDetailPage", "erpPurchaseReturn", RouteArg::id, "", true},
};

// The menu entries of the folder's screens.
const ErpMenuEntry kPurchasingMenu[] = {
    {.section = ErpSection::items, .order = 110, .icon = "building", .label = "erpWarehouses",
     .route = "/erp/inventory/warehouses", .terms = {MenuTerm::may("inventory.warehouses.view")},
     .group = "erpGroupStock"},
    {.section = ErpSection::purchases, .order = 10, .icon = "truck", .label = "erpSuppliers",
     .route = "/erp/inventory/suppliers", .terms = {MenuTerm::may("purchasing.documents.view")}},
    {.section = ErpSection::purchases, .order = 20, .icon = "cart", .label = "erpPurchaseInvoices",
     .route = "/erp/inventory/purchases", .terms = {MenuTerm::may("purchasing.documents.view")}, .hub = true},
    {.section = ErpSection::purchases, .order = 30, .icon = "assignment_return", .label = "erpPurchaseReturns",
     .route = "/erp/inventory/purchase-returns", .terms = {MenuTerm::may("purchasing.documents.view")}},
};

// Looks up a number among the page's query values, giving no value when the key is absent, so a
// form opened without it starts unfilled. The keys asked for below, supplier and invoice, are
// those named in the route rows of the two new-document forms.
std::optional<std::int64_t> queryId(const PageContext &context, const char *key) {
    const auto found = context.query.find(key);
    if (found == context.query.end()) return std::nullopt;
    return found->second;
}

// Where a page reached without one under it goes after it closed itself.
std::function<void()> goAfter(std::function<void(const std::string &)> go, std::string location) {
    // Both values are moved into the closure, so it owns them and can run long after the
    // PageContext that supplied them is gone. An empty go makes the call do nothing.
    return [go = std::move(go), location = std::move(location)] {
        if (go) go(location);
    };
}

}  // namespace

// Connects the folder's texts, routes, menu and pages to the registry. The seven page names
// registered here must match the names in the second column of the route rows, where several
// routes share a page: PurchasesScreen serves both the invoice and the return list. Each builder
// runs when its page is wanted, takes what it needs from the context and passes no parent to the
// new page.
void registerPages(PageRegistry &registry) {
    registry.addTexts("PurchasingTitles", PurchasingTitles::table());
    registry.addTexts("PurchasingTexts", PurchasingTexts::table());
    // The rows go in as written, with each "new" path ahead of the ":id" path beside it, so that
    // "new" is tried as a word before it could be taken for an id.
    registry.addBackOfficeRoutes(kPurchasingRoutes);
    registry.addMenuEntries(kPurchasingMenu);
    // One form serves both kinds. The return flag picks the list to go back to, and the supplier
    // and invoice stay empty when the query lacks them.
    registry.addBackOfficePage("PurchaseFormPage", [](const PageContext &context) -> QWidget * {
        PurchaseFormArgs args;
        args.isReturn = context.returnFlag;
        args.supplierId = queryId(context, "supplier");
        args.invoiceId = queryId(context, "invoice");
        // A return goes back to the returns list and an invoice to the purchases list, so these
        // paths must stay equal to the list routes above.
        const std::string list = args.isReturn ? "/erp/inventory/purchase-returns" : "/erp/inventory/purchases";
        return new PurchaseFormPage(PurchasingApis::over(context.api), args, context.session, context.push,
                                      goAfter(context.go, list));
    });
    // The day is read when the page is built, not at registration, so a program left running over
    // a month's end opens the list on the new month.
    registry.addBackOfficePage("PurchasesScreen", [](const PageContext &context) -> QWidget * {
        return new PurchasesListPage(PurchasingApis::over(context.api), context.returnFlag, context.session, context.push,
                                       localToday());
    });
    registry.addBackOfficePage("PurchaseDetailPage", [](const PageContext &context) -> QWidget * {
        // Without an id there is no document to show, and the dereference below needs one, so no
        // page is built.
        if (!context.id) return nullptr;
        return new PurchaseDetailPage(PurchasingApis::over(context.api), *context.id, context.returnFlag, context.session,
                                        context.push);
    });
    registry.addBackOfficePage("SuppliersScreen", [](const PageContext &context) -> QWidget * {
        // This page needs the parties endpoint alone; the rest of the bundle is released once the
        // statement ends.
        return new SuppliersListPage(PurchasingApis::over(context.api).parties, context.session, context.push);
    });
    registry.addBackOfficePage("SupplierDetailScreen", [](const PageContext &context) -> QWidget * {
        // The same rule as for a purchase document: no id, no page.
        if (!context.id) return nullptr;
        return new SupplierDetailPage(PurchasingApis::over(context.api), *context.id, context.session, context.push);
    });
    registry.addBackOfficePage("SupplierFormPage", [](const PageContext &context) -> QWidget * {
        // The id decides between editing and adding. Editing supplier 7 leads back to that
        // supplier's detail, while a new supplier, which has no id yet, leads to the list. The id
        // is also passed on as it is, empty for a new one.
        const std::string after = context.id ? Paths::supplierDetail(*context.id) : std::string("/erp/inventory/suppliers");
        return new SupplierFormPage(PurchasingApis::over(context.api), context.id, context.session, goAfter(context.go, after));
    });
    registry.addBackOfficePage("WarehousesScreen", [](const PageContext &context) -> QWidget * {
        // Built straight over the context's V2Api, since the page takes the inventory endpoint and
        // nothing else from the bundle.
        return new WarehousesPage(std::make_shared<InventoryApi>(context.api), context.session);
    });
}

}  // namespace kelu::features::purchasing

// The purchasing back-office pages: the purchase invoice and return form, lists and details,
// the suppliers and the warehouses.
#include "data/api/inventory/inventory_api.h"
#include "features/purchasing/purchase_detail_screen.h"
#include "features/purchasing/purchase_form_screen.h"
#include "features/purchasing/purchases_list_screen.h"
#include "features/purchasing/supplier_detail_page.h"
#include "features/purchasing/supplier_form_screen.h"
#include "features/purchasing/suppliers_list_page.h"
#include "features/purchasing/warehouses_page.h"
#include "features/purchasing/purchasing_apis.h"
#include "presentation/shell/page_registry.h"
#include "presentation/shell/page_stack.h"
#include "presentation/shell/routes.h"

#include <QPointer>

#include "base/time/calendar_day.h"

namespace kelu::features::purchasing {

namespace {

std::optional<std::int64_t> queryId(const PageContext &context, const char *key) {
    const auto found = context.query.find(key);
    if (found == context.query.end()) return std::nullopt;
    return found->second;
}

// Where a page reached without one under it goes after it closed itself.
std::function<void()> goAfter(std::function<void(const std::string &)> go, std::string location) {
    return [go = std::move(go), location = std::move(location)] {
        if (go) go(location);
    };
}

}  // namespace

void registerPages(PageRegistry &registry) {
    registry.addBackOfficePage("PurchaseFormScreen", [](const PageContext &context) -> QWidget * {
        PurchaseFormArgs args;
        args.isReturn = context.returnFlag;
        args.supplierId = queryId(context, "supplier");
        args.invoiceId = queryId(context, "invoice");
        const std::string list = args.isReturn ? "/erp/inventory/purchase-returns" : "/erp/inventory/purchases";
        return new PurchaseFormScreen(PurchasingApis::over(context.api), args, context.session, context.push,
                                      goAfter(context.go, list));
    });
    registry.addBackOfficePage("PurchasesScreen", [](const PageContext &context) -> QWidget * {
        return new PurchasesListScreen(PurchasingApis::over(context.api), context.returnFlag, context.session, context.push,
                                       localToday());
    });
    registry.addBackOfficePage("PurchaseDetailScreen", [](const PageContext &context) -> QWidget * {
        if (!context.id) return nullptr;
        return new PurchaseDetailScreen(PurchasingApis::over(context.api), *context.id, context.returnFlag, context.session,
                                        context.push);
    });
    registry.addBackOfficePage("SuppliersScreen", [](const PageContext &context) -> QWidget * {
        return new SuppliersListPage(PurchasingApis::over(context.api).parties, context.session, context.push);
    });
    registry.addBackOfficePage("SupplierDetailScreen", [](const PageContext &context) -> QWidget * {
        if (!context.id) return nullptr;
        return new SupplierDetailPage(PurchasingApis::over(context.api), *context.id, context.session, context.push);
    });
    registry.addBackOfficePage("SupplierFormScreen", [](const PageContext &context) -> QWidget * {
        const std::string after = context.id ? Routes::supplierDetail(*context.id) : std::string("/erp/inventory/suppliers");
        return new SupplierFormScreen(PurchasingApis::over(context.api), context.id, context.session, goAfter(context.go, after));
    });
    registry.addBackOfficePage("WarehousesScreen", [](const PageContext &context) -> QWidget * {
        return new WarehousesPage(std::make_shared<InventoryApi>(context.api), context.session);
    });
}

}  // namespace kelu::features::purchasing

#include "presentation/erp/customers_routes.h"

namespace kelu {

namespace {

const ErpRouteRow kCustomersRows[] = {
    {"/erp/customers", "CustomersListScreen", "الزبائن"},
    {"/erp/customers/new", "CustomerFormScreen", "حساب جديد"},
    {"/erp/customers/:id", "CustomerDetailScreen", "تفاصيل الزبون", RouteArg::id},
    {"/erp/customers/:id/edit", "CustomerFormScreen", "تعديل الحساب", RouteArg::id},
};

}  // namespace

std::span<const ErpRouteRow> customersRoutes() { return kCustomersRows; }

}  // namespace kelu

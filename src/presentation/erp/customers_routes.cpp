/*
 * Hands out the customers pages as a span over a constant table; the new and edit paths share
 * CustomerFormScreen and differ by the id argument.
 */
#include "presentation/erp/customers_routes.h"

namespace kelu {

namespace {

const ErpRouteRow kCustomersRows[] = {
    {"/erp/customers", "CustomersListScreen", "erpCustomers"},
    {"/erp/customers/new", "CustomerFormScreen", "erpNewCustomer"},
    {"/erp/customers/:id", "CustomerDetailScreen", "erpCustomerDetail", RouteArg::id},
    {"/erp/customers/:id/edit", "CustomerFormScreen", "erpEditCustomer", RouteArg::id},
};

}  // namespace

std::span<const ErpRouteRow> customersRoutes() { return kCustomersRows; }

}  // namespace kelu

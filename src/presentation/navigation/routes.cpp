#include "presentation/navigation/routes.h"

#include <array>
#include <utility>

namespace kelu {

namespace Routes {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string with(std::string_view head, std::int64_t id, std::string_view tail = {}) {
    std::string path(head);
    path += std::to_string(id);
    path += tail;
    return path;
}

}  // namespace

std::optional<std::string> serviceFor(std::string_view path) {
    // Tested in this order: the longer back-office prefixes before "/erp".
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> prefixes{{
        {"/pos", "pos"},
        {"/restaurant", "pos"},
        {"/erp/accounting", "accounting"},
        {"/erp/customers", "customers"},
        {"/erp/inventory", "inventory"},
        {"/erp", "management"},
    }};
    for (const auto &[prefix, service] : prefixes) {
        if (startsWith(path, prefix)) return std::string(service);
    }
    return std::nullopt;
}

std::string pathOf(std::string_view location) {
    const std::string_view path = location.substr(0, location.find_first_of("?#"));
    return path.empty() ? std::string("/") : std::string(path);
}

std::string userEdit(std::int64_t id) { return with("/erp/users/", id, "/edit"); }
std::string productEdit(std::int64_t id) { return with("/erp/products/", id, "/edit"); }
std::string promotionEdit(std::int64_t id) { return with("/erp/promotions/", id, "/edit"); }
std::string invoiceDetail(std::int64_t id) { return with("/erp/invoices/", id); }
std::string invoiceEdit(std::int64_t id) { return with("/erp/invoices/", id, "/edit"); }
std::string returnDetail(std::int64_t id) { return with("/erp/returns/", id); }
std::string returnEdit(std::int64_t id) { return with("/erp/returns/", id, "/edit"); }
std::string returnFromInvoice(std::int64_t id) { return with("/erp/returns/new?invoice=", id); }
std::string receiptDetail(std::int64_t id) { return with("/erp/receipts/", id); }
std::string shiftDetail(std::int64_t id) { return with("/erp/shifts/", id); }
std::string customerDetail(std::int64_t id) { return with("/erp/customers/", id); }
std::string customerEdit(std::int64_t id) { return with("/erp/customers/", id, "/edit"); }
std::string accountChildren(std::int64_t id) { return with("/erp/accounting/accounts/", id); }
std::string accountEdit(std::int64_t id) {
    return with("/erp/accounting/accounts/", id, "/edit");
}
std::string statementFor(std::int64_t id) {
    return with("/erp/accounting/statement?account=", id);
}
std::string countDetail(std::int64_t id) { return with("/erp/inventory/counts/", id); }
std::string movementsFor(std::int64_t id) { return with("/erp/inventory/movements?item=", id); }
std::string purchaseDetail(std::int64_t id) { return with("/erp/inventory/purchases/", id); }
std::string purchaseReturnDetail(std::int64_t id) {
    return with("/erp/inventory/purchase-returns/", id);
}
std::string supplierDetail(std::int64_t id) { return with("/erp/inventory/suppliers/", id); }
std::string supplierEdit(std::int64_t id) {
    return with("/erp/inventory/suppliers/", id, "/edit");
}
std::string stockTransferDetail(std::int64_t id) {
    return with("/erp/inventory/transfers/", id);
}

}  // namespace Routes

}  // namespace kelu

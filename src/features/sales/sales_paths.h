// The paths of the sales documents and receipts screens that this folder's own screens open (the rows that
// route them are in sales_pages.cpp). Qt-free.
#pragma once

#include <cstdint>
#include <string>

namespace kelu::features::sales::Paths {

std::string invoiceEdit(std::int64_t id);
std::string returnDetail(std::int64_t id);
std::string returnEdit(std::int64_t id);
std::string returnFromInvoice(std::int64_t id);
std::string receiptDetail(std::int64_t id);

}  // namespace kelu::features::sales::Paths

// Routes: the paths of the program's screens, the service a path needs, and the builders of the
// back-office paths that screens use to open each other. Qt-free.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelu {

namespace Routes {

inline constexpr std::string_view splash = "/splash";
inline constexpr std::string_view setup = "/setup";
inline constexpr std::string_view login = "/login";
inline constexpr std::string_view hub = "/hub";
inline constexpr std::string_view pos = "/pos";
inline constexpr std::string_view restaurant = "/restaurant";
inline constexpr std::string_view device = "/device";
inline constexpr std::string_view posSettings = "/pos/settings";

// The service key a path needs ("pos", "accounting", "customers", "inventory", "management"),
// or none for paths open to every session.
std::optional<std::string> serviceFor(std::string_view path);

// The path part of a location: the text before "?" or "#"; "/" for an empty one.
std::string pathOf(std::string_view location);

std::string userEdit(std::int64_t id);
std::string productEdit(std::int64_t id);
std::string promotionEdit(std::int64_t id);
std::string invoiceDetail(std::int64_t id);
std::string invoiceEdit(std::int64_t id);
std::string returnDetail(std::int64_t id);
std::string returnEdit(std::int64_t id);
std::string returnFromInvoice(std::int64_t id);
std::string receiptDetail(std::int64_t id);
std::string shiftDetail(std::int64_t id);
std::string customerDetail(std::int64_t id);
std::string customerEdit(std::int64_t id);
std::string accountChildren(std::int64_t id);
std::string accountEdit(std::int64_t id);
std::string statementFor(std::int64_t id);
std::string countDetail(std::int64_t id);
std::string movementsFor(std::int64_t id);
std::string purchaseDetail(std::int64_t id);
std::string purchaseReturnDetail(std::int64_t id);
std::string supplierDetail(std::int64_t id);
std::string supplierEdit(std::int64_t id);
std::string stockTransferDetail(std::int64_t id);

}  // namespace Routes

}  // namespace kelu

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

// The path of one record: head, the id, then tail ("/erp/invoices/", 12 gives "/erp/invoices/12").
// A folder builds its own screens' paths with it; the ones below are the paths one folder's
// screens open in another's.
std::string withId(std::string_view head, std::int64_t id, std::string_view tail = {});


std::string invoiceDetail(std::int64_t id);
std::string statementFor(std::int64_t id);
std::string movementsFor(std::int64_t id);

}  // namespace Routes

}  // namespace kelu

// The restaurant reports as the desk shows them, Qt-free: the nine report names in their one
// order, the rows of a reply ("data"."rows", objects only), the columns (the first row's keys in
// the order the reply gave them, without the ids and uuids never shown), a column's heading (its
// key with blanks for "_") and a cell's text: a real number with two decimals, an order type in
// the words given for it, "—" for a missing or null value, anything else as its text.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace kelu {

inline constexpr std::array<const char *, 9> kRstReportNames{
    "order-types", "waiters", "tables", "stations", "options", "tips", "discounts", "cancellations", "kitchen-performance"};

std::vector<nlohmann::ordered_json> rstReportRows(const nlohmann::ordered_json &body);
std::vector<std::string> rstReportColumns(const std::vector<nlohmann::ordered_json> &rows);
std::string rstReportHeading(const std::string &column);
// `orderType` gives the words of an order type ("DELIVERY").
std::string rstReportCell(const nlohmann::ordered_json &row, const std::string &column,
                          const std::function<std::string(const std::string &)> &orderType);

}  // namespace kelu

/*
 * Turns a report reply into rows, column keys, headings and cell texts. rstReportRows filters the
 * reply, rstReportColumns reads the keys of the first row, and each key then serves both for the
 * heading and for finding the cell. A reply of an unexpected shape gives no rows, and no rows give
 * no columns.
 */
#include "restaurant/domain/rst_report_table.h"

#include <algorithm>
#include <charconv>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// Matched as whole keys, so a new id column is shown until it is listed here.
constexpr std::array<const char *, 7> kHiddenReportKeys{"waiter_id",  "table_id",   "station_id", "bill_uuid",
                                                        "session_uuid", "order_uuid", "tables"};

}  // namespace

std::vector<Json> rstReportRows(const Json &body) {
    std::vector<Json> out;
    if (!body.is_object()) return out;
    const auto data = body.find("data");
    if (data == body.end() || !data->is_object()) return out;
    const auto rows = data->find("rows");
    if (rows == data->end() || !rows->is_array()) return out;
    for (const Json &row : *rows)
        if (row.is_object()) out.push_back(row);
    return out;
}

std::vector<std::string> rstReportColumns(const std::vector<Json> &rows) {
    std::vector<std::string> out;
    if (rows.empty()) return out;
    // ordered_json iterates in insertion order, which keeps the reply's column order. A key that
    // appears only in later rows gets no column.
    for (auto it = rows.front().begin(); it != rows.front().end(); ++it) {
        const std::string &key = it.key();
        const bool hidden = std::any_of(kHiddenReportKeys.begin(), kHiddenReportKeys.end(),
                                        [&key](const char *never) { return key == never; });
        if (!hidden) out.push_back(key);
    }
    return out;
}

std::string rstReportHeading(const std::string &column) {
    std::string out = column;
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}

std::string rstReportCell(const Json &row, const std::string &column,
                          const std::function<std::string(const std::string &)> &orderType) {
    // A row that is not an object yields end() as well, so it meets the missing key in the next
    // test.
    const auto found = row.is_object() ? row.find(column) : row.end();
    if (found == row.end() || found->is_null()) return "—";
    const Json &value = *found;
    // Only values stored as reals get decimals: 12.5 becomes "12.50", while the integer 12 stays
    // "12".
    if (value.is_number_float()) {
        // Fixed point, whatever the process's locale.
        char text[64];
        const auto written = std::to_chars(text, text + sizeof text, value.get<double>(), std::chars_format::fixed, 2);
        return std::string(text, written.ptr);
    }
    // Without a function to call, the raw order type is shown by the next line.
    if (column == "order_type" && value.is_string() && orderType) return orderType(value.get<std::string>());
    if (value.is_string()) return value.get<std::string>();
    // Must come before the signed test, which also accepts unsigned values and would turn those
    // above the signed range negative.
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    // Arrays and objects end here and are shown as compact JSON.
    return value.dump();
}

}  // namespace kelu

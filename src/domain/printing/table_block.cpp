/*
 * Gives renderers one shared reading of a table block: tableColumns keeps the column objects, and
 * tableItemCells returns one text for each of them in the same order, so cells and columns can be
 * matched by index.
 */
#include "domain/printing/table_block.h"

#include "domain/printing/print_value.h"

namespace kelu {

std::vector<PrintJson> tableColumns(const PrintJson &block) {
    std::vector<PrintJson> columns;
    if (const PrintJson &list = printMember(block, "columns"); list.is_array())
        for (const auto &c : list)
            if (c.is_object()) columns.push_back(c);
    return columns;
}

// A number or any text other than "auto" makes the column fixed.
bool tableColumnIsAuto(const PrintJson &column) {
    const PrintJson &w = printMember(column, "width");
    return w.is_null() || (w.is_string() && w.get_ref<const std::string &>() == "auto");
}

std::vector<std::string> tableItemCells(const std::vector<PrintJson> &columns, const PrintJson &item,
                                        bool beforeDiscount) {
    std::vector<std::string> cells;
    cells.reserve(columns.size());
    for (const auto &c : columns) {
        const std::string key = printText(printMember(c, "key"));
        // Held as a pointer so that it can be switched to the undiscounted figure; when that is
        // null the normal total stays.
        const PrintJson *value = &printMember(item, key);
        if (beforeDiscount && key == "total") {
            const PrintJson &before = printMember(item, "total_before_discount");
            if (!before.is_null()) value = &before;
        }
        cells.push_back(printText(*value));
    }
    return cells;
}

}  // namespace kelu

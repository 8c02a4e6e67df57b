// The parts of a "table" block that every renderer reads the same way: its column objects, which
// of them share the free width, and the cell texts of one item row.
#pragma once

#include "domain/printing/print_definition.h"

#include <string>
#include <vector>

namespace kelu {

// The objects of the block's "columns" list, in order; other entries are skipped.
std::vector<PrintJson> tableColumns(const PrintJson &block);

// True when a column's "width" is missing or "auto": it takes a share of what the fixed ones leave.
bool tableColumnIsAuto(const PrintJson &column);

// The text of each column's "key" in `item`; with `beforeDiscount`, the "total" column shows the
// item's "total_before_discount" where the item has one.
std::vector<std::string> tableItemCells(const std::vector<PrintJson> &columns, const PrintJson &item,
                                        bool beforeDiscount);

}  // namespace kelu

/*
 * Turns a totals block into rows ready to draw, in the block's order, pairing each key's value
 * from `vars` with its label and emphasis.
 */
#include "domain/printing/total_rows.h"

#include "domain/printing/placeholders.h"

namespace kelu {

std::vector<TotalRow> totalRows(const PrintDefinition &definition, const PrintJson &block,
                                const PrintJson &vars, bool rtl, bool fillLabels) {
    std::vector<TotalRow> rows;
    const PrintJson &list = printMember(block, "rows");
    if (!list.is_array()) return rows;
    const PrintJson &labels = printMember(block, "labels");
    const PrintJson &emphasize = printMember(block, "emphasize");
    for (const auto &item : list) {
        // An entry is either an object with a "key" or the bare key itself.
        std::string key;
        if (item.is_object()) key = printText(printMember(item, "key"));
        else if (!item.is_null()) key = printText(item);
        if (key.empty()) continue;
        const PrintJson &value = lookupVar(vars, key);
        // A null value drops the row, which is how a sale without a discount prints no discount
        // line.
        if (value.is_null()) continue;
        TotalRow row;
        row.key = key;
        row.label = definition.rowLabel(labels, key, rtl);
        if (fillLabels) row.label = resolveVars(row.label, vars);
        row.value = printText(value);
        // "emphasize" either names one key or is true, which stands for grand_total.
        row.emphasized = (emphasize.is_string() && emphasize.get_ref<const std::string &>() == key) ||
                         (printIsTrue(emphasize) && key == "grand_total");
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace kelu

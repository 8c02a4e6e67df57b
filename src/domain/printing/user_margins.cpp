/*
 * Widens a print layout's side margins by the user's millimetres, either in a JSON definition or
 * in finished HTML. The JSON path first resolves the definition's current margins, then writes all
 * four sides back, while the HTML path injects a style element.
 */
#include "domain/printing/user_margins.h"

#include "base/json/json_utils.h"
#include "domain/printing/print_definition.h"

#include <algorithm>
#include <cctype>

namespace kelu {

PrintJson withUserMargins(const PrintJson &definition, double left, double right) {
    // Negated comparisons make a NaN margin count as absent too.
    if (!(left > 0) && !(right > 0)) return definition;
    const MarginsMm margins = PrintDefinition(definition, std::nullopt).marginsMm();
    // A paper value that is no object is replaced by a fresh one; otherwise its other members
    // survive.
    const PrintJson &paperValue = printMember(definition, "paper");
    PrintJson paper = paperValue.is_object() ? paperValue : PrintJson::object();
    PrintJson mm = PrintJson::object();
    mm["top"] = margins.top;
    mm["bottom"] = margins.bottom;
    mm["right"] = margins.right + (right > 0 ? right : 0.0);
    mm["left"] = margins.left + (left > 0 ? left : 0.0);
    paper["margins_mm"] = std::move(mm);
    PrintJson out = definition.is_object() ? definition : PrintJson::object();
    out["paper"] = std::move(paper);
    return out;
}

std::string applyUserMargins(const std::string &html, double left, double right) {
    if (!(left > 0) && !(right > 0)) return html;
    const std::string style =
        "<style>html{box-sizing:border-box !important;padding-right:" + shortestDoubleText(right) +
        "mm !important;padding-left:" + shortestDoubleText(left) + "mm !important;}</style>";
    // Lowering byte by byte keeps the length, so an offset found in the copy also fits the
    // original.
    std::string lower = html;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const std::size_t at = lower.find("</head>");
    if (at == std::string::npos) return style + html;
    std::string out = html;
    out.insert(at, style);
    return out;
}

}  // namespace kelu

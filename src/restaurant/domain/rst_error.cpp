/*
 * Looks up error codes, wire strings and texts in one constant table expanded from the same list
 * as the enum, so a code's value is also its row index.
 */
#include "restaurant/domain/rst_error.h"

#include <cstddef>

namespace kelu {

namespace {

struct Row {
    RstError code;
    std::string_view wire;
    RstErrorTexts texts;
};

#define KELU_RST_ERROR_ROW_(name, wire, ar, en, he) Row{RstError::name, wire, RstErrorTexts{ar, en, he}},
constexpr Row kRows[] = {KELU_RST_ERRORS(KELU_RST_ERROR_ROW_)};
#undef KELU_RST_ERROR_ROW_

constexpr RstErrorTexts kGeneral{"تعذّر إتمام العملية. لم يتغير شيء، يرجى المحاولة مرة أخرى.",
                                 "Unable to complete the operation. Nothing was changed. Please try again.",
                                 "לא ניתן להשלים את הפעולה. דבר לא השתנה, נסה שוב."};

const Row &rowOf(RstError code) { return kRows[static_cast<std::size_t>(code)]; }

} // namespace

std::string_view rstErrorWire(RstError code) { return rowOf(code).wire; }

// Scans the rows for an exact match, so case counts.
std::optional<RstError> rstErrorOfWire(std::string_view wire) {
    for (const Row &row : kRows)
        if (row.wire == wire) return row.code;
    return std::nullopt;
}

RstErrorTexts rstErrorTexts(RstError code) {
    const RstErrorTexts &own = rowOf(code).texts;
    // Only the Arabic text is tested, so a row must give all three languages or none; a partial
    // row would hand out a null pointer.
    return own.ar ? own : kGeneral;
}

RstErrorTexts rstGeneralErrorTexts() { return kGeneral; }

}  // namespace kelu

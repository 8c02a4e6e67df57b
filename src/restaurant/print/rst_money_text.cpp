#include "restaurant/print/rst_money_text.h"

#include "base/text/number_text.h"
#include "restaurant/domain/rst_format.h"

#include <cmath>

namespace kelu {

std::string rstMoneyText(double value) {
    if (!std::isfinite(value)) value = 0;
    // The screens' rounding, so a printout never shows another cent than the screen did.
    std::string text = apiNumber(rstRound2(value), 2);
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return text + ".00";
    text.append(2 - (text.size() - point - 1), '0');
    return text;
}

}  // namespace kelu

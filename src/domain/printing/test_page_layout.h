// The built-in test page: a title, a divider, a message with the ten digits, a cut.
#pragma once

#include "domain/printing/print_definition.h"

#include <string>

namespace kelu {

// In the print language `lang` (normalised), without a print language on the definition.
PrintDefinition testPageDefinition(const std::string &paper, const std::string &lang,
                                   double leftMarginMm, double rightMarginMm);

}  // namespace kelu

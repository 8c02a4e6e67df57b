// The text a person reads for a restaurant failure, in the current language (TextTable::current):
// the code's own text from the table of RstError, or the general failure text for a code that
// has none and for a peer's code this program does not know. Screens call it where they show a
// failure; nothing below them chooses words.
#pragma once

#include "restaurant/domain/rst_error.h"

#include <QString>

namespace kelu {

class RstException;

QString rstErrorText(RstError code);
QString rstErrorText(const RstException &failure);

}  // namespace kelu

// The text a print's outcome shows, as UTF-8 for comparing with the expected words.
#pragma once

#include "data/services/printing/print_message.h"

#include <string>

namespace kelu {

inline std::string messageOf(const kelu::PrintResult &result) { return kelu::printMessage(result).toStdString(); }

}  // namespace kelu

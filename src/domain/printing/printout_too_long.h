// The refusal of a printout taller than a receipt may be, and the outcome a print gives for it.
#pragma once

#include "domain/printing/print_result.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace kelu {

struct PrintoutTooLong : std::runtime_error {
    // `maxRows`: the most rows of dots a printout may have.
    explicit PrintoutTooLong(int maxRows);
    int maxRows;
};

// The failure of a print whose preparation threw `error`: tooLong for a PrintoutTooLong (its
// argument the number of rows allowed), else `code` with the error's text.
PrintResult preparationFailure(PrintCode code, const std::exception_ptr &error);

}  // namespace kelu

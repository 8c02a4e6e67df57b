/*
 * Turns an exception caught while preparing a print into a failed outcome.
 */
#include "domain/printing/printout_too_long.h"

#include "base/outcome/exception_text.h"

namespace kelu {

PrintoutTooLong::PrintoutTooLong(int maxRows)
    : std::runtime_error("the printout has more than " + std::to_string(maxRows) + " rows of dots"), maxRows(maxRows) {}

PrintResult preparationFailure(PrintCode code, const std::exception_ptr &error) {
    // Rethrowing reveals the exception's type; `error` must not be null. Any other type falls
    // through to the general failure below.
    try {
        std::rethrow_exception(error);
    } catch (const PrintoutTooLong &tooLong) {
        return PrintResult::failure(PrintCode::tooLong, std::to_string(tooLong.maxRows));
    } catch (...) {
    }
    return PrintResult::failure(code, exceptionText(error));
}

}  // namespace kelu

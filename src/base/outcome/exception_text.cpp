/*
 * Rethrows the held exception to sort it by type; `error` must not be null.
 */
#include "base/outcome/exception_text.h"

namespace kelu {

std::string exceptionText(const std::exception_ptr &error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace kelu

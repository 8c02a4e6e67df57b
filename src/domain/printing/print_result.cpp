/*
 * Makes print outcomes: one shared, immutable success and a new failure from each message handed
 * over.
 */
#include "domain/printing/print_result.h"

namespace kelu {

const PrintResult &PrintResult::success() {
    static const PrintResult ok{true, std::nullopt};
    return ok;
}

PrintResult PrintResult::failure(std::string message) {
    return PrintResult{false, std::move(message)};
}

}  // namespace kelu

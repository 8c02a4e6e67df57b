/*
 * Rethrows the stored exception to read its type and picks between the server's words and the
 * fallback.
 */
#include "presentation/kit/server_message.h"

#include "data/network/api_exception.h"

namespace kelu {

QString serverMessageOr(std::exception_ptr error, const QString &fallback) {
    if (!error) return fallback;
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &api) {
        // A network kind gives the fallback even with a status code, as do blank words.
        const bool answered = api.statusCode().has_value() && api.kind() != ApiErrorKind::network;
        const std::optional<QString> words = api.words();
        if (answered && words && !words->trimmed().isEmpty()) return *words;
    } catch (...) {
    }
    return fallback;
}

}  // namespace kelu

/*
 * Rethrows the stored failure to learn its type: a RstException gives its own code's text,
 * anything else "generic"; error must not be null.
 */
#include "features/rst_devices/lan_failure_text.h"

#include "restaurant/domain/rst_exception.h"

namespace kelu {

QString lanFailureText(std::exception_ptr error, const LanStrings &strings) {
    try {
        std::rethrow_exception(error);
    } catch (const RstException &e) {
        return strings.error(QString::fromStdString(e.code()));
    } catch (...) {
        return strings.error(QStringLiteral("generic"));
    }
}

}  // namespace kelu

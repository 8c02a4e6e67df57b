#include "features/rst_floor/rst_checkout_entry.h"

#include "features/rst_floor/rst_screen_stack.h"
#include "core/l10n/rst_strings.h"

namespace kelu {

QWidget *rstCheckoutPage(const RstFloorDeps &, const QString &) {
    return new RstLaterPage(RstStrings::current()[QStringLiteral("checkout")]);
}

}  // namespace kelu

/*
 * Turns a held-cart result into display text, putting the first argument into the failure message,
 * or an empty string without one.
 */
#include "features/till/held_cart_message.h"

#include "core/l10n/sale_texts.h"

namespace kelu {

QString heldCartMessage(const HeldCartResult &result) {
    switch (result.code) {
    case HeldCartCode::ok: return {};
    case HeldCartCode::failed:
        return SaleTexts::heldOrderFailed(result.args.empty() ? QString() : QString::fromStdString(result.args[0]));
    }
    return {};
}

}  // namespace kelu

// The restaurant checkout, as other folders open it. The floor names the page it wants
// ("checkout?session=<uuid>" or "checkout?order=<uuid>", with "&title=<label>"); the shell reads
// the name back with checkoutTargetOf and builds the screen with checkoutScreen. The screen is
// reached through the floor only, so this folder registers no page of its own.
#pragma once

#include "features/rst_checkout/rst_checkout_deps.h"

class QWidget;

namespace kelu {

class PageRegistry;

namespace features::rst_checkout {

// None when the name is not a checkout page's, or names neither a session nor an order.
std::optional<RstCheckoutTarget> checkoutTargetOf(const QString &pageName);
QWidget *checkoutScreen(RstCheckoutDeps deps, RstCheckoutTarget target);
void registerPages(PageRegistry &registry);

}  // namespace features::rst_checkout

}  // namespace kelu

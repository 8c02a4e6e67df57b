// The order composer, as other folders open it. The floor and the session screen name the page
// they want ("composer?type=<order type>", with "&session=<uuid>", "&seats=<n>" and
// "&title=<label>"); the shell reads the name back with composerOrderOf and builds the screen with
// orderComposer. Once it has sent its order the screen leaves the new order's uuid in its property
// "rstOrderUuid" and closes. It is reached through the floor only, so this folder registers no page
// of its own.
#pragma once

#include "features/rst_composer/rst_composer_deps.h"

#include <optional>

class QWidget;

namespace kelu {

class PageRegistry;

namespace features::rst_composer {

// None when the name is not a composer page's or names no order type.
std::optional<RstComposerOrder> composerOrderOf(const QString &pageName);
QWidget *orderComposer(RstComposerDeps deps, RstComposerOrder order);
void registerPages(PageRegistry &registry);

}  // namespace features::rst_composer

}  // namespace kelu

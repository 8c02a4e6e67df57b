// The pages of the feature folders: each folder's registerPages, called in name order from a
// list the build makes of the folders under src/features/.
#pragma once

namespace kelu {

class PageRegistry;

void registerFeaturePages(PageRegistry &registry);

}  // namespace kelu

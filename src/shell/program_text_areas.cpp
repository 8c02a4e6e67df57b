// Every texts' table of the program, the shared ones and the feature folders' own.
#include "presentation/navigation/page_registry.h"
#include "shell/feature_pages.h"

namespace kelu {

std::vector<AppStrings::Area> programTextAreas() {
    std::vector<AppStrings::Area> areas = AppStrings::areas();
    PageRegistry registry;
    registerFeaturePages(registry);
    areas.insert(areas.end(), registry.texts().begin(), registry.texts().end());
    return areas;
}

}  // namespace kelu

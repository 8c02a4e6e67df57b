// The pages of the feature folders: each folder's registerPages (its page builders, route rows
// and menu entries, and its own texts' table), called in name order from a list the build makes of the folders under
// src/features/.
#pragma once

#include "core/l10n/app_strings.h"

#include <span>
#include <vector>

namespace kelu {

class PageRegistry;

// A feature folder by name, with its registration.
struct FeatureFolder {
    const char *name;
    void (*registerPages)(PageRegistry &registry);
};

// Every feature folder, in name order.
std::span<const FeatureFolder> featureFolders();
// Registers every feature folder's pages, in name order.
void registerFeaturePages(PageRegistry &registry);
// Every texts' table of the program: the shared areas' (AppStrings::areas) and those the feature
// folders hold, for the checks of every text.
std::vector<AppStrings::Area> programTextAreas();

}  // namespace kelu

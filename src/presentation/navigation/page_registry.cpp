/*
 * Fills and searches the page maps. Lookups return a pointer into the map, or null for an unknown
 * key; it survives later additions, but registering the same key again changes what it points to.
 */
#include "presentation/navigation/page_registry.h"

namespace kelu {

void PageRegistry::addPage(std::string path, RouteKind kind, PageBuilder build) {
    _pages[std::move(path)] = Entry{kind, std::move(build)};
}

void PageRegistry::addBackOfficePage(std::string screen, PageBuilder build) {
    _backOfficePages[std::move(screen)] = std::move(build);
}

const PageRegistry::Entry *PageRegistry::page(std::string_view path) const {
    const auto found = _pages.find(path);
    return found == _pages.end() ? nullptr : &found->second;
}

const PageBuilder *PageRegistry::backOfficePage(std::string_view screen) const {
    const auto found = _backOfficePages.find(screen);
    return found == _backOfficePages.end() ? nullptr : &found->second;
}

}  // namespace kelu

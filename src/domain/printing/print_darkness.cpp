/*
 * Maps each darkness to its luminance threshold and name, and keeps the current one in a single
 * atomic shared by the whole process.
 */
#include "domain/printing/print_darkness.h"

#include <atomic>

namespace kelu {

namespace {
std::atomic<PrintDarkness> g_current{PrintDarkness::normal};
}

int printDarknessThreshold(PrintDarkness darkness) {
    switch (darkness) {
    case PrintDarkness::light: return 128;
    case PrintDarkness::dark: return 200;
    case PrintDarkness::normal: break;
    }
    return 170;
}

std::string printDarknessName(PrintDarkness darkness) {
    switch (darkness) {
    case PrintDarkness::light: return "light";
    case PrintDarkness::dark: return "dark";
    case PrintDarkness::normal: break;
    }
    return "normal";
}

PrintDarkness printDarknessFromName(const std::optional<std::string> &name) {
    // An empty optional equals no string, so it falls through to normal, as does "Dark", since
    // case counts.
    if (name == "light") return PrintDarkness::light;
    if (name == "dark") return PrintDarkness::dark;
    return PrintDarkness::normal;
}

// Relaxed order is enough because no other data is published along with this value.
PrintDarkness currentPrintDarkness() { return g_current.load(std::memory_order_relaxed); }
void setCurrentPrintDarkness(PrintDarkness darkness) { g_current.store(darkness, std::memory_order_relaxed); }

}  // namespace kelu

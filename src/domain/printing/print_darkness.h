// How dark a printout is: the luminance below which a dot prints black.
#pragma once

#include <optional>
#include <string>

namespace kelu {

enum class PrintDarkness { light, normal, dark };

// 128, 170 or 200.
int printDarknessThreshold(PrintDarkness darkness);
std::string printDarknessName(PrintDarkness darkness);
// "light", "normal" or "dark"; any other text, none included, gives normal.
PrintDarkness printDarknessFromName(const std::optional<std::string> &name);

// The darkness in force for every conversion; normal until start-up or the printer settings set
// another. Safe to read from any thread.
PrintDarkness currentPrintDarkness();
void setCurrentPrintDarkness(PrintDarkness darkness);

}  // namespace kelu

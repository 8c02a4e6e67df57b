#include "data/services/printing/print_fonts.h"

#include "core/theme/app_fonts.h"

#include <algorithm>
#include <cmath>

namespace kelu {

// The receipt families are carried in the program with the interface's own.
void PrintFonts::ensureLoaded() { AppFonts::load(); }

QFont PrintFonts::font(const QString &family, double pixelSize, bool bold) {
    ensureLoaded();
    QFont f(family);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    f.setWeight(static_cast<QFont::Weight>(bold ? 800 : 600));
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

}  // namespace kelu

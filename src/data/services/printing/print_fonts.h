// The font families printouts are drawn in, registered with the font database on first use.
#pragma once

#include <QFont>
#include <QString>

namespace kelu {

namespace PrintFonts {
// Registers the fonts carried in the program (the interface's and the receipts' families), once;
// later calls do nothing.
void ensureLoaded();
// The font of printed text: `family`, `pixelSize` dots, weight 600, or 800 when bold.
QFont font(const QString &family, double pixelSize, bool bold);
}  // namespace PrintFonts

}  // namespace kelu

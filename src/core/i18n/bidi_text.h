// Left-to-right runs inside a right-to-left text (numbers, codes, prices): embedded (LRE … PDF),
// which joins the text around it, or isolated (LRI … PDI), which does not.
#pragma once

#include <QString>

namespace kelu {

inline QString leftToRightEmbedded(const QString &text) { return QChar(0x202A) + text + QChar(0x202C); }
inline QString leftToRightIsolated(const QString &text) { return QChar(0x2066) + text + QChar(0x2069); }

}  // namespace kelu

#include "core/theme/app_sheet_parts.h"

namespace kelu {

QString AppSheetParts::restaurant() {
    return QStringLiteral(R"(
QLabel[struck="true"] { text-decoration: line-through; }
)");
}

}  // namespace kelu

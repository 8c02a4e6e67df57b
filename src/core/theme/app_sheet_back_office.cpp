#include "core/theme/app_sheet_parts.h"

namespace kelu {

QString AppSheetParts::backOffice() {
    return QStringLiteral(R"(
#drawerScrim { background: rgba(0,0,0,90); }
#drawerScrim QToolButton#scrimClose { background: transparent; border: none; }
#drawerHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 {fill.primary}, stop:1 {fill.primaryDeep}); }
#drawerHeader QLabel { color: {fill.white}; }
QListWidget#drawerList { padding: 6px 4px; }
QMenuBar#erpMenuBar { background: palette(base); border-bottom: 1px solid palette(mid); }
QMenuBar#erpMenuBar::item { padding: 10px 12px; background: transparent; }
QMenuBar#erpMenuBar::item:selected { background: palette(alternate-base); }
QFrame#cashPositionRow, QFrame#trialRow, QFrame#accountRow { background: {surface}; border: 1px solid {border}; border-radius: 14px; }
QFrame[role="hairline"] { background: {border}; }
QToolButton[role="hubTile"] { background: palette(base); color: palette(text); border: 1px solid palette(mid);
                              border-radius: 14px; font-weight: {w.semibold}; }
QToolButton[role="hubTile"]:focus { border: 3px solid palette(highlight); }
QToolButton[role="hubTile"][primary="true"] { background: {fill.primary}; color: {fill.white}; border: none; font-weight: {w.bold}; }
QToolButton[role="hubTile"][primary="true"]:focus { border: 3px solid palette(text); }
)");
}

}  // namespace kelu

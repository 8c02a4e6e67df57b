/*
 * Returns the style rules for dialog buttons, list rows, filter chips and preview parts as one
 * fixed text. Nothing is computed here: the names in braces go out as they stand and must be
 * replaced with theme values before Qt reads the sheet.
 */
#include "core/theme/app_sheet_parts.h"

namespace kelu {

// Looks switch through properties on the widget: fill picks a dialog button's colours, selected a
// chip's, busy the submit button's padding. After one changes on a visible widget, its style must
// be polished again for the change to show.
QString AppSheetParts::kit() {
    // The dialog button's :focus and danger rules weigh the same as its [fill] rules, so they must
    // stay below them; moved above, the border: none of a filled button would hide the focus
    // border. A selected chip keeps a 1px border in its fill's colour, so it loses the outline
    // without losing the border's width. The preview's white is literal and stays white in the
    // dark theme.
    return QStringLiteral(R"(
QPushButton#dialogAction { border-radius: 10px; padding: 0 14px; min-height: 44px; font-weight: {w.bold}; }
QPushButton#dialogAction[fill="none"] { background: transparent; border: 1px solid palette(mid); color: palette(text); }
QPushButton#dialogAction[fill="primary"] { background: {fill.primary}; color: {fill.white}; border: none; }
QPushButton#dialogAction[fill="primary"]:disabled { background: {tint.fill.primary.45}; color: {fill.white}; }
QPushButton#dialogAction[fill="success"] { background: {fill.successStrong}; color: {fill.white}; border: none; }
QPushButton#dialogAction[fill="success"]:disabled { background: {tint.fill.successStrong.45}; color: {fill.white}; }
QPushButton#dialogAction[fill="error"] { background: {fill.error}; color: {fill.white}; border: none; }
QPushButton#dialogAction[fill="error"]:disabled { background: {tint.fill.error.45}; color: {fill.white}; }
QPushButton#dialogAction[fill="amber"] { background: {fill.amber}; color: {fill.ink}; border: none; }
QPushButton#dialogAction[fill="amber"]:disabled { background: {tint.fill.amber.45}; color: {fill.ink}; }
QPushButton#dialogAction:focus { border: 3px solid palette(text); }
QPushButton#dialogAction[danger="true"] { color: {error}; }

QListWidget#accountRows::item { border-bottom: 1px solid palette(mid); }
QListWidget#sheetRows::item { border-bottom: 1px solid palette(mid); padding: 8px 4px; }
QFrame#sheetHandle { background: {inputBorder}; border-radius: 2px; }
#docListRow { background: {surface}; border: 1px solid {border}; border-radius: 12px; }
#docRowCard { background: {surface}; border: 1px solid {border}; border-radius: 14px; }
QPushButton[role="filterChip"] { font-weight: {w.medium}; color: {text}; background: {surface}; border: 1px solid {border};
                                 border-radius: 17px; padding: 0 14px; }
QPushButton[role="filterChip"][selected="true"] { font-weight: {w.bold}; color: {accent}; background: {accentSoft};
                                                  border: 1px solid {accentSoft}; }
QToolButton#imageViewerClose { background: rgba(0,0,0,138); color: white; border: none; border-radius: 20px;
                               font-size: {px.title}; }
QPushButton#invSubmit[busy="true"] { padding-left: 28px; padding-right: 28px; }
QPushButton[role="listSegment"] { border: 1px solid {border}; padding: 0 18px; background: transparent; color: {text}; }
QPushButton[role="listSegment"]:checked { background: {accent}; color: {surface}; border-color: {accent}; }
QPushButton[role="pillAction"] { background: {accent}; color: {surface}; border: none; border-radius: 23px; padding: 0 22px;
                                 font-weight: {w.bold}; }
QLabel#previewPaper { background: white; }
QScrollArea#previewScroll { background: white; }
)");
}

}  // namespace kelu

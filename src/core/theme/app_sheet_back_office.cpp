/*
 * Assembles the style rules of the back-office screens as one text, in three steps: a fixed block,
 * a group repeated for each fill name, and a group handed to perTone. Selectors find widgets by
 * object name or by a property such as role or fill, and names in braces stand for theme values.
 * Qt does not know that brace notation, so the names must be replaced before the text is used as a
 * style sheet. Colours written as palette(...) are different: Qt itself takes them from the
 * widget's palette.
 */
#include "core/theme/app_sheet_parts.h"

#include "core/theme/app_style.h"
#include "core/theme/sheet_template.h"

namespace kelu {

// A rule takes effect through exact matches of class, object name and property value; a name that
// differs by one letter matches nothing and raises no error. Renaming an object or a property
// value in a screen therefore means changing it here too. Qt evaluates property selectors when it
// polishes a widget, so code that changes role, fill, edge or balance on a widget already shown
// must have its style applied again before the new look appears.
QString AppSheetParts::backOffice() {
    // Order matters where two rules are equally specific, since the later one wins.
    // [role="chequeStep"][edge="accent"] and [role="chequeStep"]:disabled both count two
    // conditions, so the disabled rule must stay below, or a disabled button keeps its accent
    // colour; solidAction works the same way. A primary hub tile needs its own :focus rule because
    // [primary="true"] sets border: none with the same weight as the general :focus rule and comes
    // after it. In rgba(0,0,0,90) the alpha counts out of 255, about 35%.
    QString rules = QStringLiteral(R"(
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
QMenu#rowMenu::item[destructive="true"] { color: {error}; }
QLabel#itemThumb { border-radius: 10px; background: {tint.textSecondary.12}; }
QFrame#quickRow { background: {surface}; border: 1px solid {border}; border-radius: 12px; }
QFrame#quickRow QLabel#position { background: {accentSoft}; border-radius: 15px; color: {accent}; font-weight: bold; }
QPushButton[userChip] { border: 1px solid {border}; border-radius: 16px; padding: 0 14px; background: transparent; color: {text}; font-weight: 500; }
QPushButton[userChip]:checked { color: {text}; font-weight: 700; }
QPushButton[editorChip] { border: 1px solid {border}; border-radius: 14px; padding: 3px 12px; background: transparent; color: {text}; }
QPushButton[promoChip] { border: 1px solid {border}; border-radius: 16px; padding: 0 14px; background: transparent; color: {text}; font-weight: 500; }
QPushButton[promoChip]:checked { font-weight: 700; }
QPushButton[promoChip="all"]:checked { background: {tint.accent.16}; color: {text}; border-color: {accent}; }
QPushButton[promoChip="success"]:checked { background: {tint.success.16}; color: {success}; border-color: {success}; }
QPushButton[promoChip="error"]:checked { background: {tint.error.16}; color: {error}; border-color: {error}; }
QPushButton[promoChip="info"]:checked { background: {tint.info.16}; color: {info}; border-color: {info}; }
QPushButton[role="receiptMethod"] { border: 1px solid {border}; padding: 0 18px; background: transparent; color: {text}; }
QPushButton[role="receiptMethod"]:checked { background: {accent}; color: {surface}; border-color: {accent}; }
QPushButton#saveAndPost[fill="successStrong"] { background: {fill.successStrong}; color: {fill.white}; border: none; }
QFrame#homeStat { background: {surface}; border: 1px solid {border}; border-radius: 12px; }
QPushButton#transferCancel { background: {fill.error}; color: {fill.white}; }
QPushButton[role="kindSegment"] { border: 1px solid {border}; padding: 6px 18px; background: transparent; color: {text}; }
QPushButton[role="kindSegment"]:checked { background: {accent}; color: {surface}; border-color: {accent}; }
QPushButton[role="chequeChip"] { background: {surface}; color: {text}; border: 1px solid {border}; border-radius: 14px; padding: 3px 10px; min-height: 0; }
QPushButton[role="chequeChip"]:checked { background: {accentSoft}; color: {accent}; font-weight: bold; border-color: {accent}; }
QPushButton[role="chequeStep"] { border-radius: 8px; padding: 3px 14px; min-height: 0; background: transparent; }
QPushButton[role="chequeStep"][edge="accent"] { color: {accent}; border: 1px solid {accent}; }
QPushButton[role="chequeStep"][edge="error"] { color: {error}; border: 1px solid {error}; }
QPushButton[role="chequeStep"]:disabled { color: {textMuted}; border-color: {textMuted}; }
QLabel#accountAvatar { border-radius: 20px; font-weight: bold; }
QPushButton[customerAction] { border: none; border-radius: 10px; }
QPushButton[customerAction="filled"] { background: {accent}; color: {surface}; font-weight: bold; }
QPushButton[customerAction="tonal"] { background: {tint.accent.14}; color: {text}; }
QPushButton[customerAction="tonal"]:disabled { color: {textMuted}; }
QPushButton[customerAction="outlineError"] { background: transparent; color: {error}; border: 1px solid {error}; }
QPushButton[customerAction="outlineSuccess"] { background: transparent; color: {success}; border: 1px solid {success}; }
QPushButton[customerAction="outlineError"]:disabled, QPushButton[customerAction="outlineSuccess"]:disabled { color: {textMuted}; border-color: {textMuted}; }
QFrame#balanceCard { border-radius: 14px; }
QFrame#balanceCard[balance="debit"] { background: {tint.fill.error.8}; }
QFrame#balanceCard[balance="credit"] { background: {tint.fill.success.8}; }
QFrame#balanceCard[balance="settled"] { background: {tint.textMuted.8}; }
QFrame#cashPositionRow QLabel#cashAvatar { background: {tint.accent.12}; border-radius: 20px; }
QFrame[role="midRule"] { color: palette(mid); }
QLabel#originBanner { background: {tint.info.10}; color: {info}; border-radius: 12px; padding: 10px; }
QToolButton#accountMenu::menu-indicator { image: none; width: 0; }
QPushButton#statementParty { text-align: start; padding: 8px; }
QLabel#emptyLine { color: {textSecondary}; padding: 12px; }
QWidget#busyLayer { background: rgba(0, 0, 0, 34); }
QPushButton[role="solidAction"] { color: white; border-radius: 8px; font-weight: bold; padding: 0 16px; }
QPushButton[role="solidAction"][fill="error"] { background: {fill.error}; }
QPushButton[role="solidAction"][fill="successStrong"] { background: {fill.successStrong}; }
QPushButton[role="solidAction"]:disabled { background: {border}; }
QPushButton[role="outlineDanger"] { color: {error}; background: transparent; border: 1px solid {error}; border-radius: 8px; padding: 0 16px; }
QPushButton[role="outlineDanger"]:disabled { color: {textMuted}; border-color: {textMuted}; }
QToolButton[role="moduleTile"] { border: none; font-weight: bold; padding: 6px 0; text-align: left; }
QToolButton[role="hubTile"] { background: palette(base); color: palette(text); border: 1px solid palette(mid);
                              border-radius: 14px; font-weight: {w.semibold}; }
QToolButton[role="hubTile"]:focus { border: 3px solid palette(highlight); }
QToolButton[role="hubTile"][primary="true"] { background: {fill.primary}; color: {fill.white}; border: none; font-weight: {w.bold}; }
QToolButton[role="hubTile"][primary="true"]:focus { border: 3px solid palette(text); }
)");
    // The dashboard's alert tiles mark themselves with their fill; the users list's chips, when
    // chosen, wear the tint and the border of theirs (the words stay in the text colour); the user
    // editor's chips, when set, wear theirs with the words in the fill darkened.
    for (const QString &fill : AppStyle::fillTextNames()) {
        // The one arg call fills in each %1, in selectors and brace names alike: a fill called
        // "error" gives [fill="error"] with {tint.fill.error.14}. A name must therefore serve both
        // as the property value on the widget and as a fill name in braces. The editor chip's rule
        // is only as specific as the general [editorChip] rule, and overrides its border,
        // background and colour because it is appended after it. No digit may directly follow a
        // %1, since arg reads up to two digits as the marker's number.
        rules += QStringLiteral("QLabel[role=\"tileMark\"][fill=\"%1\"] { background: {tint.fill.%1.14}; border-radius: 8px; }\n"
                                "QFrame[role=\"tileDot\"][fill=\"%1\"] { background: {fill.%1}; border-radius: 5px; }\n"
                                "QPushButton[userChip=\"%1\"]:checked { background: {tint.fill.%1.16}; border-color: {fill.%1}; }\n"
                                "QPushButton[editorChip=\"%1\"] { border: 1px solid {fill.%1}; background: {tint.fill.%1.14}; "
                                "color: {darker.fill.%1.140}; font-weight: {w.bold}; }\n")
                     .arg(fill);
    }
    // The accounting home's cards and the accounts' avatars, in the tone of their colour.
    rules += perTone(QStringLiteral("QFrame#homeFigure[cardTone=\"@tone@\"] { background: {surface}; border: 1px solid {tint.@colour@.40}; border-radius: 12px; }\n"
                                    "QFrame#homeAction[cardTone=\"@tone@\"] { background: {tint.@colour@.6}; border: 1px solid {tint.@colour@.6}; border-radius: 12px; }\n"
                                    "QLabel#accountAvatar[tone=\"@tone@\"] { background: {tint.@colour@.8}; }\n"));
    // The brace names are still in the text at this point. The avatar's tone rule adds to the
    // fixed one instead of replacing it: the radius and bold font come from the fixed block, the
    // background from the tone.
    return rules;
}

}  // namespace kelu

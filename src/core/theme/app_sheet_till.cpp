/*
 * Returns the till's rules in two steps: a fixed block for the bars, the order column, the sheets
 * and the shift's screens, then a block that `perTone` repeats for the text tones. The fixed block
 * gives shape, spacing and the colours that do not depend on a tone, and the second adds the
 * tinted backgrounds and borders. Several parts therefore need both, a shiftChip for example,
 * which has its radius and font from the first and its background from the second. Placeholders in
 * braces stay in the text, whereas palette(...) is left for Qt to resolve from the widget's own
 * palette.
 */
#include "core/theme/app_sheet_parts.h"

#include "core/theme/sheet_template.h"

namespace kelu {

// Container rules such as #posTopBar QLabel colour the labels inside the bar, so an exception
// names the container again: #posTopBar QLabel#countBadge has two ids against one and wins
// wherever it stands, while QLabel#countBadge alone would only tie. The pay button takes its
// background from its fill property, primary or error, each with its own :disabled tint; without
// that property these rules give it none. For modeToggle, :checked and :focus weigh the same, so
// the later :focus sets the border of a button that is both, and the checked fill stays.
QString AppSheetParts::till() {
    // The top bar: the brand's fill in both themes, its actions on a shade of it.
    QString rules = QStringLiteral(R"(
#posTopBar { background: {fill.primary}; }
#posTopBar QLabel { color: {fill.white}; }
QToolButton[role="barAction"] { background: {tint.fill.ink.20}; border: none; border-radius: 8px; color: {fill.white}; }
QToolButton[role="barAction"]:hover { background: {tint.fill.ink.30}; }
QToolButton[role="syncRing"] { background: {tint.fill.ink.20}; border: 2px solid {fill.successOnPrimary}; border-radius: 19px;
                               color: {fill.white}; font-weight: {w.bold}; padding: 0 8px; }
QToolButton[role="syncRing"][waiting="true"] { border: 2px solid {fill.amber}; }
#posTopBar QLabel#countBadge { background: {fill.amber}; color: {fill.ink}; border: 2px solid {fill.primary}; border-radius: 9px;
                               font-size: {px.micro}; font-weight: {w.bold}; padding: 0 3px; }
#posTopBar QLabel#avatar { background: {fill.white}; color: {fill.primary}; border-radius: 15px; font-weight: {w.bold}; }
#posTopBar QLabel#avatar[inverse="true"] { background: {fill.primary}; color: {fill.white}; }
#posTopBar #barDivider { background: {tint.fill.white.25}; }
#posTopBar QToolButton#userMenu { background: {tint.fill.ink.20}; border: none; border-radius: 19px; color: {fill.white};
                                  padding: 0 10px 0 4px; }
#posTopBar QToolButton#userMenu::menu-indicator { image: none; }

QToolButton#pageBack { border: none; border-radius: 8px; background: {tint.fill.ink.20}; }
QToolButton#pageBack:focus { border: 2px solid {fill.white}; }

#orderColumn { background: palette(base); }
QLabel#tabBadge { background: {fill.primary}; color: {fill.white}; border-radius: 11px; font-size: {px.fine};
                  font-weight: {w.bold}; padding: 0 5px; }
#returnBar { background: {fill.error}; }
#returnBar QLabel { color: {fill.white}; font-weight: {w.bold}; font-size: {px.subtitle}; }
#returnBar QToolButton#heldOrdersButton { color: {fill.white}; background: {tint.fill.ink.20}; border: none; border-radius: 8px;
                                          padding: 4px 8px; }

#categoryList QPushButton { text-align: left; border: none; border-radius: 8px; padding: 10px 12px; background: transparent;
                            color: palette(text); font-weight: {w.regular}; }
#categoryList QPushButton:checked { background: {tint.accent.10}; color: {accentOnTint}; font-weight: {w.bold}; }
#categoryChips QPushButton { border: 1px solid palette(mid); border-radius: 16px; padding: 6px 14px; background: palette(base);
                             color: palette(text); min-height: 0; }
#categoryChips QPushButton:checked { background: {fill.primary}; border-color: {fill.primary}; color: {fill.white}; }

#orderActions QPushButton#payButton { color: {fill.white}; border: none; border-radius: 10px; font-size: {px.heading};
                                      font-weight: {w.bold}; text-align: center; }
#orderActions QPushButton#payButton:focus { border: 3px solid palette(text); }
#orderActions QPushButton#payButton[fill="primary"] { background: {fill.primary}; }
#orderActions QPushButton#payButton[fill="primary"]:disabled { background: {tint.fill.primary.45}; }
#orderActions QPushButton#payButton[fill="error"] { background: {fill.error}; }
#orderActions QPushButton#payButton[fill="error"]:disabled { background: {tint.fill.error.45}; }

/* The dialogs opened over the customer bar sit inside it and take its look as well. */
QPushButton#customerBar, #customerBar QPushButton { text-align: left; padding: 8px 12px; border: none; border-top: 1px solid palette(mid);
                                                    border-radius: 0; background: transparent; color: palette(text); }

QPushButton[role="modeToggle"] { background: transparent; color: palette(text); border: 1px solid palette(mid);
                                 border-radius: 8px; padding: 6px 12px; min-height: 28px; }
/* The dialogs opened over the customer bar sit inside it and take its look as well. */
QPushButton#customerBar, #customerBar QPushButton { text-align: left; padding: 8px 12px; border: none; border-top: 1px solid palette(mid);
                                                    border-radius: 0; background: transparent; color: palette(text); }

QPushButton[role="modeToggle"]:checked { background: {fill.primary}; color: {fill.white}; border-color: {fill.primary}; }
/* The dialogs opened over the customer bar sit inside it and take its look as well. */
QPushButton#customerBar, #customerBar QPushButton { text-align: left; padding: 8px 12px; border: none; border-top: 1px solid palette(mid);
                                                    border-radius: 0; background: transparent; color: palette(text); }

QPushButton[role="modeToggle"]:focus { border: 2px solid palette(text); }

QLineEdit#receiptAmount { font-size: {px.figure}; font-weight: {w.bold}; padding: 6px; }
QLabel[role="errorBanner"] { color: {error}; background: {tint.error.10}; border-radius: 8px; padding: 8px; }
QPushButton#defineSave { background: {fill.primary}; color: {fill.white}; border: none; border-radius: 8px; font-weight: {w.bold}; }

#sheetCard { background: {surface}; border: 1px solid {border}; border-radius: 12px; }
QFrame[role="rule"] { color: {border}; }
QCheckBox[role="switch"][emphasis="true"] { spacing: 10px; font-weight: {w.bold}; }
#amountTile #tileValue { font-size: {px.headlineLarge}; font-weight: {w.bold}; }
QPushButton[role="exactChip"] { background: {fill.primary}; color: {fill.white}; border: none; border-radius: 20px;
                                padding: 0 16px; font-weight: {w.bold}; min-height: 40px; }
QPushButton[role="amountChip"] { background: {surface}; color: {text}; border: 1px solid {inputBorder}; border-radius: 20px;
                                 padding: 0 16px; font-weight: {w.bold}; }
QPushButton[role="clearKey"] { background: {tint.error.10}; color: {error}; border: none; border-radius: 10px;
                               font-size: {px.headline}; font-weight: {w.bold}; }
QPushButton[role="backKey"] { background: {surfaceAlt}; border: none; border-radius: 10px; min-height: 44px; }
QPushButton[role="numKey"] { background: {surfaceAlt}; color: {text}; border: none; border-radius: 10px;
                             font-size: {px.headlineLarge}; font-weight: {w.bold}; min-height: 44px; }
QToolButton#removePayment { color: {error}; font-weight: {w.bold}; }
QLineEdit#discountField { border: 1px solid {inputBorder}; border-radius: 8px; padding: 6px; }
QLineEdit#discountField[targeted="true"] { color: {accentOnTint}; border: 2px solid {accentOnTint}; }
QLabel#successMark { background: {fill.successStrong}; color: {fill.white}; border-radius: 36px; font-size: {px.glyphLarge};
                     font-weight: {w.bold}; }
#changeBox { background: {tint.success.10}; border-radius: 12px; }

#shiftTitleBar { background: {fill.primary}; }
#shiftTitleBar QLabel { color: {fill.white}; font-weight: {w.bold}; font-size: {px.heading}; }
#shiftTitleBar QToolButton { border: none; }
#reconciliationCard { background: {surface}; border: 1px solid {border}; border-radius: 14px; }
QPushButton#closeShift { background: {fill.primary}; color: {fill.white}; border: none; border-radius: 12px;
                         font-weight: {w.bold}; font-size: {px.lead}; }
QLabel[role="shiftChip"] { border-radius: 8px; padding: 1px 8px; font-weight: {w.bold}; font-size: {px.fine}; }
QLabel#shiftStateChip { border-radius: 10px; padding: 2px 10px; font-weight: {w.bold}; }
#shiftStatusCard { background: {surface}; border: 1px solid {border}; border-radius: 10px; }
QLabel#overShortText { font-weight: {w.bold}; font-size: {pt.sessionFigure}; }
QLabel#overShortText[large="true"] { font-size: {pt.sessionFigureLarge}; }

QLabel#heldMark { background: {tint.fill.amber.25}; border-radius: 17px; }
QLabel#heldCount { background: {tint.accent.10}; color: {accentOnTint}; border-radius: 10px; padding: 2px 8px; font-weight: {w.bold}; }
QPushButton#heldCard { background: palette(base); color: palette(text); border: 1px solid palette(mid); border-radius: 12px;
                       min-height: 64px; padding: 6px 10px; font-size: {px.body}; font-weight: {w.regular}; }
QPushButton#heldCard:pressed { background: palette(alternate-base); }
QLabel#heldLineCount { background: {fill.amber}; color: {fill.ink}; border-radius: 15px; font-weight: {w.bold}; }

QLabel#pendingBadge { background: {fill.amber}; color: {fill.ink}; border-radius: 9px; padding: 1px 7px; font-weight: {w.bold}; }
QLabel#pendingNone { color: {success}; font-size: {px.lead}; padding: 24px; }
#pendingDoc { border: 1px solid {border}; border-radius: 10px; }
#pendingDoc[failed="true"] { border: 1px solid {tint.error.40}; }
QLabel#pendingError { background: {tint.error.8}; color: {error}; border-radius: 6px; padding: 6px; }

#invoiceDetailSheet { background: {surface}; border-top-left-radius: 18px; border-top-right-radius: 18px; }
QFrame#sheetGrip { background: {border}; border-radius: 2px; }
QToolButton#cancelInvoice { color: {error}; border: none; }
QPushButton[role="detailAction"] { background: {fill.primary}; color: {fill.white}; border: none; border-radius: 10px;
                                   font-weight: {w.bold}; padding: 0 12px; }
QLabel[role="pill"] { border-radius: 10px; padding: 2px 10px; font-weight: {w.bold}; }
)");
    // The parts drawn in a text colour of the palette on a tint of it.
    rules += perTone(QStringLiteral(R"(
#amountTile[tileTone="@tone@"] { background: {tint.@colour@.10}; border: 1px solid {tint.@colour@.35}; border-radius: 12px; }
#amountTile[tileTone="@tone@"] QLabel { color: {@colour@}; background: transparent; border: none; }
QLabel[role="shiftChip"][tone="@tone@"], QLabel[role="pill"][tone="@tone@"] { background: {tint.@colour@.10}; }
QLabel#shiftStateChip[tone="@tone@"] { background: {tint.@colour@.10}; border: 1px solid {tint.@colour@.40}; }
#orderActions QPushButton[role="softAction"][tone="@tone@"] { color: {@colour@}; background: {tint.@colour@.8};
    border: 1px solid {tint.@colour@.50}; border-radius: 8px; padding: 8px; font-weight: {w.bold}; text-align: center; }
#orderActions QPushButton[role="softAction"][tone="@tone@"]:disabled { color: {tint.@colour@.43}; }
#orderActions QPushButton[role="softAction"][tone="@tone@"]:focus { border: 3px solid {@colour@}; }
)"));
    // In the tone block the amount tile is keyed on tileTone, not tone, so the general tone rule
    // of `textMarks` does not match the tile itself, and its labels get their colour by descent.
    // The chips and the pill get only a tint and, for shiftStateChip, a border here; their text
    // colour comes from that general rule, which matches the same tone property. The :disabled and
    // :focus rules of softAction add a pseudo-class to the plain selector and so outrank it: a
    // focused button swaps its 1px tinted border for 3px of the full colour.
    return rules;
}

}  // namespace kelu

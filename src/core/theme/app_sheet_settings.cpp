/*
 * Returns the settings screens' rules as one constant template, in which a plain rule gives the
 * resting look and a property such as on, selected or waiting switches the colours.
 */
#include "core/theme/app_sheet_parts.h"

namespace kelu {

QString AppSheetParts::settings() {
    // The state rules repeat the plain selector with one attribute more, so they win by
    // specificity and change only what they name. A settingsCount without a mark is green with its
    // padding and radius; waiting="true" turns its background and text to amber and keeps the
    // shape. The dangerFill role sets a background alone and leaves the rest of the button to
    // other rules.
    return QStringLiteral(R"(
QFrame[role="errorBox"] { background: {tint.fill.error.10}; border: 1px solid {fill.error}; border-radius: 10px; }
QLabel#statusDotMark { background: {textMuted}; border-radius: 5px; }
QLabel#statusDotMark[on="true"] { background: {fill.success}; }
QPushButton#stepperMinus, QPushButton#stepperPlus { padding: 0px; min-height: 36px; font-size: {px.title}; }
QPushButton[role="dangerFill"] { background: {fill.error}; }
QFrame#pickerGrip { background: {border}; border-radius: 2px; }
QPushButton[role="settingsNav"] { background: transparent; color: {textSecondary}; border-radius: 10px; text-align: left;
                                  padding: 0px 14px; font-weight: {w.medium}; }
QPushButton[role="settingsNav"][selected="true"] { background: {tint.accent.10}; color: {accentOnTint}; font-weight: {w.heavy}; }
QFrame[role="segmented"] QPushButton { background: transparent; color: {textSecondary}; border-radius: 8px; min-height: 30px;
                               padding: 0px 14px; font-size: {px.body}; font-weight: {w.medium}; }
QFrame[role="segmented"] QPushButton[selected="true"] { background: {fill.primary}; color: {fill.white}; font-weight: {w.bold}; }
QLabel[role="settingsCount"] { background: {tint.fill.success.10}; color: {success}; border-radius: 10px; padding: 2px 10px;
                               font-weight: {w.bold}; }
QLabel[role="settingsCount"][waiting="true"] { background: {tint.fill.amber.10}; color: {warning}; }
QFrame#fallbackBanner { background: {tint.fill.amber.15}; border: 1px solid {fill.amber}; border-radius: 10px; }
)");
}

}  // namespace kelu

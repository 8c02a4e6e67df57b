/*
 * Builds the text of a theme's style sheet from two kinds of template. The base rules for plain
 * widgets carry numbered placeholders, which two QString::arg calls fill in turn. The rules of the
 * screens' parts carry names in braces instead, which fillSheet fills from a table made of the
 * same palette. The base comes first in the joined text, so where two rules of equal specificity
 * set the same thing, the parts' rule wins.
 */
#include "core/theme/app_style_sheet.h"

#include "core/theme/accent_on_tint.h"
#include "core/theme/app_css.h"
#include "core/theme/app_sheet_parts.h"
#include "core/theme/sheet_template.h"

namespace kelu {

// A field's border grows from 1px to 2px on focus and its padding shrinks by the same pixel, so
// the text stays put: 1 + 12 equals 2 + 11 above and below, 1 + 16 equals 2 + 15 at the sides. The
// focus rule for fields in error repeats the pair and must change with it. The rule that undoes
// the text fields' colour has to stay below the one that sets it, as order decides between them.
QString appStyleSheet(const AppPalette &p, [[maybe_unused]] bool dark, const QString &fontFamily) {
    using AppCss::color;
    // A fixed fill, not a role of the palette: filled buttons, checked switches and focus borders
    // keep this colour whichever palette is given.
    const QColor primary = AppColor::primary;
    // The label colour of the "text" and "outlined" buttons, whose transparent background would
    // leave the filled button's white unreadable on a light surface.
    const QColor onContainer = accentOnTint(p);
    const QColor container = p.accentSoft;

    // Placeholders: %1 font, %2 text, %3 surface, %4 border, %5 textSecondary, %6 primary,
    // %7 error, %8 inputBorder, %9 accentSoft.
    // The text fields take their text colour from the palette ("color: none" undoes the colour
    // of the rules above them), so their placeholders are written in the palette's placeholder
    // colour: a field whose sheet sets a colour writes its placeholder in that colour at half
    // strength, which does not read.
    QString sheet = QStringLiteral(R"(
* { font-family: "%1"; }
QWidget { color: %2; font-size: 14px; }
QToolTip { background: %3; color: %2; border: 1px solid %4; padding: 4px 8px; }

QFrame[role="appBar"] { background: %3; border: none; border-bottom: 1px solid %4; }
QLabel[role="appBarTitle"] { font-size: 18px; font-weight: 700; }
QFrame[role="card"] { background: %3; border: 1px solid %4; border-radius: 12px; margin: 6px 0px; }
QFrame[role="sheet"] { background: %3; border-top-left-radius: 12px; border-top-right-radius: 12px; }
QFrame[role="divider"] { background: %4; border: none; max-height: 1px; min-height: 1px; }
QDialog { background: %3; }
QLabel[role="dialogTitle"] { font-size: 20px; font-weight: 800; }
QLabel[role="dialogBody"] { font-size: 16px; }
QLabel[role="secondary"] { color: %5; }
QLabel[role="muted"] { color: %10; }
QLabel[role="error"] { color: %7; font-size: 12px; }

QMenu { background: %3; border: 1px solid %4; border-radius: 12px; padding: 6px 0px; }
QMenu::item { padding: 8px 20px; background: transparent; }
QMenu::item:selected { background: %9; }
QMenu::separator { height: 1px; background: %4; margin: 4px 0px; }

/* text-align said outright: without it a button wider than its text, right to left, draws its
   icon in the middle and its text at the far end. */
QPushButton { background: %6; color: #FFFFFF; border: none; border-radius: 12px;
              min-height: 44px; padding: 0px 20px; font-size: 16px; font-weight: 800; text-align: center; }
QPushButton:disabled { background: %11; }
QPushButton[role="text"] { background: transparent; color: %12; min-height: 36px; padding: 0px 12px; font-weight: 700; }
QPushButton[role="outlined"] { background: transparent; color: %12; border: 1px solid %4; }
QPushButton[role="chip"] { background: %3; color: %2; border: 1px solid %4; border-radius: 16px;
                           min-height: 32px; padding: 0px 14px; font-size: 14px; font-weight: 500; }
QPushButton[role="chip"]:checked { background: %9; }
QPushButton[role="fab"] { background: %6; color: #FFFFFF; border-radius: 16px; min-height: 56px; font-weight: 700; }

QCheckBox[role="switch"]::indicator { width: 36px; height: 20px; border-radius: 10px; background: %4; }
QCheckBox[role="switch"]::indicator:checked { background: %6; }

QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit {
    background: %3; color: %2; border: 1px solid %8; border-radius: 10px; padding: 12px 16px; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus, QSpinBox:focus,
QDoubleSpinBox:focus, QDateEdit:focus { border: 2px solid %6; padding: 11px 15px; }
QLineEdit[error="true"], QPlainTextEdit[error="true"], QComboBox[error="true"] { border: 1px solid %7; }
QLineEdit[error="true"]:focus, QPlainTextEdit[error="true"]:focus, QComboBox[error="true"]:focus {
    border: 2px solid %7; padding: 11px 15px; }
QLineEdit, QPlainTextEdit, QTextEdit { color: none; }
/* A drop-down opens as a list of all its entries (up to ten before it scrolls), not as a menu
   placed over the field, whose height the field's padding throws off. */
QComboBox { combobox-popup: 0; }
QComboBox QAbstractItemView { background: %3; border: 1px solid %4; outline: none; }

QScrollBar:vertical { background: transparent; width: 8px; margin: 0px; }
QScrollBar:horizontal { background: transparent; height: 8px; margin: 0px; }
QScrollBar::handle { background: %13; border-radius: 4px; }
QScrollBar::handle:vertical { min-height: 24px; }
QScrollBar::handle:horizontal { min-width: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
)");
    // This form of arg gives its values to the distinct placeholder numbers in rising order, so
    // the first call takes %1 to %9 and leaves %10 to %13 to the second. The numbers must stay
    // without gaps: if the only rule with %8 went, inputBorder would land in %9 and accentSoft in
    // %10.
    sheet = sheet.arg(fontFamily, color(p.text), color(p.surface), color(p.border),
                      color(p.textSecondary), color(primary), color(p.error),
                      color(p.inputBorder), color(container));
    // A muted label is still a text people read: the secondary colour (the faint one is for
    // marks and disabled parts, below 4.5:1 on the light surfaces).
    sheet = sheet.arg(color(p.textSecondary), AppCss::tint(primary, 0.5), color(onContainer),
                      AppCss::tint(p.textSecondary, 0.35));
    // The order of this sum is the order of the cascade: between parts' rules of equal specificity
    // the later one decides, so what textMarks gives, added last, wins such ties.
    const QString parts = AppSheetParts::till() + AppSheetParts::kit() + AppSheetParts::backOffice() + AppSheetParts::signIn() + AppSheetParts::settings() + AppSheetParts::restaurant() + AppSheetParts::textMarks();
    return sheet + fillSheet(parts, sheetValues(p));
}

}  // namespace kelu

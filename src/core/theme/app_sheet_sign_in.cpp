/*
 * Returns the look of the sign-in screens as one constant template, with no generated rules.
 * Object names pick out the single parts, such as the hero panel, the form card and the header,
 * while roles such as signInField and signInLink cover parts that occur more than once. Rules that
 * start with #authHeader or #languageSwitch hold only inside those containers, so a widget moved
 * out of them loses that look. States come from properties the screens set, or from Qt's own
 * :disabled, :focus and :checked.
 */
#include "core/theme/app_sheet_parts.h"

namespace kelu {

// The availability label has a colour rule for each of unknown, free and taken; with another value
// it keeps only its caption size. A disabled createAccountButton changes the border's colour
// alone, so its width and radius stay. A focused field goes from a border of 1px to one of 2px.
// The signInWrappingLink button carries its text in a child QLabel, so the colour is set on that
// label; Qt disables children together with their parent, which is why QLabel:disabled can mute
// the text when the button is disabled.
QString AppSheetParts::signIn() {
    // The sign-in screens write their errors and the signed-up note in the fills of meaning.
    return QStringLiteral(R"(
#heroPanel, #heroContent { background: {surfaceAlt}; }
#heroBadge { background: {accentSoft}; border-radius: 14px; }
#featureIconBox { background: {fill.primary}; border-radius: 12px; }
#featureCard { background: {surface}; border: 1px solid {border}; border-radius: 14px; }
#heroFooter QLabel#productName { font-family: Poppins; }
#formCard { background: {surface}; border: 1px solid {border}; border-radius: 18px; }
#signupBox { background: {argb.fill.primary.6}; border: 1px solid {argb.fill.primary.25}; border-radius: 12px; }
QPushButton#createAccountButton { border: 1px solid {accent}; border-radius: 10px; color: {accent}; background: transparent;
                                  padding: 8px 14px; font-weight: {w.bold}; }
QPushButton#createAccountButton:disabled { color: {textMuted}; border-color: {textMuted}; }
QPushButton[role="signInPrimary"] { background: {fill.primary}; color: white; border: none; border-radius: 10px;
                            font-weight: {w.bold}; font-size: {px.lead}; padding: 0 16px; }
QPushButton[role="signInPrimary"]:disabled { background: {argb.fill.primary.45}; }
QFrame[role="signInMessage"] { background: {argb.fill.error.8}; border: 1px solid {argb.fill.error.40}; border-radius: 10px; }
QLabel[role="signInError"] { color: {fill.error}; }
QLabel[role="signInSuccess"] { color: {fill.success}; }
QLabel#newHost { font-weight: {w.bold}; font-family: Poppins; }
QLabel#availability { font-size: {px.caption}; }
QLabel#availability[availability="unknown"] { color: {textSecondary}; }
QLabel#availability[availability="free"] { color: {fill.success}; }
QLabel#availability[availability="taken"] { color: {fill.error}; }
#authHeader { background: {surface}; border-bottom: 1px solid {border}; }
#authHeader QLabel#wordmark { font-family: Tajawal; font-size: {px.figureLarge}; font-weight: {w.bold}; color: {accent}; }
#languageSwitch { border: 1px solid {border}; border-radius: 9px; }
#languageSwitch QPushButton { font-family: Tajawal; border: none; border-radius: 7px; padding: 4px 12px; background: {surface};
                              color: {textSecondary}; font-weight: {w.bold}; }
#languageSwitch QPushButton[latin="true"] { font-family: Poppins; }
#languageSwitch QPushButton[selected="true"] { background: {fill.primary}; color: white; }
#authHeader QPushButton#themeToggle { background: {surface}; color: {text}; border: 1px solid {border}; border-radius: 16px;
                                      padding: 4px 12px; font-weight: {w.bold}; }
QLabel#otherUsersNote { background: {accentSoft}; border-radius: 8px; padding: 8px; }
#accountStrip { background: {accentSoft}; border-radius: 10px; }
QLabel#accountHost { font-family: Poppins; font-weight: {w.semibold}; }
QCheckBox#rememberBox::indicator:checked { background: {fill.primary}; border-radius: 3px; }
QLabel[role="signInFieldLabel"] { font-size: {px.note}; font-weight: {w.bold}; color: {text}; margin-bottom: 4px; }
QLineEdit[role="signInField"] { background: {surface}; color: none; border: 1px solid {inputBorder}; border-radius: 10px;
                                padding: 0 12px; font-size: {px.lead}; }
QLineEdit[role="signInField"]:focus { border: 2px solid {fill.primary}; }
QLineEdit[role="signInField"]:disabled { color: {textMuted}; }
QPushButton[role="signInLink"] { color: {accent}; border: none; background: transparent; font-weight: {w.semibold}; padding: 6px; }
QPushButton[role="signInLink"]:disabled { color: {textMuted}; }
QPushButton[role="signInWrappingLink"] { border: none; background: transparent; }
QPushButton[role="signInWrappingLink"] QLabel { color: {accent}; font-weight: {w.semibold}; }
QPushButton[role="signInWrappingLink"] QLabel:disabled { color: {textMuted}; }
)");
}

}  // namespace kelu

/*
 * Builds the restaurant screens' share of the application style sheet as one text. A fixed block
 * gives shapes and plain colours; generated rules follow it for the marks that come in families:
 * badge hues, desk chip fills and text tones. Screens meet these rules only through object names
 * and dynamic properties, so a name or value changed here has to change in the screen that sets it
 * too. The text keeps its placeholders in braces, such as {fill.primary}, and the chip rules take
 * their names from the same list that `AppStyle` uses for its text fills.
 */
#include "core/theme/app_sheet_parts.h"

#include "core/theme/app_style.h"
#include "core/theme/sheet_template.h"

namespace kelu {

// Each call builds the text anew from constants and name lists and touches no widget. The desk
// chips get one rule for each name of `AppStyle::fillTextNames()`, so a fill added to that table
// gains a chip rule without a change here. A property in a selector is read when a widget is
// polished; one that changes later needs `AppStyle::mark` or `restyle` to show.
QString AppSheetParts::restaurant() {
    // The raw literal ends at the first closing bracket followed by a double quote, so no rule may
    // hold that pair; palette(mid) is fine because a semicolon or space follows it. A state such
    // as [chosen="true"] adds an attribute to the plain selector and so outranks it, whatever
    // their order. Where both values are spelled out, as with pinDot's filled or rstDeviceAction's
    // revoked, a widget without the property matches neither rule. The kdsScroll selector reaches
    // two levels down because a scroll area holds a viewport and the viewport holds the content,
    // and both would otherwise paint their own background.
    QString rules = QStringLiteral(R"(
QLabel[struck="true"] { text-decoration: line-through; }
QLineEdit#rstApprovalPin { lineedit-password-character: 8226; }
QPushButton#rstShiftBannerOpen { border: none; background: transparent; color: {fill.primary}; font-weight: {w.bold}; }
QPushButton#rstIncomingView { background: {fill.primary}; color: {fill.white}; border: none; border-radius: 10px;
                              padding: 8px 16px; font-weight: {w.bold}; }
QPushButton#rstIncomingClose { border: none; background: transparent; }
QPushButton[role="rstQuietLink"] { background: transparent; color: {accent}; font-size: {px.note}; font-weight: {w.semibold}; }
QPushButton[role="rstChoice"] { background: {surface}; color: {text}; border: 1px solid {border}; border-radius: 10px;
                                padding: 0px 12px; }
QPushButton[role="rstChoice"][chosen="true"] { background: {fill.primary}; color: {fill.white}; border: 1px solid {fill.primary};
                                               font-weight: {w.bold}; }
QWidget#rstDoneChangeBox { background: {tint.fill.success.10}; border-radius: 12px; }
QPushButton#rstPaymentVoid { background: transparent; border: none; color: {error}; font-weight: {w.bold}; }
QPushButton#hubDeviceRevoke { background: transparent; border: none; }
QLabel#pinDot[filled="true"] { border-radius: 8px; background: palette(highlight); }
QLabel#pinDot[filled="false"] { border-radius: 8px; border: 2px solid palette(mid); }
QScrollArea#kdsScroll, QScrollArea#kdsScroll > QWidget > QWidget { background: transparent; }
QWidget#liveTabs > QToolButton { border: none; }
QWidget#liveTabs > QToolButton[chosen="true"] { border-bottom: 3px solid {fill.white}; }
QLabel#liveBadge { border-radius: 9px; padding: 1px 7px; font-size: {px.caption}; font-weight: {w.bold};
                   background: {tint.fill.ink.30}; color: {fill.white}; }
QLabel#liveBadge[amber="true"] { background: {fill.amber}; color: {fill.ink}; }
QWidget#liveBanner { background: {tint.fill.error.12}; }
QWidget#liveHint { background: {tint.fill.amber.18}; border-radius: 12px; }
QPushButton[role="rstChoiceChip"] { font-weight: {w.medium}; color: {text}; background: {surface}; border: 1px solid {border};
                                    border-radius: 18px; padding: 0px 14px; }
QPushButton[role="rstChoiceChip"][selected="true"] { font-weight: {w.bold}; color: {fill.white}; background: {fill.primary};
                                                     border: 1px solid {fill.primary}; }
QToolButton[role="rstQty"] { font-size: {px.headline}; font-weight: {w.bold}; border-radius: 20px; border: 1px solid palette(mid);
                             min-width: 40px; min-height: 40px; }
QListView#rstMenuTiles { background: transparent; }
QFrame#rstComposerDivider { background: {border}; border: none; }
QToolButton[role="deskBar"] { background: transparent; border: none; border-radius: 8px; }
QToolButton[role="deskBar"]:hover { background: {tint.fill.ink.20}; }
QFrame#qrItemsRule { color: {border}; }
QWidget#rstQrCard, QWidget#rstDeviceCard, QWidget#rstAreaCard, QWidget#rstStationCard {
    background: {surface}; border: 1px solid {border}; border-radius: 12px; }
QWidget#rstSettingsCard { background: {surface}; border: 1px solid {border}; border-radius: 14px; }
QPushButton#rstQrPause { color: {accent}; background: {surface}; border: none; font-weight: {w.bold}; padding: 6px 10px; }
QPushButton#rstDeviceAction[revoked="true"] { color: {error}; background: {surface}; border: none; font-weight: {w.bold}; padding: 6px 10px; }
QPushButton#rstDeviceAction[revoked="false"] { color: {error}; background: {surface}; border: 1px solid {error}; border-radius: 10px;
                                               font-weight: {w.bold}; padding: 6px 12px; }
QPushButton#rstAreaMap { color: {accent}; background: {surface}; border: 1px solid {accent}; border-radius: 10px; padding: 6px 12px;
                         font-weight: {w.bold}; }
QPushButton#rstAreaSave, QPushButton#rstStationSave { background: {fill.primary}; color: {fill.white}; border-radius: 8px;
                                                      padding: 8px 16px; font-weight: {w.bold}; }
QPushButton#rstAddArea, QPushButton#rstAddStation { background: {fill.primary}; color: {fill.white}; border-radius: 22px;
                                                    padding: 12px 20px; font-weight: {w.bold}; }
QPushButton#rstAddArea:disabled, QPushButton#rstAddStation:disabled { background: {border}; }
QPushButton#rstSettingsRetry { background: {fill.primary}; color: {fill.white}; border-radius: 10px; padding: 10px 18px; font-weight: {w.bold}; }
QToolButton#rstMapAdd { background: transparent; border: none; border-radius: 8px; padding: 6px; }
QToolButton#rstMapAdd:hover { background: {tint.fill.white.14}; }
QPushButton#rstMapSave { background: {fill.white}; color: {fill.primary}; border-radius: 8px; padding: 6px 12px; font-weight: {w.bold}; }
QPushButton#rstMapSave:disabled { color: {textMuted}; }
QTabBar#rstSettingsStrip::tab { padding: 10px 14px; color: {textSecondary}; background: transparent; border: none; }
QTabBar#rstSettingsStrip::tab:selected { color: {accent}; font-weight: {w.bold}; border-bottom: 2px solid {accent}; }
QListWidget#rstSettingsTabs { background: {surface}; border: none; padding: 8px; outline: 0; }
QListWidget#rstSettingsTabs::item { padding: 10px; border-radius: 10px; color: {text}; }
QListWidget#rstSettingsTabs::item:selected { background: {accentSoft}; color: {accent}; font-weight: {w.bold}; }
QPushButton[role="rstSettingsChip"] { border: 1px solid {border}; border-radius: 16px; padding: 6px 14px; color: {text}; background: {surface}; }
QPushButton[role="rstSettingsChip"]:checked { border-color: {accent}; background: {accentSoft}; color: {accent}; font-weight: {w.bold}; }
QLabel[role="rstBadge"] { border-radius: 8px; padding: 2px 8px; font-size: {px.caption}; font-weight: {w.bold}; }
QLabel[role="rstSettingsNote"] { color: {textSecondary}; font-size: {px.settingsNote}; }
QLabel[role="deskChip"] { font-size: {px.note}; font-weight: {w.bold}; border-radius: 10px; padding: 3px 10px; }
QScrollArea#rstProblemScroll { background: transparent; }
QWidget#rstProblemColumn { background: transparent; }
QLabel#rstProblemBadge { border-radius: 8px; padding: 3px 8px; font-size: {px.caption}; font-weight: {w.bold}; }
QLabel#rstProblemError { color: {error}; background: {tint.error.6}; border-radius: 8px; padding: 8px; font-size: {px.caption}; }
QPushButton[role="rstSheetText"] { border: none; background: transparent; font-weight: {w.bold}; padding: 6px 10px; }
QPushButton[role="rstSheetOutlined"] { border-radius: 10px; background: transparent; font-weight: {w.bold}; padding: 0px 16px; }
QPushButton[role="rstSheetOutlined"][rim="primary"] { border: 1.5px solid {fill.primary}; color: {accent}; }
QPushButton[role="rstSheetOutlined"][rim="error"] { border: 1.5px solid {fill.error}; color: {error}; }
QPushButton[role="rstSheetOutlined"][rim="primary"]:disabled { border-color: {argb.fill.primary.45}; color: {argb.fill.primary.45}; }
QPushButton[role="rstSheetOutlined"][rim="error"]:disabled { border-color: {argb.fill.error.45}; color: {argb.fill.error.45}; }
)");
    // A settings badge in the text colour of its hue on a tint of it (a fainter one where asked);
    // the neutral grey's text is the theme's secondary text.
    static const std::pair<const char *, const char *> badgeHues[] = {
        {"primary", "accent"}, {"success", "success"}, {"amber", "warning"}, {"rstGrey", "textSecondary"}};
    // The first name of a pair serves twice, as the value of the badge's hue property and as the
    // fill that is tinted, while the second is the palette's text colour. A new row therefore
    // needs a hue that is also a fill's name. A badge whose hue has no row keeps its shape but
    // gets no colours from here.
    for (const auto &[hue, ink] : badgeHues) {
        // Both arguments go in with one call, so %1 is replaced in both of its places and the
        // braces stay for the template step. For the pair amber and warning this gives
        // [hue="amber"] { color: {warning}; background: {tint.fill.amber.12}; }.
        rules += QStringLiteral("QLabel[role=\"rstBadge\"][hue=\"%1\"] { color: {%2}; background: {tint.fill.%1.12}; }\n")
                     .arg(QLatin1String(hue), QLatin1String(ink));
        // The extra [faint="true"] makes this selector more specific than the rule above, so only
        // the background changes, for amber from {tint.fill.amber.12} to {tint.fill.amber.6}, and
        // the text colour carries over from the hue's rule.
        rules += QStringLiteral("QLabel[role=\"rstBadge\"][hue=\"%1\"][faint=\"true\"] { background: {tint.fill.%1.6}; }\n")
                     .arg(QLatin1String(hue));
    }
    // A desk chip filled with its colour, in white (dark ink on amber).
    for (const QString &fill : AppStyle::fillTextNames())
        rules += QStringLiteral("QLabel[role=\"deskChip\"][fill=\"%1\"] { color: {fill.%2}; background: {fill.%1}; }\n")
                     .arg(fill, fill == QLatin1String("amber") ? QStringLiteral("ink") : QStringLiteral("white"));
    // A badge of a problem in the text colour of its meaning, on a faint tint of it.
    rules += perTone(QStringLiteral("QLabel#rstProblemBadge[tone=\"@tone@\"] { color: {@colour@}; background: {tint.@colour@.6}; }\n"));
    // A sheet's text button in its tone; a disabled one muted.
    rules += perTone(QStringLiteral("QPushButton[role=\"rstSheetText\"][tone=\"@tone@\"] { color: {@colour@}; }\n"));
    // This has to stay after the tone rules. A role with :disabled counts as much as a role with a
    // tone, one attribute and one pseudo-class against two attributes, so only the later place
    // lets the muted colour win on a disabled button that has a tone.
    rules += QStringLiteral("QPushButton[role=\"rstSheetText\"]:disabled { color: {textMuted}; }\n");
    // The placeholders are still unfilled here, so the same text can serve the light and the dark
    // palette; nothing in this method depends on the theme.
    return rules;
}

}  // namespace kelu

/*
 * Puts text sizes, weights and colours on widgets by setting dynamic properties that the
 * application's style sheet selects on, then has Qt evaluate the rules again. The single setters
 * go through `mark`, which ends in `restyle`; `setLook` writes its properties itself and restyles
 * once. `setTextColour` translates a plain colour into a tone or a fill's mark and falls back to a
 * sheet on the widget. One table of fills feeds both `fillTextNames`, from which the rules are
 * generated, and `fillName`, which picks the mark, so a mark and its rule cannot drift apart.
 */
#include "core/theme/app_style.h"

#include "core/theme/accent_on_tint.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/rst_colors.h"
#include "core/theme/sheet_template.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStyle>
#include <QWidget>

namespace kelu::AppStyle {

void restyle(QWidget *widget) {
    if (!widget) return;
    // Not polished yet: it takes its rules when it is shown (or measured through
    // `ensurePolished`), with the marks it has by then.
    if (!widget->testAttribute(Qt::WA_WState_Polished)) return;
    // Shown: the widget and everything inside it take the rules again (the parts whose rules
    // name an ancestor's mark too), and hear that their style changed, so that their sizes are
    // measured again.
    QList<QWidget *> widgets{widget};
    // The search is recursive, so the list holds the whole subtree with the widget itself first,
    // gathered before any style work starts.
    widgets += widget->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        QStyle *style = w->style();
        // Polishing alone could keep the rules worked out for the old property values; unpolishing
        // first makes the style match its selectors afresh.
        style->unpolish(w);
        style->polish(w);
    }
    // A second pass, so that a widget measuring itself on the event finds its parents and children
    // already in the new style.
    for (QWidget *w : widgets) {
        // `sendEvent` delivers before it returns, which is why the event may live on the stack; a
        // posted one would have to be allocated.
        QEvent changed(QEvent::StyleChange);
        QCoreApplication::sendEvent(w, &changed);
    }
    widget->update();
}

void mark(QWidget *widget, const char *property, const QVariant &value) {
    if (!widget) return;
    // An unchanged value stops here and spares the subtree a restyle, so callers may set the same
    // mark on each refresh. A property never set reads as an invalid QVariant, which differs from
    // a string, so a first mark goes through.
    if (widget->property(property) == value) return;
    widget->setProperty(property, value);
    restyle(widget);
}

void setSize(QWidget *widget, TextSize size) { mark(widget, sizeProperty, tokenName(AppTokens::name(size))); }

void setWeight(QWidget *widget, TextWeight weight) {
    mark(widget, weightProperty, tokenName(AppTokens::name(weight)));
}

// The same text `setTone` writes into the tone property, for code that needs the name without a
// widget.
QString toneName(TextTone tone) { return tokenName(AppTokens::name(tone)); }

void setTone(QWidget *widget, TextTone tone) { mark(widget, toneProperty, tokenName(AppTokens::name(tone))); }

void setLook(QWidget *widget, const TextLook &look) {
    // The properties are written directly, without `mark`, so that up to three changes cost one
    // restyle. A part of the look that is not set leaves the widget's earlier mark for it in
    // place.
    if (!widget) return;
    if (look.size) widget->setProperty(sizeProperty, tokenName(AppTokens::name(*look.size)));
    if (look.weight) widget->setProperty(weightProperty, tokenName(AppTokens::name(*look.weight)));
    if (look.tone) widget->setProperty(toneProperty, tokenName(AppTokens::name(*look.tone)));
    restyle(widget);
}

namespace {
// The fills of `AppColor` a text may take as its colour, by the names of their marks.
const std::pair<QColor, const char *> kFills[] = {
    {AppColor::primary, "primary"},       {AppColor::error, "error"},     {AppColor::amber, "amber"},
    {AppColor::success, "success"},       {AppColor::info, "info"},       {AppColor::successStrong, "successStrong"},
    {AppColor::infoStrong, "infoStrong"}, {AppColor::white, "white"},     {AppColor::ink, "ink"},
    // The restaurant screens' own colours of meaning (rst_colors.h), the same in both brightnesses.
    {RstColor::orange, "rstOrange"},      {RstColor::darkOrange, "rstDarkOrange"}, {RstColor::purple, "rstPurple"},
    {RstColor::cyan, "rstCyan"},          {RstColor::pink, "rstPink"},     {RstColor::grey, "rstGrey"},
    {RstColor::tealMist, "rstTealMist"},  {RstColor::warnIcon, "rstWarnIcon"}, {RstColor::warnText, "rstWarnText"},
};
} // namespace

QStringList fillTextNames() {
    QStringList names;
    // The names keep the table's order, and the sheet's generated rules follow it.
    for (const auto &[colour, name] : kFills) names << QLatin1String(name);
    return names;
}

std::optional<QString> fillName(const QColor &colour) {
    // The comparison includes alpha, so a half-transparent primary is not the primary fill. If two
    // entries have the same colour, the earlier name is returned.
    for (const auto &[fill, name] : kFills)
        if (fill.rgba() == colour.rgba()) return QString::fromLatin1(name);
    return std::nullopt;
}

void setTextColour(QWidget *widget, const QColor &colour, const AppPalette &palette) {
    if (!widget) return;
    // Tones are tried before fills: a tone's rule names a colour of the palette and so follows the
    // theme, while a fill's mark stands for a fixed colour. A colour that is both gets the tone.
    if (const std::optional<TextTone> tone = toneIn(colour, palette)) {
        setTone(widget, *tone);
        return;
    }
    if (const std::optional<QString> fill = fillName(colour)) {
        mark(widget, "fillText", *fill);
        return;
    }
    // Neither a tone nor a fill, so the colour goes into the widget's own sheet, replacing
    // whatever sheet was set on it before.
    widget->setStyleSheet(AppCss::text(colour));
}

TextTone toneOf(const QColor &meaning) {
    // Alpha is dropped here, unlike in `fillName` and `toneIn`, so a translucent error colour
    // still means error. The strong variants share the tone of their plain colour, the primary
    // fill becomes the accent tone, and an unknown colour ends as TextTone::primary, the tone of
    // ordinary text.
    const QRgb rgb = meaning.rgb();
    if (rgb == AppColor::success.rgb() || rgb == AppColor::successStrong.rgb()) return TextTone::success;
    if (rgb == AppColor::error.rgb()) return TextTone::error;
    if (rgb == AppColor::amber.rgb()) return TextTone::warning;
    if (rgb == AppColor::info.rgb() || rgb == AppColor::infoStrong.rgb()) return TextTone::info;
    if (rgb == AppColor::primary.rgb()) return TextTone::accent;
    return TextTone::primary;
}

std::optional<TextTone> toneIn(const QColor &colour, const AppPalette &palette) {
    // The table is built on each call because its colours come from the palette passed in, and
    // accentOnTint is computed from it.
    const std::pair<QColor, TextTone> tones[] = {
        {palette.text, TextTone::primary},     {palette.textSecondary, TextTone::secondary},
        {palette.textMuted, TextTone::muted},  {palette.accent, TextTone::accent},
        {accentOnTint(palette), TextTone::accentOnTint}, {palette.error, TextTone::error},
        {palette.success, TextTone::success},  {palette.warning, TextTone::warning},
        {palette.info, TextTone::info},
    };
    // The first match wins, so where a palette uses one colour for two meanings, the order above
    // decides the tone.
    for (const auto &[known, tone] : tones)
        if (known.rgba() == colour.rgba()) return tone;
    return std::nullopt;
}

std::optional<TextTone> toneIn(const QColor &colour) {
    // The light palette is asked first, so a colour found in both gets its light tone; the dark
    // one is searched only when the light one has no match.
    if (std::optional<TextTone> tone = toneIn(colour, AppPalette::light)) return tone;
    return toneIn(colour, AppPalette::dark);
}

}  // namespace kelu::AppStyle

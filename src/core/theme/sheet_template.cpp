/*
 * Fills style sheet templates with the values of a theme. sheetValues makes the table of names and
 * their texts from a palette and the tokens, and fillSheet walks a template once and asks valueOf
 * for each name in braces, which looks in the table or works out a tinted or darkened colour from
 * an entry of it. perTone works a step earlier: it multiplies a rule over the tones, and its
 * result still holds names in braces for fillSheet to fill.
 */
#include "core/theme/sheet_template.h"

#include "core/theme/accent_on_tint.h"
#include "core/theme/app_css.h"
#include "core/theme/app_tokens.h"
#include "core/theme/rst_colors.h"

namespace kelu {

namespace {
QString pixels(int value) { return QStringLiteral("%1px").arg(value); }

// Spaces, line breaks, colons and "@" are not in the set, which is how fillSheet tells a name from
// the block of a rule: in "{ color: ..." the scan stops at the space. It also means the "@" marks
// must be replaced by perTone before fillSheet sees the text.
bool isNameCharacter(QChar c) { return c.isLetterOrNumber() || c == u'.' || c == u'_'; }
// A value of the table, or "tint.<name>.<percent>": the colour of that name at that opacity
// (`AppCss::tint`), or "darker.<name>.<factor>": that colour darkened by the factor in percent
// (`QColor::darker`); empty when there is none.
QString valueOf(const QString &name, const SheetValues &values) {
    // The whole name is tried first, so an entry with a dot of its own, such as "fill.amber", is
    // never taken apart.
    const auto found = values.constFind(name);
    if (found != values.constEnd()) return *found;
    const bool hex = name.startsWith(QLatin1String("argb."));
    const bool darker = name.startsWith(QLatin1String("darker."));
    if (!hex && !darker && !name.startsWith(QLatin1String("tint."))) return {};
    // The first and the last dot bound the colour's name, which may hold dots itself:
    // "tint.fill.amber.25" gives the name "fill.amber" and the number 25. The number must be
    // whole, as a "12.5" would be cut at its own dot.
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype start = name.indexOf(u'.') + 1;
    bool number = false;
    const int percent = name.mid(dot + 1).toInt(&number);
    const auto colour = values.constFind(name.mid(start, dot - start));
    if (!number || colour == values.constEnd()) return {};
    // The factor divides the colour's brightness: 140 divides it by 1.4, 200 halves it, and 100
    // leaves it as it is.
    if (darker) return AppCss::color(QColor::fromString(*colour).darker(percent));
    if (!hex) return AppCss::tint(QColor::fromString(*colour), percent / 100.0);
    // At 25 percent the alpha becomes 0.25 of 255, rounded to 64, so the text reads "#40rrggbb".
    QColor faint = QColor::fromString(*colour);
    faint.setAlphaF(static_cast<float>(percent / 100.0));
    return faint.name(QColor::HexArgb);
}
} // namespace

// The length is passed along because a string_view need not end in a null character.
QString tokenName(std::string_view name) { return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())); }

SheetValues sheetValues(const AppPalette &p) {
    using AppCss::color;
    // The prefixes keep equal names apart: "error" is the palette's role and changes with the
    // theme, "fill.error" is the fixed fill. Each colour entered here can also be used inside
    // "tint.", "argb." and "darker." names.
    SheetValues values{
        {QStringLiteral("background"), color(p.background)},
        {QStringLiteral("surface"), color(p.surface)},
        {QStringLiteral("surfaceAlt"), color(p.surfaceAlt)},
        {QStringLiteral("border"), color(p.border)},
        {QStringLiteral("text"), color(p.text)},
        {QStringLiteral("textSecondary"), color(p.textSecondary)},
        {QStringLiteral("textMuted"), color(p.textMuted)},
        {QStringLiteral("accent"), color(p.accent)},
        {QStringLiteral("accentSoft"), color(p.accentSoft)},
        {QStringLiteral("accentOnTint"), color(accentOnTint(p))},
        {QStringLiteral("inputBorder"), color(p.inputBorder)},
        {QStringLiteral("error"), color(p.error)},
        {QStringLiteral("success"), color(p.success)},
        {QStringLiteral("warning"), color(p.warning)},
        {QStringLiteral("info"), color(p.info)},
        {QStringLiteral("fill.primary"), color(AppColor::primary)},
        {QStringLiteral("fill.primaryDeep"), color(AppColor::primary.darker(128))},
        {QStringLiteral("fill.error"), color(AppColor::error)},
        {QStringLiteral("fill.amber"), color(AppColor::amber)},
        {QStringLiteral("fill.success"), color(AppColor::success)},
        {QStringLiteral("fill.info"), color(AppColor::info)},
        {QStringLiteral("fill.successStrong"), color(AppColor::successStrong)},
        {QStringLiteral("fill.infoStrong"), color(AppColor::infoStrong)},
        {QStringLiteral("fill.white"), color(AppColor::white)},
        {QStringLiteral("fill.ink"), color(AppColor::ink)},
        {QStringLiteral("fill.rstOrange"), color(RstColor::orange)},
        {QStringLiteral("fill.rstDarkOrange"), color(RstColor::darkOrange)},
        {QStringLiteral("fill.rstPurple"), color(RstColor::purple)},
        {QStringLiteral("fill.rstCyan"), color(RstColor::cyan)},
        {QStringLiteral("fill.rstPink"), color(RstColor::pink)},
        {QStringLiteral("fill.rstGrey"), color(RstColor::grey)},
        {QStringLiteral("fill.rstTealMist"), color(RstColor::tealMist)},
        {QStringLiteral("fill.rstWarnIcon"), color(RstColor::warnIcon)},
        {QStringLiteral("fill.rstWarnText"), color(RstColor::warnText)},
        {QStringLiteral("fill.successOnPrimary"), color(AppColor::successOnPrimary)},
    };
    // Runs over the token table, so a size added there gets its name here without a change: the
    // caption step becomes "px.caption" with the value "12px".
    for (const auto &step : AppTokens::sizes) values.insert(QStringLiteral("px.") + tokenName(step.name), pixels(step.px));
    // These texts already carry their unit and go in unchanged; pixels() takes whole numbers and
    // could not write "12.5px".
    values.insert(QStringLiteral("px.settingsNote"), tokenName(AppTokens::settingsNoteSize));
    values.insert(QStringLiteral("pt.sessionFigure"), tokenName(AppTokens::sessionFigureSize));
    values.insert(QStringLiteral("pt.sessionFigureLarge"), tokenName(AppTokens::sessionFigureLargeSize));
    for (const auto &step : AppTokens::weights)
        values.insert(QStringLiteral("w.") + tokenName(step.name), QString::number(step.value));
    // The spacing steps are single constants with no table to run over, so a new step needs a row
    // here before a template can name it.
    const std::pair<const char *, int> spaces[] = {
        {"none", AppSpace::none},   {"seam", AppSpace::seam},       {"hair", AppSpace::hair},
        {"hairPlus", AppSpace::hairPlus}, {"xxs", AppSpace::xxs},   {"xxsPlus", AppSpace::xxsPlus},
        {"xs", AppSpace::xs},       {"s", AppSpace::s},             {"sm", AppSpace::sm},
        {"m", AppSpace::m},         {"ml", AppSpace::ml},           {"l", AppSpace::l},
        {"lPlus", AppSpace::lPlus}, {"xl", AppSpace::xl},           {"xlPlus", AppSpace::xlPlus},
        {"xxl", AppSpace::xxl},     {"xxlPlus", AppSpace::xxlPlus}, {"xxxl", AppSpace::xxxl},
        {"xxxxl", AppSpace::xxxxl},
    };
    for (const auto &[name, px] : spaces) values.insert(QStringLiteral("space.") + QLatin1String(name), pixels(px));
    return values;
}

// For the tone "secondary", a template with "@tone@" and "{@colour@}" comes out with "secondary"
// and "{textSecondary}". The copies are joined with nothing between them, in the order of the
// tones.
QString perTone(const QString &ruleTemplate) {
    // The colour of each tone among the values, in the order of `TextTone`.
    static const char *const colours[] = {"text",  "textSecondary", "textMuted", "accent", "accentOnTint",
                                          "error", "success",       "warning",   "info",   "fill.white"};
    // Checks the count alone. The order has to be kept by hand, since each colour is paired with
    // the tone name at the same index.
    static_assert(std::size(colours) == AppTokens::toneNames.size());
    QString rules;
    for (std::size_t i = 0; i < AppTokens::toneNames.size(); ++i) {
        QString rule = ruleTemplate;
        rule.replace(QLatin1String("@tone@"), tokenName(AppTokens::toneNames[i]));
        rule.replace(QLatin1String("@colour@"), QLatin1String(colours[i]));
        rules += rule;
    }
    return rules;
}

// Goes from left to right and does not scan an inserted value again, so a value cannot bring in
// further names.
QString fillSheet(const QString &sheetTemplate, const SheetValues &values) {
    QString out;
    out.reserve(sheetTemplate.size() + sheetTemplate.size() / 4);
    qsizetype i = 0;
    const qsizetype n = sheetTemplate.size();
    while (i < n) {
        const QChar c = sheetTemplate.at(i);
        if (c == u'{') {
            qsizetype end = i + 1;
            while (end < n && isNameCharacter(sheetTemplate.at(end))) ++end;
            // Refuses an empty "{}" and a name that runs to the end of the template without a
            // closing brace; the bound is tested before the character is read.
            if (end > i + 1 && end < n && sheetTemplate.at(end) == u'}') {
                const QString name = sheetTemplate.mid(i + 1, end - i - 1);
                const QString value = valueOf(name, values);
                Q_ASSERT_X(!value.isEmpty(), "fillSheet", qPrintable(name));
                // Without a value, only the brace is copied below and the walk goes on with the
                // next character, so the unknown name appears in the result letter for letter.
                if (!value.isEmpty()) {
                    out += value;
                    i = end + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace kelu

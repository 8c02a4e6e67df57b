/*
 * Builds the introduction shown beside the auth forms: badge, title, check line, feature cards and
 * footer, in a roomy and a compact form. The AuthHero functions each return one block without a
 * parent, put together from the small helpers above them. HeroPanel stacks the blocks in a scroll
 * area. It builds nothing until its first resize, picks the form from the height it gets, and
 * replaces the whole content only when that choice changes.
 */
#include "presentation/auth/auth_hero.h"

#include "core/brand/brand_mark.h"
#include "core/l10n/intro_texts.h"
#include "core/theme/app_colors.h"
#include "presentation/auth/auth_glyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace kelu {

namespace {

// Looked up at each use instead of being kept, so content built after a theme change takes the new
// colours.
const AppPalette &colors() { return AppColors::paletteOf(nullptr); }

// The shared label of this file: it wraps and shows its content as plain text. The name is
// optional, and null leaves the object name empty.
QLabel *text(const QString &content, const QString &style, const char *name = nullptr) {
    auto *label = new QLabel(content);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    if (name) label->setObjectName(QLatin1String(name));
    return label;
}

QWidget *badge() {
    auto *pill = new QFrame;
    pill->setObjectName(QStringLiteral("heroBadge"));
    // The selector names the pill, so its background and rounding are not applied to the glyph and
    // label inside it.
    pill->setStyleSheet(QStringLiteral("#heroBadge { background: %1; border-radius: 14px; }")
                            .arg(colors().accentSoft.name()));
    auto *row = new QHBoxLayout(pill);
    row->setContentsMargins(12, 5, 12, 5);
    row->setSpacing(8);
    row->addWidget(new AuthGlyphWidget(AuthGlyph::smile), 0, Qt::AlignVCenter);
    QLabel *label = text(IntroTexts::landingBadge(),
                         QStringLiteral("color: %1; font-weight: 700; font-size: 13px;").arg(colors().accent.name()));
    // text() turns wrapping on; the badge turns it off again to stay a one-line pill.
    label->setWordWrap(false);
    row->addWidget(label);
    return pill;
}

QWidget *iconBox(AuthGlyph glyph) {
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("featureIconBox"));
    // The same 44 pixels as the BrandMark in the first card of features(), so the titles of the
    // three cards start at the same place.
    box->setFixedSize(44, 44);
    box->setStyleSheet(QStringLiteral("#featureIconBox { background: %1; border-radius: 12px; }")
                           .arg(AppColor::primary.name()));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AuthGlyphWidget(glyph), 0, Qt::AlignCenter);
    return box;
}

// The card takes over the icon it is given through its layout. In the compact form the body text
// is left out altogether, not hidden, so no "featureBody" label exists there, and the padding
// above and below drops from 14 to 10.
QWidget *featureCard(QWidget *icon, const QString &title, const QString &body, bool compact) {
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("featureCard"));
    card->setStyleSheet(QStringLiteral("#featureCard { background: %1; border: 1px solid %2; border-radius: 14px; }")
                            .arg(colors().surface.name(), colors().border.name()));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, compact ? 10 : 14, 14, compact ? 10 : 14);
    row->setSpacing(14);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(text(title, QStringLiteral("font-weight: 700; color: %1;").arg(colors().text.name()),
                           "featureTitle"));
    if (!compact) {
        column->addWidget(text(body, QStringLiteral("color: %1;").arg(colors().textSecondary.name()), "featureBody"));
    }
    row->addLayout(column, 1);
    return card;
}

}  // namespace

namespace AuthHero {

QWidget *intro(bool compact) {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("heroIntro"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(compact ? 10 : 18);
    // With an alignment the badge keeps its natural width at the leading side, which is the right
    // one in a right-to-left layout; without it the pill would stretch across the column.
    column->addWidget(badge(), 0, Qt::AlignLeading);
    // The label is plain text, so the newline is kept and the two parts of the title start on
    // separate lines.
    column->addWidget(text(IntroTexts::heroTitle1() + QLatin1Char('\n') + IntroTexts::heroTitle2(),
                           QStringLiteral("font-size: %1px; font-weight: 800; color: %2;")
                               .arg(compact ? 28 : 40)
                               .arg(colors().text.name()),
                           "heroTitle"));
    QLabel *subtitle = text(IntroTexts::heroSubtitle(),
                            QStringLiteral("font-size: %1px; color: %2;")
                                .arg(compact ? 15 : 17)
                                .arg(colors().textSecondary.name()),
                            "heroSubtitle");
    subtitle->setMaximumWidth(480);
    column->addWidget(subtitle);
    return box;
}

QWidget *checks() {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("heroChecks"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    // One wrapping line; each check keeps its words together, so lines break only between them.
    QStringList items;
    for (const QString &line : {IntroTexts::heroCheck1(), IntroTexts::heroCheck2(), IntroTexts::heroCheck3()}) {
        QString item = QStringLiteral("✓ ") + line;
        // The space after the tick is replaced as well: "✓ a b" becomes one unbreakable run of
        // five characters. This has to happen before the join below, whose own spaces must stay
        // ordinary ones, as they are where the line may break.
        items << item.replace(QLatin1Char(' '), QChar(0x00A0));
    }
    row->addWidget(text(items.join(QStringLiteral("    ")), QStringLiteral("color: %1;").arg(colors().textSecondary.name())));
    return box;
}

QWidget *features(bool compact) {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("featureList"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(compact ? 8 : 12);
    column->addWidget(featureCard(new BrandMark(44), IntroTexts::feature1Title(), IntroTexts::feature1Body(), compact));
    column->addWidget(featureCard(iconBox(AuthGlyph::offline), IntroTexts::feature2Title(),
                                  IntroTexts::feature2Body(), compact));
    column->addWidget(featureCard(iconBox(AuthGlyph::bars), IntroTexts::feature3Title(),
                                  IntroTexts::feature3Body(), compact));
    return box;
}

QWidget *footer() {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("heroFooter"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    // Small text still reads: the secondary colour, not the faint one of disabled parts.
    const QString muted = QStringLiteral("color: %1; font-size: 12px;").arg(colors().textSecondary.name());
    row->addWidget(text(IntroTexts::footerText(), muted));
    row->addStretch(1);
    // The product's display name reads left to right in every language.
    auto *name = new QWidget;
    name->setLayoutDirection(Qt::LeftToRight);
    auto *nameRow = new QHBoxLayout(name);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(6);
    nameRow->addWidget(new BrandMark(20));
    // The family can simply be appended because the muted style ends with a semicolon.
    nameRow->addWidget(text(QStringLiteral("Kelu POS"), muted + QStringLiteral(" font-family: Poppins;")));
    row->addWidget(name);
    return box;
}

}  // namespace AuthHero

HeroPanel::HeroPanel(QWidget *parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("heroPanel"));
    // The content is fitted to the viewport's width, so its labels wrap instead of running out
    // sideways, where no scroll bar is offered. It can still grow taller than the view, and then
    // scrolls.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rule for #heroContent reaches the widget that _fill creates later, through its object
    // name; the two names have to stay equal.
    setStyleSheet(QStringLiteral("#heroPanel, #heroContent { background: %1; }").arg(colors().surfaceAlt.name()));
}

void HeroPanel::resizeEvent(QResizeEvent *event) {
    QScrollArea::resizeEvent(event);
    // Only the height decides. The vertical scroll bar takes away width, so its coming and going
    // does not switch the form by itself.
    const bool compact = compactFor(event->size().height());
    // _filled covers the first resize, when _compact does not yet describe any content. Later
    // resizes rebuild only on a change of form, so dragging the window does not recreate the
    // widgets at each step.
    if (!_filled || compact != _compact) _fill(compact);
}

void HeroPanel::_fill(bool compact) {
    // Both are set before the content is put in, so a resize set off by setWidget finds the form
    // already recorded and does not fill again.
    _filled = true;
    _compact = compact;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("heroContent"));
    content->setProperty("compact", compact);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(48, 40, 48, 40);
    column->setSpacing(0);
    // This stretch and the one at the end share the spare height, which centres the blocks in a
    // tall panel. The layout's own spacing is 0, so the gaps between blocks are just those added
    // here.
    column->addStretch(1);
    column->addWidget(AuthHero::intro(compact));
    column->addSpacing(compact ? 14 : 24);
    column->addWidget(AuthHero::checks());
    column->addSpacing(compact ? 24 : 40);
    column->addWidget(AuthHero::features(compact));
    column->addSpacing(compact ? 14 : 24);
    column->addWidget(AuthHero::footer());
    column->addStretch(1);
    // QScrollArea deletes the widget it held, so pointers to labels or cards of an earlier fill
    // must not be used after this.
    setWidget(content);  // the earlier content goes
}

}  // namespace kelu

/*
 * The AuthHero functions build the four blocks as parentless widgets; the layout a caller puts
 * them in gives them their owner. HeroPanel stacks all four in a scroll area and picks the compact
 * or the full form from its own height. Its content is created in resizeEvent, not in the
 * constructor, so the panel is empty until the first resize arrives. Texts are read while a block
 * is built, so another language needs new blocks.
 */
#include "features/sign_in/auth_hero.h"

#include "core/brand/brand_mark.h"
#include "core/theme/app_tokens.h"
#include "features/sign_in/intro_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "features/sign_in/auth_glyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu {

namespace {

// A label whose height for a width is its height at the width it is laid out in, never wider
// than its maximum (the subtitle's): the column then gives it the lines it wraps into there,
// and the title above it keeps its own.
class HeroLabel final : public QLabel {
public:
    using QLabel::QLabel;
    // With a maximum of 480 and an offered width of 600, QLabel alone would answer for 600: too
    // few lines for text that wraps at 480. A label without a maximum of its own has Qt's very
    // large default, so min() leaves its width as it is.
    int heightForWidth(int width) const override { return QLabel::heightForWidth(std::min(width, maximumWidth())); }
};

// Word wrap makes the height depend on the width, which brings heightForWidth into play. Plain
// text stops Qt from reading markup into the content. A null name leaves the object name unset.
QLabel *text(const QString &content, const AppStyle::TextLook &look, const char *name = nullptr) {
    auto *label = new HeroLabel(content);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    AppStyle::setLook(label, look);
    if (name) label->setObjectName(QLatin1String(name));
    return label;
}

QWidget *badge() {
    auto *pill = new QFrame;
    pill->setObjectName(QStringLiteral("heroBadge"));
    auto *row = new QHBoxLayout(pill);
    row->setContentsMargins(AppSpace::m, AppSpace::xxsPlus, AppSpace::m, AppSpace::xxsPlus);
    row->setSpacing(AppSpace::s);
    row->addWidget(new AuthGlyphWidget(AuthGlyph::smile), 0, Qt::AlignVCenter);
    QLabel *label = text(IntroTexts::landingBadge(),
                         {.size = TextSize::note, .weight = TextWeight::bold, .tone = TextTone::accent});
    // text() turns wrapping on; the badge is a single line, so the pill takes the width of its
    // words instead of folding them.
    label->setWordWrap(false);
    row->addWidget(label);
    return pill;
}

QWidget *iconBox(AuthGlyph glyph) {
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("featureIconBox"));
    // The first feature card passes the same 44 to its BrandMark instead of using this box; change
    // both together to keep the icons of the cards even.
    box->setFixedSize(44, 44);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AuthGlyphWidget(glyph), 0, Qt::AlignCenter);
    return box;
}

// The card takes over the icon through its layout. Compact leaves the body label out altogether
// rather than hiding it, so no "featureBody" child can be found then.
QWidget *featureCard(QWidget *icon, const QString &title, const QString &body, bool compact) {
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("featureCard"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(AppSpace::ml, compact ? AppSpace::sm : AppSpace::ml, AppSpace::ml, compact ? AppSpace::sm : AppSpace::ml);
    row->setSpacing(AppSpace::ml);
    // Keeps the icon beside the title when the body wraps over several lines.
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(AppSpace::xxs);
    column->addWidget(text(title, {.weight = TextWeight::bold, .tone = TextTone::primary}, "featureTitle"));
    if (!compact) {
        column->addWidget(text(body, {.tone = TextTone::secondary}, "featureBody"));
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
    column->setSpacing(compact ? AppSpace::sm : AppSpace::lPlus);
    // With an alignment the pill keeps its natural width at the start edge; without one the column
    // would stretch it across.
    column->addWidget(badge(), 0, Qt::AlignLeading);
    // Both halves share one label: the newline fixes the break between them, and each half can
    // still wrap in a narrow column.
    column->addWidget(text(IntroTexts::heroTitle1() + QLatin1Char('\n') + IntroTexts::heroTitle2(),
                           {.size = compact ? TextSize::displaySmall : TextSize::hero, .weight = TextWeight::heavy,
                            .tone = TextTone::primary},
                           "heroTitle"));
    QLabel *subtitle = text(IntroTexts::heroSubtitle(),
                            {.size = compact ? TextSize::lead : TextSize::heading, .tone = TextTone::secondary},
                            "heroSubtitle");
    // Has to be set on the label itself, because HeroLabel::heightForWidth reads maximumWidth() to
    // count the lines.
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
        // Also covers the space after the check mark. replace() edits item in place and returns
        // it, so the list receives the changed text.
        items << item.replace(QLatin1Char(' '), QChar(0x00A0));
    }
    // The separator is joined in after the replacement, so its spaces stay breakable.
    row->addWidget(text(items.join(QStringLiteral("    ")), {.tone = TextTone::secondary}));
    return box;
}

QWidget *features(bool compact) {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("featureList"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(compact ? AppSpace::s : AppSpace::m);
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
    const AppStyle::TextLook muted{.size = TextSize::caption, .tone = TextTone::secondary};
    row->addWidget(text(IntroTexts::footerText(), muted));
    row->addStretch(1);
    // The product's display name reads left to right in every language.
    auto *name = new QWidget;
    // Set on this inner widget only: the mark stays left of the name, while the outer row still
    // mirrors and moves the pair to the other end.
    name->setLayoutDirection(Qt::LeftToRight);
    auto *nameRow = new QHBoxLayout(name);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(AppSpace::xs);
    nameRow->addWidget(new BrandMark(20));
    nameRow->addWidget(text(QStringLiteral("Kelu POS"), muted, "productName"));
    row->addWidget(name);
    return box;
}

}  // namespace AuthHero

HeroPanel::HeroPanel(QWidget *parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("heroPanel"));
    // The content follows the viewport's width, so the labels wrap instead of running out of sight
    // with the horizontal bar off. It also fills the viewport's height, which the stretches in
    // _fill need for centring.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void HeroPanel::resizeEvent(QResizeEvent *event) {
    QScrollArea::resizeEvent(event);
    // A height of 699 is compact, 700 is not. A vertical scroll bar that appears after a refill
    // narrows the viewport but leaves its height alone, so the choice cannot flip back and forth.
    const bool compact = compactFor(event->size().height());
    // _compact starts as false, so without _filled a tall first size would look unchanged and
    // nothing would be built.
    if (!_filled || compact != _compact) _fill(compact);
}

void HeroPanel::_fill(bool compact) {
    // Both flags are set before setWidget(), so a resize it sets off finds them up to date and
    // does not fill again.
    _filled = true;
    _compact = compact;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("heroContent"));
    content->setProperty("compact", compact);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(48, AppSpace::xxxxl, 48, AppSpace::xxxxl);
    column->setSpacing(0);
    // This stretch and the last one share the spare height equally; when the content is taller
    // than the viewport they shrink to nothing and the area scrolls.
    column->addStretch(1);
    column->addWidget(AuthHero::intro(compact));
    column->addSpacing(compact ? AppSpace::ml : AppSpace::xxl);
    column->addWidget(AuthHero::checks());
    column->addSpacing(compact ? AppSpace::xxl : AppSpace::xxxxl);
    column->addWidget(AuthHero::features(compact));
    column->addSpacing(compact ? AppSpace::ml : AppSpace::xxl);
    column->addWidget(AuthHero::footer());
    column->addStretch(1);
    setWidget(content);  // the earlier content goes
}

}  // namespace kelu

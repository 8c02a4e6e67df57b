/*
 * Lays out the small read-only widgets of a record's screen, each put together once in its
 * constructor from labels and whatever widgets the caller hands in. The card and the chip draw
 * their own rounded background in paintEvent, beneath their child widgets, while the row has no
 * painting of its own. Optional parts (a title, an icon, a child) add nothing to the layout when
 * they are absent, so no gap is left for them.
 */
#include "presentation/kit/detail_widgets.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/font_scale.h"

#include "core/l10n/kit_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QVBoxLayout>

namespace kelu {

SectionCard::SectionCard(const QString &title, QWidget *trailing, QWidget *child, int padding,
                         QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("sectionCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    // No automatic spacing: the one gap is the explicit one added under the header, so a card
    // without a title starts with its child right at the padding.
    layout->setSpacing(0);
    if (!title.isEmpty()) {
        auto *header = new QHBoxLayout;
        _title = new QLabel(title);
        _title->setObjectName(QStringLiteral("sectionTitle"));
        QFont font = _title->font();
        font.setBold(true);
        scaleFont(font, 1.1);
        _title->setFont(font);
        header->addWidget(_title, 1);
        if (trailing) header->addWidget(trailing);
        layout->addLayout(header);
        layout->addSpacing(AppSpace::m);
    } else if (trailing) {
        // With no header to hold it, the widget is still adopted so that it is deleted with the
        // card. The explicit hide matters because showing a parent also shows its children, and
        // this one, being in no layout, would lie over the content.
        trailing->setParent(this);
        trailing->hide();
    }
    if (child) layout->addWidget(child);
}

void SectionCard::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppPalette &palette = AppColors::paletteOf(this);
    QPainterPath path;
    // A 1 px pen is centred on its path, so the path is inset by half a pixel. On a card 100 px
    // wide it runs from 0.5 to 99.5, and the border covers whole pixels inside the widget instead
    // of being half cut off.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(path, palette.surface);
    painter.setPen(palette.border);
    painter.drawPath(path);
}

DetailRow::DetailRow(const QString &label, const QString &value, const QIcon &icon, QWidget *parent)
    : QWidget(parent), _label(new QLabel(label)), _value(new QLabel(value)) {
    setObjectName(QStringLiteral("detailRow"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, AppSpace::xxs, 0, AppSpace::xxs);
    layout->setSpacing(AppSpace::s);
    if (!icon.isNull()) {
        auto *image = new QLabel;
        image->setPixmap(icon.pixmap(18, 18, QIcon::Disabled));
        layout->addWidget(image, 0, Qt::AlignTop);
    }
    // A fixed width makes the values of stacked rows line up, and a longer label wraps. An icon
    // shifts both columns, so rows align only with rows that also have one.
    _label->setFixedWidth(kLabelWidth);
    _label->setWordWrap(true);
    AppStyle::setTone(_label, TextTone::secondary);
    layout->addWidget(_label, 0, Qt::AlignTop);
    _value->setWordWrap(true);
    QFont font = _value->font();
    font.setWeight(QFont::DemiBold);
    _value->setFont(font);
    _value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Values start beside their label whatever their script: a code or a phone number in an
    // Arabic screen is not pushed to the far side.
    const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    // AlignAbsolute keeps Qt from swapping left and right for right-to-left text; the side is
    // already chosen here, once, at construction.
    _value->setAlignment(Qt::AlignTop | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft));
    layout->addWidget(_value, 1, Qt::AlignTop);
}

StatusChip::StatusChip(const QString &label, const QColor &colour, const QIcon &icon, QWidget *parent)
    : QWidget(parent), _label(new QLabel(label)), _colour(colour) {
    setObjectName(QStringLiteral("statusChip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(AppSpace::sm, AppSpace::hairPlus, AppSpace::sm, AppSpace::hairPlus);
    layout->setSpacing(AppSpace::xxs);
    if (!icon.isNull()) {
        auto *image = new QLabel;
        image->setPixmap(icon.pixmap(14, 14));
        layout->addWidget(image);
    }
    QFont font = _label->font();
    font.setWeight(QFont::DemiBold);
    scaleFont(font, 0.85);
    _label->setFont(font);
    const AppPalette &palette = AppColors::paletteOf(this);
    AppStyle::setTextColour(_label, AppColors::textFor(colour, palette), palette);
    layout->addWidget(_label);
}

// Each empty label falls back on its own, so giving only the active one keeps the standard
// inactive text. The chip is returned without a parent, for the caller to place.
StatusChip *StatusChip::active(bool flag, const QString &activeLabel, const QString &inactiveLabel) {
    const QString on = activeLabel.isEmpty() ? KitTexts::kitActive() : activeLabel;
    const QString off = inactiveLabel.isEmpty() ? KitTexts::kitInactive() : inactiveLabel;
    auto *chip = new StatusChip(flag ? on : off, flag ? AppColor::success : AppColor::error);
    return chip;
}

QString StatusChip::label() const { return _label->text(); }

void StatusChip::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = _colour;
    // The tint is made on a copy, so colour() still returns the colour as given.
    fill.setAlphaF(0.1);
    QPainterPath path;
    // A radius of half the height makes the ends semicircles: 12 px on a chip 24 px high.
    path.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.fillPath(path, fill);
}

}  // namespace kelu

/*
 * Turns a rest::Item of the list model into the texts and the drawing of one row, and maps a press
 * back to the part under it. paint lays the row out from both ends inwards: the picture, then the
 * toggle and the chip, and the texts get the width that is left. thumbRect and toggleRect give the
 * geometry to both paint and zoneAt, so a press is tested against the boxes that were drawn. The
 * delegate keeps no state per row: the item is read from the model, and the picture and its age
 * from the image loader, on each call.
 */
#include "features/catalog/item_row.h"

#include "base/money/money_format.h"
#include "features/catalog/catalog_texts.h"
#include "core/l10n/kit_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "presentation/kit/image_loader.h"
#include "presentation/kit/list_page.h"
#include "presentation/kit/list_row_delegate.h"
#include "presentation/kit/paged_list_model.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTimer>

#include <any>

namespace kelu::features::catalog {

namespace {

// Null for an invalid index (it has no model), for another kind of model, for a row past the data
// rows and for a row that holds another type, since the pointer form of any_cast gives null
// instead of throwing. The pointer leads into the model's own row, so use it at once and do not
// keep it.
const rest::Item *itemAt(const QModelIndex &index) {
    const auto *model = qobject_cast<const PagedListModel *>(index.model());
    if (!model || index.row() >= model->dataRows()) return nullptr;
    return std::any_cast<rest::Item>(&model->rowAt(index.row()));
}

// How long a newly loaded picture takes to reach full opacity.
constexpr int kFadeMs = 120;

// The type's badge: a circle of the accent on a faint tint of it with a mark for the kind.
void paintTypeBadge(QPainter *painter, const QRect &box, const std::string &type, const AppPalette &palette) {
    QColor tint = palette.accent;
    tint.setAlphaF(0.14);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint);
    painter->drawEllipse(box);
    QPen pen(palette.accent, 2);
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // In the 48 px box this leaves a mark of 20 by 20 in the middle of the circle.
    const QRectF mark = QRectF(box).adjusted(14, 14, -14, -14);
    if (type == "service") {
        // A spanner: a handle and a ring.
        painter->drawLine(mark.bottomLeft(), mark.center());
        painter->drawEllipse(QRectF(mark.center(), mark.topRight()).adjusted(-2, -2, 2, 2));
    } else if (type == "bundle") {
        // Four small squares, two by two: i % 2 picks the column and i / 2 the row. With a 20 px
        // mark half is 10, so each square is 8 wide with a gap of 2, and i = 3 lands 10 right and
        // 10 down.
        const double half = mark.width() / 2;
        for (int i = 0; i < 4; ++i) {
            painter->drawRoundedRect(QRectF(mark.left() + (i % 2) * half, mark.top() + (i / 2) * half, half - 2, half - 2), 2, 2);
        }
    } else {
        // Any other type, an unknown one included, gets a box under a pointed lid whose tip stands
        // 2 px above the mark.
        painter->drawRect(mark.adjusted(0, 4, 0, 0));
        painter->drawLine(QPointF(mark.left(), mark.top() + 4), QPointF(mark.center().x(), mark.top() - 2));
        painter->drawLine(QPointF(mark.center().x(), mark.top() - 2), QPointF(mark.right(), mark.top() + 4));
    }
}

// The toggle: a rounded track, filled and knob at the end when on.
void paintToggle(QPainter *painter, const QRect &box, bool on, const AppPalette &palette) {
    // The track is 18 high whatever the height of the box, so the radius of 9 makes its ends
    // round. The 48 by 36 box of toggleRect gives a track of 40 by 18 and a knob of 12, with 3 px
    // around it.
    const QRectF track = QRectF(box).adjusted(4, box.height() / 2.0 - 9, -4, -(box.height() / 2.0 - 9));
    painter->setPen(QPen(on ? palette.success : palette.border, 2));
    painter->setBrush(on ? palette.success : Qt::transparent);
    painter->drawRoundedRect(track, 9, 9);
    const double knob = track.height() - 6;
    // "On" lies at the end of the reading direction: right in left-to-right, left in
    // right-to-left. The direction is read from the painter, so the caller has to set it there
    // first, as paint does.
    const bool atRight = on != (painter->layoutDirection() == Qt::RightToLeft);
    const QRectF dot(atRight ? track.right() - 3 - knob : track.left() + 3, track.top() + 3, knob, knob);
    painter->setPen(Qt::NoPen);
    painter->setBrush(on ? palette.surface : palette.textSecondary);
    painter->drawEllipse(dot);
}

}  // namespace

// The order is fixed: code, barcode, group. Missing parts leave no stray separator, because only
// the parts present are joined.
QString itemCodeLine(const rest::Item &item) {
    QStringList parts;
    if (!item.sku.empty()) parts << QString::fromStdString(item.sku);
    if (const std::optional<std::string> barcode = item.primaryBarcode(); barcode && !barcode->empty()) {
        parts << QString::fromStdString(*barcode);
    }
    if (item.groupName && !item.groupName->empty()) parts << QString::fromStdString(*item.groupName);
    return parts.isEmpty() ? CatalogTexts::noCode() : parts.join(QStringLiteral(" • "));
}

// paint also takes an empty result as the sign to lay out two lines of text instead of three.
QString itemTaxLine(const rest::Item &item) {
    if (item.taxRate <= 0) return {};
    return CatalogTexts::taxLine() + QString::fromStdString(MoneyFormat::amount(item.taxRate)) + QLatin1Char('%');
}

QString itemPictureUrl(const rest::Item &item) {
    // rfind with position 0 looks only at the start of the string, so this is a prefix test that
    // covers https too. It is case-sensitive; a relative path gives an empty address and the row
    // shows the badge.
    if (!item.imageUrl || item.imageUrl->rfind("http", 0) != 0) return {};
    return QString::fromStdString(*item.imageUrl);
}

ItemRowDelegate::ItemRowDelegate(ImageLoader *images, bool canToggle, QObject *parent)
    : QStyledItemDelegate(parent), _images(images), _canToggle(canToggle) {}

QSize ItemRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    // The footer row is no item and keeps the default size.
    if (index.data(PagedListModel::FooterRole).toBool()) return QStyledItemDelegate::sizeHint(option, index);
    return {option.rect.width(), kRowHeight};
}

// The card is the row less 8 px at the sides and 4 above and below; toggleRect uses the same
// insets and has to change with it. A row of 84 gives a card of 76, so the picture starts 14 px
// below the card's top. QRect::right() is the last pixel inside the rectangle, hence the + 1 when
// placing from the right.
QRect ItemRowDelegate::thumbRect(const QStyleOptionViewItem &option) const {
    const QRect card = option.rect.adjusted(8, 4, -8, -4);
    QRect box(0, card.top() + (card.height() - kThumb) / 2, kThumb, kThumb);
    box.moveLeft(option.direction == Qt::RightToLeft ? card.right() - 14 - kThumb + 1 : card.left() + 14);
    return box;
}

QRect ItemRowDelegate::toggleRect(const QStyleOptionViewItem &option) const {
    // Without the right to toggle the rectangle is null; paint then draws no toggle and leaves its
    // width to the chip and the texts, and zoneAt reports no toggle.
    if (!_canToggle) return {};
    const QRect card = option.rect.adjusted(8, 4, -8, -4);
    QRect box(0, card.top() + (card.height() - 36) / 2, 48, 36);
    box.moveLeft(option.direction == Qt::RightToLeft ? card.left() + 10 : card.right() - 10 - 48 + 1);
    return box;
}

void ItemRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const rest::Item *item = itemAt(index);
    // This return comes before painter->save(), so save and restore stay paired.
    if (!item || index.data(PagedListModel::FooterRole).toBool()) return;
    const AppPalette &palette = AppColors::paletteOf(option.widget);
    const bool rtl = option.direction == Qt::RightToLeft;
    painter->save();
    painter->setLayoutDirection(option.direction);
    if (index.data(ListRole::busy).toBool()) painter->setOpacity(0.45);
    const QRect card = ListRowDelegate::paintCard(painter, option);

    // The picture, or the badge of the type.
    const QRect thumb = thumbRect(option);
    const QString url = itemPictureUrl(*item);
    std::optional<QImage> picture;
    if (!url.isEmpty() && _images) picture = _images->image(url);
    if (picture) {
        // The fade multiplies the opacity already set, so a busy row stays dimmed while its
        // picture appears: 30 ms after loading, a busy row paints it at 0.45 * 30 / 120, about
        // 0.11.
        const double base = painter->opacity();
        // A picture without a known load time counts as fully faded in.
        const qint64 since = _images->msSinceLoaded(url).value_or(kFadeMs);
        if (since < kFadeMs) {
            painter->setOpacity(base * double(since) / kFadeMs);
            // Asks for the next step of the fade; each paint asks again until kFadeMs has passed.
            // With the view as the timer's context, the call is dropped if the view is destroyed
            // first.
            if (auto *view = const_cast<QWidget *>(option.widget)) QTimer::singleShot(16, view, [view] { view->update(); });
        }
        QPainterPath clip;
        clip.addRoundedRect(QRectF(thumb), 8, 8);
        painter->setClipPath(clip);
        // The picture fills the square and the overhang is cut equally on both sides: 200 by 100
        // becomes 96 by 48, and the source rectangle starts at x = 24.
        const QImage scaled = picture->scaled(thumb.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter->drawImage(thumb, scaled, QRect((scaled.width() - thumb.width()) / 2, (scaled.height() - thumb.height()) / 2,
                                                thumb.width(), thumb.height()));
        // Clip and opacity are put back before the chip and the texts, which would otherwise be
        // cut to the picture's box and fade with it.
        painter->setClipping(false);
        painter->setOpacity(base);
    } else {
        paintTypeBadge(painter, thumb, item->type, palette);
    }

    // The far end: the toggle, then the chip.
    QRect inner = card.adjusted(14, 8, -14, -8);
    // From here inner shrinks at one end after the other, as each part takes its place and a gap;
    // the order of the steps decides who lies outside whom.
    if (rtl) inner.setRight(thumb.left() - 12);
    else inner.setLeft(thumb.right() + 12);
    const QRect toggle = toggleRect(option);
    if (!toggle.isNull()) {
        paintToggle(painter, toggle, item->isActive, palette);
        if (rtl) inner.setLeft(toggle.right() + 8);
        else inner.setRight(toggle.left() - 8);
    }
    const QString chip = item->isActive ? KitTexts::kitActive() : KitTexts::kitInactive();
    const QColor chipColour = item->isActive ? palette.success : palette.error;
    const QFontMetrics metrics(option.font);
    const int chipWidth = metrics.horizontalAdvance(chip) + 18;
    const int chipHeight = metrics.height() + 6;
    QRect pill(0, card.top() + (card.height() - chipHeight) / 2, chipWidth, chipHeight);
    pill.moveLeft(rtl ? inner.left() : inner.right() - chipWidth + 1);
    QColor soft = chipColour;
    soft.setAlphaF(0.14);
    QPainterPath pillPath;
    pillPath.addRoundedRect(QRectF(pill), chipHeight / 2.0, chipHeight / 2.0);
    painter->fillPath(pillPath, soft);
    painter->setPen(chipColour);
    painter->setFont(option.font);
    painter->drawText(pill, Qt::AlignCenter, chip);
    if (rtl) inner.setLeft(pill.right() + 10);
    else inner.setRight(pill.left() - 10);

    // The texts.
    const Qt::Alignment start = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;
    QFont bold = option.font;
    bold.setBold(true);
    QFont small = option.font;
    small.setPointSizeF(option.font.pointSizeF() * 0.88);
    const QString taxLine = itemTaxLine(*item);
    const int lines = taxLine.isEmpty() ? 2 : 3;
    // The 60 px of inner height are shared evenly: 30 for each of two lines, or 20 for each of
    // three.
    const int lineHeight = inner.height() / lines;
    QRect line(inner.left(), inner.top(), inner.width(), lineHeight);
    painter->setFont(bold);
    painter->setPen(palette.text);
    painter->drawText(line, start, QFontMetrics(bold).elidedText(QString::fromStdString(item->name), Qt::ElideRight, line.width()));
    line.translate(0, lineHeight);
    painter->setFont(small);
    painter->setPen(palette.textSecondary);
    painter->drawText(line, start, QFontMetrics(small).elidedText(itemCodeLine(*item), Qt::ElideRight, line.width()));
    if (!taxLine.isEmpty()) {
        line.translate(0, lineHeight);
        painter->drawText(line, start, taxLine);
    }
    painter->restore();
}

std::pair<ItemRowDelegate::Zone, int> ItemRowDelegate::zoneAt(const QAbstractItemView *view, QPoint at) const {
    const QModelIndex index = view->indexAt(at);
    const rest::Item *item = itemAt(index);
    if (!item) return {Zone::none, -1};
    // There is no paint option outside painting, so one is built with the fields thumbRect and
    // toggleRect read. visualRect is in viewport coordinates, and so must `at` be.
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.direction = view->layoutDirection();
    option.rect = view->visualRect(index);
    option.widget = view;
    if (const QRect toggle = toggleRect(option); !toggle.isNull() && toggle.contains(at)) return {Zone::toggle, index.row()};
    const QString url = itemPictureUrl(*item);
    // The picture counts only when the loader has it; a press on the badge falls through to the
    // row's own tap.
    if (!url.isEmpty() && _images && _images->image(url) && thumbRect(option).contains(at)) return {Zone::picture, index.row()};
    return {Zone::none, index.row()};
}

}  // namespace kelu::features::catalog

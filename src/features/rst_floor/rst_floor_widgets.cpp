/*
 * Builds and paints the bands around the floor map: area chips with the new-order buttons, cards
 * of counter orders, and a legend of table states. The widgets take their content in the
 * constructor, and taps go out through the callbacks passed in, so new data means new widgets.
 * Widths are the delicate part: the area bar divides its width again on every resize between two
 * rows that scroll sideways, and the legend measures and draws with one routine. The size hints of
 * chips and cards have to match the gaps their paint code leaves.
 */
#include "features/rst_floor/rst_floor_widgets.h"
#include "core/theme/app_tokens.h"

#include "features/rst_floor/rst_floor_font.h"

#include "rst_kit/rst_big_button.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/table_status.h"

#include "core/theme/app_colors.h"
#include "core/theme/rst_colors.h"
#include "restaurant/domain/rst_format.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace kelu {

namespace {

// A row that scrolls sideways without bars.
QScrollArea *sideways(QWidget *content) {
    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    // Lets the row stretch to a wider viewport, where the stretch at its end takes the spare room;
    // a viewport narrower than the row's minimum scrolls instead.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which switches background filling on for the widget it takes;
    // filled, the row would hide the surface the band paints behind it.
    content->setAutoFillBackground(false);
    return scroll;
}

// The switch names its cases without a default, so a new order type can be noticed by the
// compiler; the types that break, and a value outside the enum, share the point of sale icon.
RstIcon orderTypeIcon(const QString &type) {
    switch (rstOrderTypeOf(type)) {
    case RstOrderType::takeaway: return RstIcon::bag;
    case RstOrderType::delivery: return RstIcon::delivery;
    case RstOrderType::dineIn:
    case RstOrderType::counter:
    case RstOrderType::other: break;
    }
    return RstIcon::pointOfSale;
}

}  // namespace

RstAreaChip::RstAreaChip(const QString &label, bool selected, QWidget *parent)
    : QAbstractButton(parent), _selected(selected) {
    // The font set below is also the one sizeHint() measures with and paintEvent() draws in, so a
    // change of size or weight here carries through to both.
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QFont f = font();
    f.setPixelSize(AppTokens::px(TextSize::lead));
    f.setBold(true);
    setFont(f);
}

// Leaves 16 pixels on either side of the label: a text 80 wide asks for 112 by 40.
QSize RstAreaChip::sizeHint() const { return QSize(fontMetrics().horizontalAdvance(text()) + 32, 40); }

void RstAreaChip::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppPalette &palette = AppColors::paletteOf(this);
    // Drawn one pixel inside the widget, so the antialiased outline is not cut off at the edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(_selected ? RstColor::teal : palette.border, 1));
    p.setBrush(_selected ? QColor(RstColor::teal) : palette.surface);
    // A radius of half the height gives round ends: a chip 40 high has a box of 38 and a radius of
    // 19.
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setPen(_selected ? QColor(AppColor::white) : palette.text);
    p.drawText(box, Qt::AlignCenter, text());
    // The focus ring comes last and without a brush, otherwise it would cover the label just
    // drawn.
    if (hasFocus()) {
        p.setPen(QPen(palette.accent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), box.height() / 2, box.height() / 2);
    }
}

// Walks its own fixed list rather than the offered one, so the order of the buttons holds and a
// type offered twice gives one button. An empty offered list gives no buttons, while an absent one
// stands for all types. Without a mayCreate function nothing is held back. Offered DELIVERY,
// DINE_IN, COUNTER gives COUNTER, DELIVERY.
std::vector<QString> rstOrderButtonTypes(const std::optional<std::vector<std::string>> &offered,
                                         const std::function<bool(const QString &type)> &mayCreate) {
    const std::vector<std::string> all = {"DINE_IN", "TAKEAWAY", "DELIVERY", "COUNTER"};
    const std::vector<std::string> &types = offered ? *offered : all;
    std::vector<QString> out;
    for (const char *type : {"COUNTER", "TAKEAWAY", "DELIVERY"}) {
        if (std::find(types.begin(), types.end(), type) == types.end()) continue;
        const QString name = QString::fromLatin1(type);
        if (mayCreate && !mayCreate(name)) continue;
        out.push_back(name);
    }
    return out;
}

// The chips come first and are always built; the order buttons follow only if there are types for
// them. Nothing of the input is kept by reference, so it may go away once the constructor returns.
RstAreaBar::RstAreaBar(const RstAreaBarInput &input, const RstStrings &strings, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rstAreaBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(AppSpace::m, AppSpace::s, AppSpace::m, AppSpace::s);
    row->setSpacing(AppSpace::m);
    auto *chips = new QWidget;
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(AppSpace::s);
    for (const RstFloorArea &area : input.areas) {
        // Puts the names back in the shape of a record, since rstLocalized() picks a name by its
        // key and language. A translation the area lacks is left out rather than sent as an empty
        // text.
        nlohmann::ordered_json row{{"name", area.name.toStdString()}};
        if (area.nameEn) row["name_en"] = area.nameEn->toStdString();
        if (area.nameHe) row["name_he"] = area.nameHe->toStdString();
        const QString label = QString::fromStdString(rstLocalized(row, "name", input.language.toStdString()));
        // An absent selection equals no id, so then no chip is filled.
        auto *chip = new RstAreaChip(label, input.selected == area.id);
        chip->setObjectName(QStringLiteral("rstArea%1").arg(area.id));
        // Id and callback are copied for the lambda; area and input are references that do not
        // last until the tap.
        const std::int64_t id = area.id;
        auto onArea = input.onArea;
        connect(chip, &QAbstractButton::clicked, this, [onArea, id] {
            if (onArea) onArea(id);
        });
        chipRow->addWidget(chip);
        _chips.push_back(chip);
    }
    chipRow->addStretch(1);
    _areas = sideways(chips);
    row->addWidget(_areas, 1);
    // Without buttons _orders stays null, which _fitOrderRow() checks and orderRow() hands on to
    // callers.
    if (input.orderTypes.empty()) return;
    auto *buttons = new QWidget;
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(AppSpace::m);
    for (const QString &type : input.orderTypes) {
        auto onNew = input.onNewOrder;
        auto *button = new RstBigButton(strings.orderType(type), [onNew, type] {
            if (onNew) onNew(type);
        }, orderTypeIcon(type), std::nullopt, true);
        button->setObjectName(QStringLiteral("rstNewOrder_") + type);
        // Keeps the layout from squeezing a button below its hint plus 28 pixels: a hint of 120
        // gives at least 148.
        button->setMinimumWidth(button->sizeHint().width() + 28);
        buttonRow->addWidget(button);
    }
    _ordersSize = buttons->sizeHint();
    _orders = sideways(buttons);
    _orders->setObjectName(QStringLiteral("rstOrderButtons"));
    _orders->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // It grows with the chips up to what the buttons need (its maximum); a scroll area's own
    // size hint may be less than that.
    row->addWidget(_orders, 1);
    _fitOrderRow();
}

// The split rests on the bar's width and on size hints, not on its height. When the fit changes
// the row's height and so causes another resize, the same figures come out and the layout settles.
void RstAreaBar::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _fitOrderRow();
}

void RstAreaBar::_fitOrderRow() {
    if (!_orders) return;
    // The buttons' size as they are drawn now (their style may have changed since they were made).
    if (_orders->widget()) _ordersSize = _orders->widget()->sizeHint();
    // In a bar 1000 wide the share is 600: buttons that need 500 get 500 and do not scroll. In a
    // bar 700 wide the share is 420, so the same buttons get 420, scroll, and have the scroll
    // bar's height added.
    const int share = static_cast<int>(width() * kOrderShare);
    const bool scrolls = _ordersSize.width() > share;
    // Only mosts: a least would hold the bar (and the window) wide. The chips give the buttons
    // the room they take, so the two rows never share it half and half; a bar to scroll by only
    // when the buttons do not fit.
    const int orders = std::max(0, std::min(_ordersSize.width(), share));
    _orders->setMinimumWidth(0);
    _orders->setMaximumWidth(orders);
    if (QBoxLayout *row = qobject_cast<QBoxLayout *>(layout())) {
        const QMargins margins = row->contentsMargins();
        // The chips get what is left after margins, spacing and buttons. A very narrow bar would
        // make that negative, which is no valid maximum, so it stops at 0.
        _areas->setMaximumWidth(std::max(0, width() - margins.left() - margins.right() - row->spacing() - orders));
    }
    // The bar is there exactly when the height leaves room for it under the buttons.
    _orders->setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    _orders->setFixedHeight(_ordersSize.height() + (scrolls ? _orders->horizontalScrollBar()->sizeHint().height() : 0));
}

// Searches by the object name the constructor gave the button, at any depth, since the buttons sit
// inside the scroll area.
QAbstractButton *RstAreaBar::orderButton(const QString &type) const {
    return findChild<QAbstractButton *>(QStringLiteral("rstNewOrder_") + type);
}

void RstAreaBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const AppPalette &palette = AppColors::paletteOf(this);
    p.fillRect(rect(), palette.surface);
    p.setPen(palette.border);
    p.drawLine(rect().bottomLeft(), rect().bottomRight());
}

RstCounterCard::RstCounterCard(const RstCounterOrder &order, const QString &currency, const RstStrings &strings,
                               QWidget *parent)
    : QAbstractButton(parent), _ready(order.state() == RstOrderState::ready),
      _number(QStringLiteral("#") + QString::number(order.displayNumber)), _type(strings.orderType(order.orderType)),
      _status(strings.orderStatus(order.status)) {
    // An unpaid order carries its total behind the status. It belongs in _status itself because
    // sizeHint(), paintEvent() and the accessible name all read that one text.
    if (!order.paid)
        _status += QStringLiteral(" · ") +
                   QString::fromStdString(rstMoney(nlohmann::ordered_json(order.total), currency.toStdString()));
    setCursor(Qt::PointingHandCursor);
    // The card paints its texts itself and sets no button text, so a screen reader would have
    // nothing to read without this.
    setAccessibleName(_number + QLatin1Char(' ') + _type + QLatin1Char(' ') + _status);
}

// The fonts must be the ones paintEvent() uses, or texts get cut. Painting spends 32 pixels on
// edges and gaps, so 40 leaves 8 spare: a number 60 wide beside a text 100 wide gives 200, and the
// text column gets 108.
QSize RstCounterCard::sizeHint() const {
    const QFontMetrics number(rstFloorFont(font(), TextSize::headlineLarge, QFont::ExtraBold));
    const QFontMetrics status(rstFloorFont(font(), TextSize::body, QFont::DemiBold));
    const QFontMetrics type(rstFloorFont(font(), TextSize::note, QFont::Normal));
    const int column = std::max(status.horizontalAdvance(_status), type.horizontalAdvance(_type));
    return QSize(number.horizontalAdvance(_number) + column + 40, RstCounterStrip::kHeight - 10);
}

void RstCounterCard::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppPalette &palette = AppColors::paletteOf(this);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor tint = RstColor::green;
    tint.setAlphaF(0.12);
    // The opaque surface goes down first because the green tint is only 12 % strong and would let
    // the strip show through. The second round adds tint and outline.
    p.setBrush(palette.surface);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(box, 12, 12);
    p.setBrush(_ready ? tint : QColor(palette.surface));
    p.setPen(QPen(_ready ? QColor(RstColor::green) : palette.border, _ready ? 2 : 1));
    p.drawRoundedRect(box, 12, 12);
    const QFont numberFont = rstFloorFont(font(), TextSize::headlineLarge, QFont::ExtraBold);
    const int numberW = QFontMetrics(numberFont).horizontalAdvance(_number);
    const bool rtl = isRightToLeft();
    // In a right-to-left layout the number stands at the right edge and the text column to its
    // left, with the same gaps.
    QRectF numberBox = rtl ? QRectF(box.right() - 12 - numberW, box.top(), numberW, box.height())
                           : QRectF(box.left() + 12, box.top(), numberW, box.height());
    p.setFont(numberFont);
    p.setPen(palette.text);
    p.drawText(numberBox, Qt::AlignCenter, _number);
    const QRectF column = rtl ? QRectF(box.left() + 8, box.top() + 8, numberBox.left() - box.left() - 18, box.height() - 16)
                              : QRectF(numberBox.right() + 10, box.top() + 8, box.right() - numberBox.right() - 18,
                                       box.height() - 16);
    const Qt::Alignment side = (rtl ? Qt::AlignRight : Qt::AlignLeft);
    p.setFont(rstFloorFont(font(), TextSize::note, QFont::Normal));
    p.setPen(palette.textSecondary);
    // The type sits at the bottom of the upper half and the status at the top of the lower half,
    // so the two lines meet in the middle whatever their font sizes.
    p.drawText(QRectF(column.left(), column.top(), column.width(), column.height() / 2), side | Qt::AlignBottom, _type);
    p.setFont(rstFloorFont(font(), TextSize::body, QFont::DemiBold));
    p.setPen(_ready ? palette.success : palette.text);
    p.drawText(QRectF(column.left(), column.center().y(), column.width(), column.height() / 2), side | Qt::AlignTop, _status);
}

RstCounterStrip::RstCounterStrip(const std::vector<RstCounterOrder> &orders, const QString &currency,
                                 const RstStrings &strings, std::function<void(const QString &orderUuid)> onOpen,
                                 QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("rstCounterStrip"));
    // The height holds for an empty list too. Cards ask for 10 less, 64, which leaves room for the
    // row's margins above and below.
    setFixedHeight(kHeight);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(AppSpace::m, 0, AppSpace::m, 0);
    auto *cards = new QWidget;
    auto *row = new QHBoxLayout(cards);
    row->setContentsMargins(0, AppSpace::xxsPlus, 0, AppSpace::xxsPlus);
    row->setSpacing(AppSpace::s);
    for (const RstCounterOrder &order : orders) {
        auto *card = new RstCounterCard(order, currency, strings);
        card->setObjectName(QStringLiteral("rstCounter_") + order.uuid);
        const QString uuid = order.uuid;
        // Each card keeps its own copy of callback and uuid; calling an empty std::function would
        // throw, hence the check.
        connect(card, &QAbstractButton::clicked, this, [onOpen, uuid] {
            if (onOpen) onOpen(uuid);
        });
        row->addWidget(card);
        _cards.push_back(card);
    }
    row->addStretch(1);
    QScrollArea *scroll = sideways(cards);
    scroll->setFixedHeight(kHeight);
    outer->addWidget(scroll);
}

// The strings are held by reference and read at every measuring and painting, so they must outlive
// the legend.
RstLegend::RstLegend(const RstStrings &strings, QWidget *parent) : QWidget(parent), _strings(strings) {
    setObjectName(QStringLiteral("rstLegend"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QFont f = font();
    f.setPixelSize(AppTokens::px(TextSize::note));
    setFont(f);
}

// Made once on first use; this order is the order in which the entries are laid out.
const std::vector<QString> &RstLegend::statuses() {
    static const std::vector<QString> all = {
        QStringLiteral("AVAILABLE"), QStringLiteral("OCCUPIED"), QStringLiteral("ORDERING"), QStringLiteral("WAITING_PAYMENT"),
        QStringLiteral("CHECKOUT"),  QStringLiteral("CLEANING"), QStringLiteral("RESERVED"), QStringLiteral("OUT_OF_SERVICE")};
    return all;
}

int RstLegend::_layout(int width, QPainter *p) const {
    const QFontMetrics m(font());
    const int lineH = std::max(16, m.height());
    const int margin = 12;
    int x = margin, y = 8;
    const bool rtl = isRightToLeft();
    for (const QString &status : statuses()) {
        const QString label = _strings.tableStatus(status);
        const int entryW = 16 + 4 + m.horizontalAdvance(label);
        // The first entry of a line never wraps, so one wider than the legend takes a line of its
        // own and leaves no blank line before it.
        if (x > margin && x + entryW > width - margin) {
            x = margin;
            y += lineH + 4;
        }
        if (p) {
            // Positions are counted from the left in both directions and mirrored only for
            // drawing: in a width of 200, an entry 80 wide at x 12 is drawn at 108. The wrapping,
            // and so the height, stays the same.
            const int left = rtl ? width - x - entryW : x;
            const QColor colour = tableStatusColor(status);
            const int iconX = rtl ? left + entryW - 16 : left;
            const int textX = rtl ? left : left + 20;
            p->drawPixmap(QRect(iconX, y + (lineH - 16) / 2, 16, 16), rstIconPixmap(tableStatusIcon(status), colour, 32));
            p->setPen(AppColors::paletteOf(this).text);
            p->drawText(QRect(textX, y, entryW - 20, lineH), Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                        label);
        }
        x += entryW + 16;
    }
    return y + lineH + 8;
}

int RstLegend::heightForWidth(int width) const { return _layout(width, nullptr); }

// Until the widget has a width, the height is worked out for 600; later it follows the present
// width.
QSize RstLegend::sizeHint() const { return QSize(600, heightForWidth(width() > 0 ? width() : 600)); }

void RstLegend::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppPalette &palette = AppColors::paletteOf(this);
    p.fillRect(rect(), palette.surface);
    p.setPen(palette.border);
    p.drawLine(rect().topLeft(), rect().topRight());
    p.setFont(font());
    _layout(width(), &p);
}

}  // namespace kelu

/*
 * Shows the open kitchen tickets as a grid of cards and moves an item on when it is tapped. A full
 * read goes from _read through _show to redraw, and _readEnded closes it; a status notice or a
 * tap's answer takes the shorter way through _showItemStatus, which changes _tickets in place.
 * Either way redraw turns _tickets into cards, reusing those whose ticket and age are unchanged,
 * and _layoutCards places them. One read runs at a time: requests made during it are folded into
 * one more read, and item changes shown meanwhile are replayed on its answer.
 */
#include "features/rst_devices/kds_page.h"
#include "core/theme/app_tokens.h"
#include "features/rst_devices/display_load_failure.h"
#include "features/rst_devices/lan_failure_text.h"

#include "core/theme/app_colors.h"
#include "core/theme/rst_colors.h"
#include "restaurant/domain/rst_format.h"
#include "presentation/kit/task_launcher.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/rst_gateway.h"
#include "rst_kit/rst_big_button.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_label_ink.h"

#include "core/theme/app_style.h"
#include "rst_kit/rst_run.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// The display's own marks on its dark ground: the items still to make, and the border of a
// ticket that is not late.
constexpr QColor kNearWhite{0xF2, 0xF5, 0xF6};
constexpr QColor kCardBorder{0x2A, 0x37, 0x42};

struct KdsLook {
    QColor colour;
    std::optional<RstIcon> icon;  // none: an empty circle
    bool struck = false;
};

// Served looks the same as ready. Statuses not named here, such as received and sent, get the
// empty circle in near-white.
KdsLook lookOf(RstKitchenStatus status) {
    switch (status) {
    case RstKitchenStatus::cancelled: return {AppColor::error, RstIcon::cancel, true};
    case RstKitchenStatus::ready:
    case RstKitchenStatus::served: return {AppColor::success, RstIcon::checkCircle};
    case RstKitchenStatus::preparing: return {AppColor::amber, RstIcon::schedule};
    default: return {kNearWhite, std::nullopt};
    }
}

QPixmap kdsMark(const KdsLook &look, int side) {
    if (look.icon) return rstIconPixmap(*look.icon, look.colour, side);
    QPixmap circle(side, side);
    circle.fill(Qt::transparent);
    QPainter p(&circle);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(look.colour, 2));
    // The inset of 3 px keeps the 2 px pen inside the pixmap: a side of 20 gives a circle 14 px
    // across.
    p.drawEllipse(QRectF(3, 3, side - 6, side - 6));
    return circle;
}

QLabel *inked(const QString &text, const QColor &colour, TextSize size, bool bold = false, bool struck = false) {
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    setRstType(label, size, bold ? TextWeight::bold : TextWeight::regular, colour);
    if (struck) AppStyle::mark(label, "struck", true);
    return label;
}

// A ticket's frame: its border (red and 3 px once late) and its header's fill, drawn once per size
// on the screen's own ground and then copied whole (a display repaints a screenful of them at
// each change).
class KdsCard : public QWidget {
public:
    KdsCard(bool late, QColor header, QWidget *parent = nullptr) : QWidget(parent), _late(late), _header(header) {
        setObjectName(QStringLiteral("kdsTicket"));
        // Qt need not clear the widget first, because the cached frame covers all of it, the
        // corners outside the rounded border included.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    bool late() const { return _late; }
    QColor headerColour() const { return _header; }
    void setHeaderHeight(int height) {
        _headerHeight = height;
        // The emptied pixmap no longer matches the card's size, so the next paint draws the frame
        // again with this header height.
        _frame = QPixmap();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const qreal ratio = devicePixelRatioF();
        // The cache is measured in device pixels to stay sharp: a card of 200 by 100 at a ratio of
        // 1.5 gets a pixmap of 300 by 150. A new size or a new ratio changes this value and so has
        // the frame drawn again.
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        if (_frame.size() != pixels) {
            _frame = QPixmap(pixels);
            _frame.setDevicePixelRatio(ratio);
            _frame.fill(RstColor::ink);
            QPainter frame(&_frame);
            drawFrame(frame);
        }
        QPainter p(this);
        p.drawPixmap(0, 0, _frame);
    }

private:
    void drawFrame(QPainter &p) const {
        p.setRenderHint(QPainter::Antialiasing);
        // Half of the pen's width lies outside the path, so an inset of 1.5 keeps the 3 px border
        // of a late ticket whole.
        const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        QPainterPath path;
        path.addRoundedRect(box, 14, 14);
        p.fillPath(path, QColor(RstColor::ink).lighter(135));
        p.save();
        // The clip gives the header the card's rounded top corners. It is lifted before the border
        // is drawn, as it would cut off the outer half of the pen.
        p.setClipPath(path);
        p.fillRect(QRectF(box.left(), box.top(), box.width(), _headerHeight), _header);
        p.restore();
        p.setPen(QPen(_late ? QColor(AppColor::error) : kCardBorder, _late ? 3 : 1));
        p.drawPath(path);
    }

    bool _late;
    QColor _header;
    int _headerHeight = 44;
    QPixmap _frame;
};

// One item row; a tap advances it when its status has a next one.
class KdsItemRow : public QWidget {
public:
    KdsItemRow(QString uuid, bool tappable, std::function<void(const QString &)> onTap, QWidget *parent = nullptr)
        : QWidget(parent), _uuid(std::move(uuid)), _tappable(tappable), _onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("kdsItem"));
        setProperty("itemUuid", _uuid);
        if (_tappable) setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override {
        // The tap counts on release and only inside the row, so sliding off before letting go
        // cancels it.
        if (_tappable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap)
            _onTap(_uuid);
        QWidget::mouseReleaseEvent(event);
    }

private:
    QString _uuid;
    bool _tappable;
    std::function<void(const QString &)> _onTap;
};

// Any language other than en and he gets the Arabic word.
QString takeawayWord(const QString &language) {
    if (language == QLatin1String("en")) return QStringLiteral("Takeaway");
    if (language == QLatin1String("he")) return QStringLiteral("לקחת");
    return QStringLiteral("سفري");
}

QDateTime madeAt(const RstOpenTicket &ticket) { return ticket.createdAt.value_or(QDateTime()); }

// Whole minutes, cut toward zero: 119 seconds give 1. A ticket without a creation time gives 0.
int minutesSince(const QDateTime &at, const QDateTime &now) { return at.isValid() ? int(at.secsTo(now) / 60) : 0; }

}  // namespace

int kdsTicketMinutes(const RstOpenTicket &ticket, const QDateTime &now) { return minutesSince(madeAt(ticket), now); }

bool kdsTicketLate(int minutes) { return minutes >= KdsPage::kLateMinutes; }

// Tables 4 and 5 read as "4+5" after the word for table; a ticket without tables shows its order
// number instead.
QString kdsTicketTitle(const RstOpenTicket &ticket, const LanStrings &strings) {
    QString title;
    if (!ticket.tableNumbers.isEmpty())
        title = strings[QStringLiteral("table")] + QLatin1Char(' ') + ticket.tableNumbers.join(QLatin1Char('+'));
    else
        title = strings[QStringLiteral("order_no")] + QLatin1Char(' ') + ticket.displayNumber;
    if (ticket.kind == RstTicketKind::addition) title += QStringLiteral(" · ") + strings[QStringLiteral("addition")];
    return title;
}

// None means that the item's row takes no tap and that advance sends nothing.
std::optional<RstKitchenStatus> kdsNextStatus(RstKitchenStatus status) {
    switch (status) {
    case RstKitchenStatus::received:
    case RstKitchenStatus::sent: return RstKitchenStatus::preparing;
    case RstKitchenStatus::preparing: return RstKitchenStatus::ready;
    default: return std::nullopt;
    }
}

// The order counts: views, content, connections and loader are all set before the refresh at the
// end, so the first read finds them in place however soon it answers. An empty clock falls back to
// the current UTC time.
KdsPage::KdsPage(RstGateway &gateway, const LanStrings &strings, QString language, Clock clock, QWidget *parent)
    : Page(PageDecl::bareNamed(QStringLiteral("kdsScreen")), std::nullopt, parent), _gateway(gateway), _strings(strings), _language(std::move(language)),
      _clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); })) {
    PageStateViews views;
    // Loading: the running bar along the top, the display's ground under it.
    auto *loading = new QWidget;
    auto *column = new QVBoxLayout(loading);
    column->setContentsMargins(0, 0, 0, 0);
    auto *progress = new QProgressBar;
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedHeight(6);
    column->addWidget(progress);
    column->addStretch(1);
    views.loading = loading;
    _empty = inked(strings[QStringLiteral("no_tickets")], RstColor::tealMist, TextSize::figureLarge, true);
    _empty->setObjectName(QStringLiteral("kdsEmpty"));
    _empty->setAlignment(Qt::AlignCenter);
    views.empty = _empty;
    _failure = new DisplayLoadFailure(strings[QStringLiteral("kds_load_failed")], strings, QStringLiteral("kds"), [this] { refresh(); });
    views.error = _failure;
    views.showError = [this](std::exception_ptr error, const QString &) { _failure->setFailure(error); };
    setStateViews(std::move(views));

    _scroll = new QScrollArea;
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setObjectName(QStringLiteral("kdsScroll"));
    _scroll->viewport()->setAutoFillBackground(false);
    _grid = new QWidget;
    _grid->setAutoFillBackground(false);
    _scroll->setWidget(_grid);
    // The viewport can change its width while the page keeps its own, for instance when the scroll
    // bar appears; eventFilter then lays the cards out again.
    _scroll->viewport()->installEventFilter(this);
    setContent(_scroll);
    connect(this, &Page::loadEnded, this, &KdsPage::_readEnded);
    connect(&_gateway, &RstGateway::changes, this, &KdsPage::_onChange);
    _timer = new QTimer(this);
    _timer->setInterval(kRepaintMs);
    connect(_timer, &QTimer::timeout, this, &KdsPage::redraw);
    _timer->start();
    // The first read, and the retry of a failed one, show the running bar.
    setLoader([this] { _read(true); });
    refresh();
}

QWidget *KdsPage::failureView() const { return _failure; }
QLabel *KdsPage::failureLabel() const { return _failure->textLabel(); }
QAbstractButton *KdsPage::retryButton() const { return _failure->retryButton(); }

void KdsPage::load() { _read(false); }

void KdsPage::_read(bool first) {
    if (loadRunning()) {
        // Ten requests during one read still lead to a single further read, which _readEnded
        // starts.
        _readAgain = true;
        return;
    }
    // The list covers one read only: _showItemStatus fills it while the read runs and _show
    // replays it.
    _changedDuringRead.clear();
    QCoro::Task<Json> reading = _gateway.openTickets(std::nullopt);
    auto show = [this](const Json &answer) { return _show(answer); };
    if (first) run(std::move(reading), show);
    else reload(std::move(reading), show);
}

bool KdsPage::_show(const Json &answer) {
    _tickets = RstOpenTicket::listOf(answer);
    // The answer may have been put together before these changes and would then set their items
    // back. They are replayed in the order they came, so an item's last state wins. The replay can
    // also finish the last ticket, which is why emptiness is tested after it.
    for (const KdsItemStatus &change : _changedDuringRead) kdsApplyItemStatus(_tickets, change);
    redraw();
    return !_tickets.empty();
}

void KdsPage::_readEnded() {
    _changedDuringRead.clear();
    ++_loads;
    QPointer<KdsPage> self = this;
    emit loaded();
    // A slot of loaded may delete the page, hence the check. The flag is cleared before load(),
    // because a request during the new read must be able to set it again.
    if (self && _readAgain) {
        _readAgain = false;
        load();
    }
}

void KdsPage::_onChange(const RstChange &change) {
    // Anything short of a full match falls through to a read: another type of notice, a payload
    // without both fields, or an item that no ticket on show holds.
    if (kdsIsItemStatusNotice(rstEventTypeOf(change.type)))
        if (const std::optional<KdsItemStatus> status = kdsItemStatusOf(change.payload))
            if (_showItemStatus(*status)) return;
    load();
}

bool KdsPage::_showItemStatus(const KdsItemStatus &change) {
    // Only on tickets on show: while the display loads or shows a failure, it reads instead.
    if (state() != State::content) return false;
    const KdsItemChange result = kdsApplyItemStatus(_tickets, change);
    if (!result.found) return false;
    // A read under way may still bring the item's former state, so the change is kept for _show to
    // apply again.
    if (loadRunning()) _changedDuringRead.push_back(change);
    redraw();
    showChanged(!_tickets.empty());
    // Listeners hear of this change as they do of a read, though _loads counts reads alone. No
    // member is touched after the signal, since a slot may delete the page.
    emit loaded();
    return true;
}

// The next status is taken from _tickets, which is not changed until an answer or a notice
// arrives. Two quick taps on a received item before that both ask for preparing; the second does
// not skip ahead to ready.
void KdsPage::advance(const QString &itemUuid) {
    std::optional<RstKitchenStatus> next;
    for (const RstOpenTicket &ticket : _tickets)
        for (const RstTicketItem &item : ticket.items)
            if (item.uuid == itemUuid) next = kdsNextStatus(item.status);
    if (!next) return;
    Json payload{{"item_uuid", itemUuid.toStdString()}, {"status", rstKitchenStatusText(*next).toStdString()}};
    QPointer<KdsPage> self = this;
    tasks()->start(
        _gateway.send(QStringLiteral("SET_ITEM_KITCHEN_STATUS"), std::move(payload)),
        [self](const Json &answer) {
            if (!self) return;
            const std::optional<KdsItemStatus> status = kdsItemStatusOf(answer);
            // The answer is applied just like a notice. If it lacks the fields, or the item is no
            // longer on show, the page reads all the tickets.
            if (!status || !self->_showItemStatus(*status)) self->load();
            // Checked again, as the loaded signal sent by _showItemStatus may have ended the page.
            if (self) emit self->advanced();
        },
        [self](std::exception_ptr error) {
            if (!self) return;
            const QString text = lanFailureText(error, self->_strings);
            showRstMessage(self, text, true);
            // A failed call may or may not have taken effect at the hub, so the tickets are read
            // again rather than guessed.
            self->load();
            emit self->advanced();
        });
}

void KdsPage::redraw() {
    const QDateTime now = _clock();
    // Cards that can stay move from _shown to this map. What is left in _shown after the loop has
    // lost its ticket or been replaced, and is dropped.
    std::map<std::string, ShownCard> shown;
    std::vector<QWidget *> cards;
    for (std::size_t i = 0; i < _tickets.size(); ++i) {
        const RstOpenTicket &ticket = _tickets[i];
        const QString uuid = ticket.uuid;
        // Keys must be unique, or a card would be lost from the map: a ticket without a uuid at
        // index 2 gets "#2", and a second "abc" at index 3 gets "abc#3".
        std::string key = uuid.isEmpty() ? "#" + std::to_string(i) : uuid.toStdString();
        if (shown.count(key)) key += "#" + std::to_string(i);
        // A card stays only if its whole ticket is equal and its age is still the same number of
        // minutes, because the age label and the late border are fixed when the card is built. A
        // ticket going from 4 to 5 minutes therefore gets a new card.
        if (auto kept = _shown.find(key); kept != _shown.end() && kept->second.ticket == ticket &&
                                          minutesSince(kept->second.made, now) == kept->second.minutes) {
            cards.push_back(kept->second.card);
            shown.emplace(std::move(key), std::move(kept->second));
            _shown.erase(kept);
            continue;
        }
        const QDateTime made = madeAt(ticket);
        const int minutes = minutesSince(made, now);
        QWidget *card = _card(ticket, minutes);
        card->setParent(_grid);
        // A child added to a parent that is already on show stays hidden until it is shown itself.
        card->show();
        cards.push_back(card);
        shown.emplace(std::move(key), ShownCard{ticket, made, minutes, card});
    }
    for (auto &[key, gone] : _shown) {
        // Hidden now but deleted from the event loop, so that even a redraw reached from a row's
        // own tap does not destroy that row under its handler.
        gone.card->hide();
        gone.card->deleteLater();
    }
    // The newest ticket the display had not shown before (none on its first read: the cook
    // starts at the oldest).
    QWidget *arrived = nullptr;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < _tickets.size() && i < cards.size(); ++i) {
        std::string uuid = _tickets[i].uuid.toStdString();
        if (uuid.empty()) continue;
        // The last new ticket in list order wins. As _seen is replaced by the present uuids at
        // each redraw, a ticket that left and comes back counts as new; one without a uuid is
        // never scrolled to.
        if (_seenFirst && !_seen.count(uuid)) arrived = cards[i];
        seen.insert(std::move(uuid));
    }
    _seen = std::move(seen);
    // The first read is behind once its answer shows.
    _seenFirst = _seenFirst || !loadRunning();
    _shown = std::move(shown);
    _cards = std::move(cards);
    // Must come before the scroll, which needs the card's place and the grid's new minimum height.
    _layoutCards();
    if (arrived) _bringIntoView(arrived);
}

void KdsPage::_bringIntoView(QWidget *card) {
    // The grid takes its new height now, so that the scroll range already reaches the card.
    _grid->resize(_scroll->viewport()->width(), std::max(_grid->minimumHeight(), _scroll->viewport()->height()));
    _scroll->ensureWidgetVisible(card, 0, kGap);
}

bool KdsPage::inView(const QWidget *card) const {
    if (!card || !_scroll->isVisible()) return false;
    // The whole card has to lie within the viewport; one cut off at an edge is not in view.
    const QRect place(card->mapTo(_scroll->viewport(), QPoint(0, 0)), card->size());
    return _scroll->viewport()->rect().contains(place);
}

QWidget *KdsPage::_card(const RstOpenTicket &ticket, int minutes) {
    const bool addition = ticket.kind == RstTicketKind::addition;
    const QColor header = addition ? QColor(AppColor::amber) : QColor(RstColor::teal);
    auto *card = new KdsCard(kdsTicketLate(minutes), header);
    card->setProperty("late", kdsTicketLate(minutes));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(AppSpace::m, AppSpace::s, AppSpace::m, AppSpace::m);
    layout->setSpacing(AppSpace::xs);
    auto *head = new QHBoxLayout;
    // Ink on the amber fill, white on teal.
    const QColor headInk = addition ? QColor(AppColor::ink) : QColor(Qt::white);
    QLabel *title = inked(kdsTicketTitle(ticket, _strings), headInk, TextSize::heading, true);
    title->setObjectName(QStringLiteral("kdsTicketTitle"));
    head->addWidget(title, 1);
    QLabel *age = inked(QString::number(minutes) + QLatin1Char('\''), headInk, TextSize::heading, true);
    age->setObjectName(QStringLiteral("kdsTicketMinutes"));
    // Keeps the minute mark after the digits, as in 12', in a right-to-left layout too.
    age->setLayoutDirection(Qt::LeftToRight);
    age->setWordWrap(false);
    head->addWidget(age);
    layout->addLayout(head);
    // The taller label plus 8 px above and below: labels of 24 px give a header of 40.
    card->setHeaderHeight(8 + std::max(title->sizeHint().height(), age->sizeHint().height()) + 8);
    layout->addSpacing(AppSpace::s);
    for (const RstTicketItem &item : ticket.items) layout->addWidget(_item(item));
    const QString note = ticket.orderNote.trimmed();
    if (!note.isEmpty()) layout->addWidget(inked(note, AppColor::amber, TextSize::body));
    layout->addStretch(1);
    return card;
}

QWidget *KdsPage::_item(const RstTicketItem &item) {
    const KdsLook look = lookOf(item.status);
    // The same rule decides here and in advance, so a row that invites a tap is one whose status
    // has a next step.
    const bool tappable = kdsNextStatus(item.status).has_value();
    QPointer<KdsPage> self = this;
    auto *row = new KdsItemRow(item.uuid, tappable, [self](const QString &uuid) {
        if (self) self->advance(uuid);
    });
    row->setProperty("kitchenStatus", item.statusText);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, AppSpace::hair, 0, AppSpace::hair);
    line->setSpacing(AppSpace::s);
    auto *mark = new QLabel;
    mark->setPixmap(kdsMark(look, 20));
    line->addWidget(mark, 0, Qt::AlignTop);
    QLabel *count = inked(QString::fromStdString(rstQtyText(Json(item.qty))) + QStringLiteral("×"), look.colour, TextSize::subtitle, true);
    count->setLayoutDirection(Qt::LeftToRight);
    count->setWordWrap(false);
    line->addWidget(count, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpace::hair);
    QString name = item.name.in(_language);
    // In English a takeaway soup reads "[Takeaway] Soup".
    if (item.takeaway) name = QLatin1Char('[') + takeawayWord(_language) + QStringLiteral("] ") + name;
    QLabel *nameLabel = inked(name, look.colour, TextSize::subtitle, true, look.struck);
    nameLabel->setObjectName(QStringLiteral("kdsItemName"));
    texts->addWidget(nameLabel);
    // Options with no text in this language are left out, so that no bare separator shows between
    // the others.
    QStringList options;
    for (const RstLocalText &option : item.options) {
        const QString label = option.in(_language);
        if (!label.trimmed().isEmpty()) options << label;
    }
    if (!options.isEmpty()) texts->addWidget(inked(options.join(QStringLiteral(" · ")), RstColor::tealMist, TextSize::note));
    const QString note = item.note.trimmed();
    if (!note.isEmpty()) texts->addWidget(inked(note, AppColor::amber, TextSize::note));
    if (!item.seat.isEmpty()) texts->addWidget(inked(_strings[QStringLiteral("seat")] + QLatin1Char(' ') + item.seat, RstColor::tealMist, TextSize::note));
    line->addLayout(texts, 1);
    return row;
}

void KdsPage::_layoutCards() {
    if (_cards.empty()) return;
    const int width = std::max(1, _scroll->viewport()->width());
    const int usable = width - 2 * kGap;
    // Rounding up gives enough columns to bring each card to the maximum width or below. The last
    // column needs no gap after it, so one gap is added to the usable width. Were the gap 10 and
    // the maximum 300, 950 usable px would give 960 / 310, so 4 columns of (950 - 30) / 4 = 230
    // px.
    const int columns = std::max(1, int(std::ceil(double(usable + kGap) / double(kCardMaxWidth + kGap))));
    const int cardWidth = std::min(kCardMaxWidth, (usable - kGap * (columns - 1)) / columns);
    // A card 390 wide becomes 500 high. The floor of 120 takes over for very narrow cards, such as
    // one of 78 that would otherwise get 100.
    const int cardHeight = std::max(int(std::lround(cardWidth / 0.78)), 120);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int rows = 0;
    for (std::size_t i = 0; i < _cards.size(); ++i) {
        const int column = int(i) % columns;
        const int row = int(i) / columns;
        rows = row + 1;
        int x = kGap + column * (cardWidth + kGap);
        // Mirrors the place, so that the first ticket stands at the right: in a width of 1000, a
        // card of 300 at x 10 moves to 690.
        if (rtl) x = width - x - cardWidth;
        const QRect place(x, kGap + row * (cardHeight + kGap), cardWidth, cardHeight);
        if (_cards[i]->geometry() != place) _cards[i]->setGeometry(place);
    }
    // The scroll area fits the grid to its viewport, so this minimum is what makes it scroll once
    // the rows need more height.
    _grid->setMinimumHeight(kGap + rows * (cardHeight + kGap));
}

void KdsPage::resizeEvent(QResizeEvent *event) {
    Page::resizeEvent(event);
    _layoutCards();
}

bool KdsPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _scroll->viewport() && event->type() == QEvent::Resize) _layoutCards();
    return Page::eventFilter(watched, event);
}

void KdsPage::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // The grid and the viewport leave their own background unfilled, so this colour is what shows
    // between the cards.
    p.fillRect(rect(), RstColor::ink);
}

}  // namespace kelu

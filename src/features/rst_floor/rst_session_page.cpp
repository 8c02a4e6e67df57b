/*
 * Runs the screen of one table session or one counter order: it reads the detail through the
 * gateway, shows the orders, the totals and the actions its state permits, and carries those
 * actions out. A finished read replaces _detail, _tables and _seats together and has _build() make
 * everything below the bar anew. Changes told by the gateway are gathered into quiet reloads. The
 * actions are coroutines that may ask the staff something, call the gateway, then reload or close
 * the screen. The page can vanish during any wait, so they look at a guarded pointer before
 * touching it again.
 */
#include "features/rst_floor/rst_session_page.h"

#include "core/theme/app_tokens.h"
#include "features/rst_floor/rst_checkout_entry.h"
#include "features/rst_floor/rst_composer_entry.h"
#include "features/rst_floor/rst_floor_dialogs.h"
#include "features/rst_floor/rst_screen_stack.h"
#include "features/rst_floor/rst_typed_run.h"
#include "rst_kit/rst_text_label.h"
#include "rst_kit/rst_big_button.h"
#include "rst_kit/rst_card.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_label_ink.h"
#include "rst_kit/rst_load_failure.h"
#include "rst_kit/rst_run.h"
#include "rst_kit/rst_top_bar.h"
#include "rst_kit/unposted_badge.h"

#include "core/i18n/current_language_code.h"
#include "core/l10n/print_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_style.h"
#include "core/theme/rst_colors.h"
#include "data/services/printing/print_message.h"
#include "restaurant/domain/rst_format.h"
#include "presentation/kit/layout_emptying.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/data/rst_config_repository.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/domain/rst_state_machines.h"
#include "restaurant/hub/rst_print_outcome.h"
#include "restaurant/rst_call_results.h"
#include "restaurant/rst_typed_gateway.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

// An item row: the whole row is one tap target.
class ItemRow : public QAbstractButton {
public:
    explicit ItemRow(QWidget *parent = nullptr) : QAbstractButton(parent) { setCursor(Qt::PointingHandCursor); }
    // The fixed size serves only while the row has no layout yet; after that the labels inside
    // decide.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(200, 48); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(100, 40); }

protected:
    // Paints just the shade for hover and focus. The texts are child labels, which draw themselves
    // on top.
    void paintEvent(QPaintEvent *) override {
        if (!underMouse() && !hasFocus()) return;
        QPainter p(this);
        QColor shade = AppColors::paletteOf(this).accentSoft;
        p.fillRect(rect(), shade);
    }
};

// States without a colour of their own, such as pending, fall back to the secondary text colour.
QColor kitchenColour(RstKitchenStatus status, const AppPalette &palette) {
    switch (status) {
    case RstKitchenStatus::ready: return palette.success;
    case RstKitchenStatus::preparing: return palette.warning;
    case RstKitchenStatus::received: return palette.accent;
    case RstKitchenStatus::cancelled: return palette.error;
    default: return palette.textSecondary;
    }
}

// What one read brings, kept together so that the page swaps it in one go. An empty detail means
// that nothing was found, which is not a failure. tables holds id and number of the tables the
// configuration knows, and seats counts the active seats of those tables.
struct DetailRead {
    std::optional<RstSessionDetail> detail;
    std::vector<std::pair<std::int64_t, QString>> tables;
    int seats = 0;
};

// The uuids are taken by value because the coroutine goes on after its caller has returned. The
// two pointers are not owned and must last until the task ends.
QCoro::Task<DetailRead> readDetail(ApprovingGateway *gateway, RstConfigRepository *config,
                                   std::optional<QString> sessionUuid, std::optional<QString> orderUuid) {
    RstTypedGateway typed(*gateway);
    // The session goes first when both uuids are given; the order is asked for only without one.
    QCoro::Task<RstReply<std::optional<RstSessionDetail>>> reading =
        sessionUuid ? typed.sessionDetail(*sessionUuid) : typed.orderDetail(orderUuid.value_or(QString()));
    RstReply<std::optional<RstSessionDetail>> detail = co_await std::move(reading);
    // A failed call leaves as an exception, so it cannot be taken for a session that does not
    // exist.
    if (!detail.ok()) throw detail.failure();
    DetailRead out{detail.value(), {}, 0};
    // Without a configuration the detail is still worth showing; only table numbers and the seat
    // count are missing then.
    if (!out.detail || !config) co_return out;
    // Every table's reads are asked at once, then their answers taken in order.
    std::vector<std::pair<QCoro::Task<std::optional<RstDiningTable>>, QCoro::Task<std::vector<RstTableSeat>>>> reads;
    // The entries of reads stand in the order of these ids, which lets the second loop match the
    // answers by index.
    const std::vector<std::int64_t> ids = out.detail->session.tableIds;
    for (const std::int64_t id : ids) {
        QCoro::Task<std::optional<RstDiningTable>> table = config->table(id);
        QCoro::Task<std::vector<RstTableSeat>> seats = config->seatsOf(id);
        reads.emplace_back(std::move(table), std::move(seats));
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::optional<RstDiningTable> table = co_await std::move(reads[i].first);
        const std::vector<RstTableSeat> seats = co_await std::move(reads[i].second);
        // A table the configuration does not know adds neither number nor seats. Two known tables
        // with 4 and 2 active seats and one inactive seat give 6.
        if (!table) continue;
        out.tables.emplace_back(ids[i], table->number);
        for (const RstTableSeat &seat : seats) out.seats += seat.active ? 1 : 0;
    }
    co_return out;
}

}  // namespace

// Joined tables share one title: numbers 4 and 5 are written as 4+5 behind the word for table. A
// counter order is titled by its type and number, such as #12, with nothing behind the # while it
// has no number.
QString rstSessionTitle(const RstSessionDetail &detail, const std::vector<std::pair<std::int64_t, QString>> &tables,
                        const RstStrings &strings) {
    if (detail.hasSession) {
        QStringList numbers;
        for (const auto &[id, number] : tables) numbers << number;
        return strings[QStringLiteral("table")] + QLatin1Char(' ') + numbers.join(QLatin1Char('+'));
    }
    // front() on an empty list is undefined, so a detail without orders falls back to a blank
    // order.
    const RstSessionOrder first = detail.orders.empty() ? RstSessionOrder{} : detail.orders.front();
    const std::optional<std::int64_t> number = first.displayNumber;
    return strings.orderType(first.orderType) + QStringLiteral(" #") + (number ? QString::number(*number) : QString());
}

// The order of the steps matters: _build() writes into _column, _bar and _menu, so these exist
// before it runs, and the loader is set before refresh() asks for the first read.
RstSessionPage::RstSessionPage(RstFloorDeps deps, std::optional<QString> sessionUuid,
                                   std::optional<QString> orderUuid, QWidget *parent)
    : Page(PageDecl::bareNamed(QStringLiteral("rstSessionScreen")), std::nullopt, parent), _deps(std::move(deps)), _sessionUuid(std::move(sessionUuid)),
      _orderUuid(std::move(orderUuid)), _t(RstStrings::current()) {
    PageStateViews views;
    views.loading = rstLoadingLabel(_t[QStringLiteral("loading")], QStringLiteral("rstSessionLoading"));
    _failure = new RstLoadFailure(_t[QStringLiteral("session_load_failed")], _t[QStringLiteral("retry")],
                                  QStringLiteral("rstSession"), [this] { refresh(); });
    // Has to happen while views is still held here, since setStateViews() is given it by move.
    _failure->takeErrorOf(views);
    views.empty = rstLoadingLabel(_t[QStringLiteral("session_not_found")], QStringLiteral("rstSessionNotFound"));
    setStateViews(std::move(views));
    auto *content = new QWidget;
    _column = new QVBoxLayout(content);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    setContent(content);
    _menu = new QToolButton;
    _menu->setObjectName(QStringLiteral("rstSessionMenu"));
    _menu->setAutoRaise(true);
    _menu->setIcon(rstIcon(RstIcon::more, AppColor::white, 22));
    _menu->setIconSize(QSize(22, 22));
    // Hidden until a read shows a session that is not yet posted; _build() decides this anew each
    // time.
    _menu->setVisible(false);
    connect(_menu, &QToolButton::clicked, this, &RstSessionPage::_openMenu);
    _bar = rstScreenBar(this, QString(), {_menu});
    top()->addWidget(_bar);
    _debounce = new QTimer(this);
    // Starting a running timer begins its wait again, so a burst of changes ends in one read,
    // kDebounceMs after the last of them.
    _debounce->setSingleShot(true);
    _debounce->setInterval(kDebounceMs);
    connect(_debounce, &QTimer::timeout, this, &RstSessionPage::reload);
    // The content of the change is not looked at: any change brings a reload, whichever session it
    // concerns. With this page as context, the connection ends when the page does.
    connect(_deps.gateway, &RstGateway::changes, this, [this](const RstChange &) { scheduleReload(); });
    // Brings bar and menu into their state without data, an empty title and no menu, before the
    // first answer arrives.
    _build();
    // The first read, and the retry of a failed one, show "loading".
    setLoader([this] { _read(true); });
    refresh();
}

RstSessionPage::~RstSessionPage() = default;

// Gives the button only under the condition by which _build() shows it, so callers get null
// instead of a hidden button.
QToolButton *RstSessionPage::menuButton() const { return _detail && _detail->hasSession && !_posted() ? _menu : nullptr; }
QWidget *RstSessionPage::failureView() const { return _failure; }
QLabel *RstSessionPage::failureLabel() const { return _failure->textLabel(); }
QAbstractButton *RstSessionPage::retryButton() const { return _failure->retryButton(); }

// True as well for a page that is in no stack at all. A page taken off its stack may live on for a
// while, so a valid pointer alone does not tell that the screen is still in use. The cast is there
// because indexOf() wants a non-const widget; nothing is changed through it.
bool RstSessionPage::closed() const {
    auto *stack = RstScreenStack::around(this);
    return !stack || stack->indexOf(const_cast<RstSessionPage *>(this)) < 0;
}

// Without an actor function every right is denied, so the actions that need one are not offered.
bool RstSessionPage::_can(const char *key) const { return _deps.actor && _deps.actor().can(key); }
QString RstSessionPage::_currency() const { return _deps.currency ? _deps.currency() : QString(); }

// Open means draft or unposted. This is not the opposite of _posted(): with no bill, or with a
// bill in some further state, both are false.
bool RstSessionPage::_billOpen() const {
    if (!_detail || !_detail->bill) return false;
    const RstBillState state = _detail->bill->state();
    return state == RstBillState::draft || state == RstBillState::unposted;
}

bool RstSessionPage::_posted() const {
    return _detail && _detail->bill && _detail->bill->state() == RstBillState::posted;
}

QString RstSessionPage::title() const { return _detail ? rstSessionTitle(*_detail, _tables, _t) : QString(); }

void RstSessionPage::reload() { _read(false); }

// Both kinds of read share one path and differ in how the page shows them. _started counts the
// reads begun and _applied those that reached the screen; a read that fails, or ends after the
// screen has left, raises only the first.
void RstSessionPage::_read(bool first) {
    ++_started;
    QCoro::Task<DetailRead> reading = readDetail(_deps.gateway, _deps.config, _sessionUuid, _orderUuid);
    // Answers whether there is a detail to show, which tells a read that found nothing from one
    // with content.
    auto show = [this](DetailRead read) {
        // A read that ends after the screen left its stack changes nothing.
        if (closed()) return _detail.has_value();
        ++_applied;
        // All three are replaced before _build(), because the title is made from the detail and
        // the tables together.
        _detail = std::move(read.detail);
        _tables = std::move(read.tables);
        _seats = read.seats;
        _build();
        return _detail.has_value();
    };
    if (first) run(std::move(reading), show);
    else Page::reload(std::move(reading), show);
}

void RstSessionPage::scheduleReload() { _debounce->start(); }

// Builds from the stored fields alone and asks for nothing, so it can run at any time, also before
// the first read. Pointers to row or button widgets from an earlier build must not be kept across
// it.
void RstSessionPage::_build() {
    emptyLayout(_column);
    // Cleared before the early return below, so that without a detail action() and itemRow()
    // answer null instead of searching widgets of the previous build.
    _totals = nullptr;
    _actions = nullptr;
    _body = nullptr;
    // The bar stays above the states (its back arrow leaves a screen still loading or whose read
    // failed); it takes the title, and the menu shows for a session not yet posted.
    _bar->titleLabel()->setText(title());
    _menu->setVisible(_detail && _detail->hasSession && !_posted());
    if (!_detail) return;

    const AppPalette &palette = AppColors::paletteOf(this);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    _body = new QWidget;
    auto *list = new QVBoxLayout(_body);
    list->setContentsMargins(AppSpace::l, AppSpace::m, AppSpace::l, AppSpace::m);
    list->setSpacing(AppSpace::sm);
    if (_detail->hasSession) {
        // The line words the state as a table state, so the session's status is translated into
        // one before _t.tableStatus() gets it.
        const std::string status = RstStateMachines::deriveTableStatus(_detail->session.status.toStdString(), false, false, false);
        auto *line = rstTextLabel(QString::number(_detail->session.guestCount) + QLatin1Char(' ') + _t[QStringLiteral("guests")] +
                                      QStringLiteral(" · ") + _t.tableStatus(QString::fromStdString(status)),
                                  TextSize::lead, false, palette.textSecondary);
        line->setObjectName(QStringLiteral("rstSessionGuests"));
        list->addWidget(line);
    } else if (_billOpen()) {
        // A counter order with an open bill: a single order not yet sent is enough for the hint
        // that paying sends it.
        bool unsent = false;
        for (const RstSessionOrder &order : _detail->orders) unsent |= !order.sent;
        if (unsent) {
            auto *line = rstTextLabel(_t[QStringLiteral("pay_to_send")], TextSize::lead, false, palette.textSecondary);
            line->setObjectName(QStringLiteral("rstPayToSend"));
            list->addWidget(line);
        }
    }
    for (const RstSessionOrder &order : _detail->orders) list->addWidget(_orderCard(order));
    _totals = _totalsCard();
    list->addWidget(_totals);
    list->addStretch(1);
    scroll->setWidget(_body);
    _column->addWidget(scroll, 1);
    // Placed below the scroll area rather than in it, so the buttons stay in reach however long
    // the list of orders is.
    _actions = _actionRow();
    _column->addWidget(_actions);
}

// Cancelled items keep their row in the card. An order without a number shows just the # sign in
// its heading.
QWidget *RstSessionPage::_orderCard(const RstSessionOrder &order) {
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *card = new RstCard;
    card->setObjectName(QStringLiteral("rstOrder_") + order.uuid);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(AppSpace::ml, AppSpace::sm, AppSpace::ml, AppSpace::sm);
    column->setSpacing(AppSpace::xxs);
    auto *head = new QHBoxLayout;
    const std::optional<std::int64_t> number = order.displayNumber;
    head->addWidget(rstTextLabel(_t[QStringLiteral("order")] + QStringLiteral(" #") + (number ? QString::number(*number) : QString()), TextSize::subtitle, true), 1);
    head->addWidget(rstTextLabel(_t.orderStatus(order.status), TextSize::body, false, palette.textSecondary));
    column->addLayout(head);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);
    for (const RstOrderLine &item : order.items) column->addWidget(_itemRowOf(item));
    return card;
}

// Lays out quantity, description and amount side by side, with the description taking the spare
// width. The object names given here are the ones itemRow() and other lookups search by.
QWidget *RstSessionPage::_itemRowOf(const RstOrderLine &item) {
    const AppPalette &palette = AppColors::paletteOf(this);
    const QString language = currentLanguageCode();
    const bool cancelled = item.cancelled();
    auto *row = new ItemRow;
    row->setObjectName(QStringLiteral("rstItem_") + item.uuid);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(AppSpace::xxs, AppSpace::xs, AppSpace::xxs, AppSpace::xs);
    line->setSpacing(AppSpace::sm);
    auto *qtyLabel = rstTextLabel(QString::fromStdString(rstQtyText(Json(item.qty))) + QStringLiteral("×"), TextSize::subtitle, true);
    qtyLabel->setAlignment(Qt::AlignTop);
    line->addWidget(qtyLabel, 0, Qt::AlignTop);
    auto *description = new QVBoxLayout;
    description->setSpacing(AppSpace::seam);
    auto *name = rstTextLabel(item.name.in(language), TextSize::subtitle, false,
                              cancelled ? std::optional<QColor>(palette.textSecondary) : std::nullopt);
    name->setObjectName(QStringLiteral("rstItemName"));
    // Sets a mark for the style to act on, in addition to the paler colour, so a cancelled item
    // differs by more than its shade.
    if (cancelled) AppStyle::mark(name, "struck", true);
    description->addWidget(name);
    for (const RstItemOption &option : item.options) {
        QString text = QStringLiteral("+ ") + option.label.in(language);
        const double delta = option.priceDelta;
        // Only a surcharge is written behind the option; a difference of zero or less adds no
        // figure.
        if (delta > 0) text += QStringLiteral(" (") + QString::fromStdString(rstMoney(Json(delta))) + QLatin1Char(')');
        description->addWidget(rstTextLabel(text, TextSize::body, false, palette.textSecondary));
    }
    if (!item.note.isEmpty())
        description->addWidget(rstTextLabel(_t[QStringLiteral("note")] + QStringLiteral(": ") + item.note, TextSize::body, false, palette.warning));
    if (item.seat)
        description->addWidget(rstTextLabel(_t[QStringLiteral("seat")] + QLatin1Char(' ') + QString::number(*item.seat), TextSize::body));
    if (item.takeaway)
        description->addWidget(rstTextLabel(QStringLiteral("🛍 ") + _t.orderType(QStringLiteral("TAKEAWAY")), TextSize::body, false, palette.accent));
    if (cancelled && !item.cancelReason.isEmpty()) {
        auto *why = rstTextLabel(_t[QStringLiteral("reason")] + QStringLiteral(": ") + item.cancelReason, TextSize::body, false, palette.error);
        why->setObjectName(QStringLiteral("rstItemReason"));
        description->addWidget(why);
    }
    line->addLayout(description, 1);
    auto *end = new QVBoxLayout;
    end->setSpacing(AppSpace::seam);
    // Options count once per piece: a price of 8 with options of 1.50 and a quantity of 2 gives
    // 19. A cancelled item shows 0 while its quantity stays visible.
    const double amount = cancelled ? 0.0 : (item.unitPrice + item.optionsTotal) * item.qty;
    auto *amountLabel = rstTextLabel(QString::fromStdString(rstMoney(Json(amount), _currency().toStdString())), TextSize::subtitle, true);
    amountLabel->setObjectName(QStringLiteral("rstItemAmount"));
    amountLabel->setAlignment(Qt::AlignTrailing);
    amountLabel->setWordWrap(false);
    end->addWidget(amountLabel);
    QLabel *state = nullptr;
    // Half a cent is the limit, so a rounding remainder such as 0.001 does not count as a payment
    // while 0.01 does. The paid mark takes the place of the kitchen state.
    if (item.paidAmount > 0.005)
        state = rstTextLabel(_t[QStringLiteral("paid_mark")], TextSize::note, true, palette.success);
    else
        state = rstTextLabel(_t.kitchenStatus(item.kitchenText), TextSize::note, true, kitchenColour(item.kitchen, palette));
    state->setObjectName(QStringLiteral("rstItemState"));
    state->setAlignment(Qt::AlignTrailing);
    state->setWordWrap(false);
    end->addWidget(state);
    end->addStretch(1);
    line->addLayout(end);
    // The lambda needs its own copy: item refers into _detail, which the next read replaces.
    const RstOrderLine copy = item;
    connect(row, &QAbstractButton::clicked, this, [this, copy] { tasks()->start(itemActions(copy), [] {}); });
    return row;
}

// The figures are those of the bill as read; nothing is added up here, so the rows cannot disagree
// with the bill.
QWidget *RstSessionPage::_totalsCard() {
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *card = new RstCard;
    card->setObjectName(QStringLiteral("rstTotals"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(AppSpace::l, AppSpace::m, AppSpace::l, AppSpace::m);
    column->setSpacing(AppSpace::xs);
    auto *head = new QHBoxLayout;
    head->addWidget(rstTextLabel(_t[QStringLiteral("open_bill")], TextSize::subtitle, true), 1);
    const bool posted = _posted();
    head->addWidget(new UnpostedBadge(posted ? _t[QStringLiteral("posted")] : _t[QStringLiteral("unposted")], posted));
    column->addLayout(head);
    // With no bill yet, a blank one stands in, and the card keeps its place with the unposted
    // badge.
    const RstBillSummary bill = _detail && _detail->bill ? *_detail->bill : RstBillSummary{};
    const std::string currency = _currency().toStdString();
    // Adds one line of label and figure. The key serves twice, as the name of the text and as the
    // end of the figure's object name, so changing it affects both.
    auto row = [&](const char *key, double value, bool strong = false) {
        auto *line = new QHBoxLayout;
        auto *label = rstTextLabel(_t[QString::fromLatin1(key)], strong ? TextSize::headline : TextSize::lead, strong);
        auto *figure = rstTextLabel(QString::fromStdString(rstMoney(Json(value), currency)), strong ? TextSize::figure : TextSize::lead, strong);
        figure->setObjectName(QStringLiteral("rstTotal_") + QString::fromLatin1(key));
        figure->setWordWrap(false);
        if (strong) setRstType(figure, TextSize::figure, TextWeight::heavy);
        figure->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        line->addWidget(label, 1);
        line->addWidget(figure);
        column->addLayout(line);
    };
    row("subtotal", bill.subtotal);
    // The bill holds the discount as a positive amount and the row shows it as a deduction: 5
    // becomes -5. Discount, service charge and tax get a row only when above zero.
    if (bill.discountTotal > 0) row("discount", -bill.discountTotal);
    if (bill.serviceChargeAmount > 0) row("service_charge", bill.serviceChargeAmount);
    if (bill.taxAmount > 0) row("tax", bill.taxAmount);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    row("total", bill.grandTotal, true);
    // Both rows appear with the first payment; until then the remaining amount would only repeat
    // the total.
    if (bill.paidTotal > 0) {
        row("paid", bill.paidTotal);
        row("remaining", bill.remaining);
    }
    (void)palette;
    return card;
}

// Reads _detail without a check, so it may be called only once _build() has made sure there is
// one. An ordering session with an open bill of 40 gets add, print and request, plus checkout if
// the user may take payment. A ready counter order gets deliver, along with print and checkout
// while its bill is open and above zero.
QWidget *RstSessionPage::_actionRow() {
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("rstSessionActions"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::m);
    row->setSpacing(AppSpace::sm);
    const bool table = _detail->hasSession;
    const double grand = _detail->bill ? _detail->bill->grandTotal : 0.0;
    const bool open = _billOpen();
    // Needs no bill, so the first order of a new session can be added; only a posted bill ends it.
    if (table && !_posted()) {
        auto *add = new RstBigButton(_t[QStringLiteral("add_order")], [this] { _openComposer(); },
                                     RstIcon::plus);
        add->setObjectName(QStringLiteral("add_order"));
        row->addWidget(add, 1);
    }
    // A bill of 0 offers neither this nor the checkout below.
    if (open && grand > 0) {
        auto *print = new QToolButton;
        print->setObjectName(QStringLiteral("print"));
        print->setToolTip(_t[QStringLiteral("prelim_tooltip")]);
        print->setAccessibleName(_t[QStringLiteral("prelim_tooltip")]);
        print->setIcon(rstIcon(RstIcon::print, AppColors::paletteOf(this).accent, 24));
        print->setIconSize(QSize(24, 24));
        print->setMinimumSize(56, 56);
        connect(print, &QToolButton::clicked, this, [this] { tasks()->start(printPrelim(), [] {}); });
        row->addWidget(print);
    }
    // Offered only while the session is in its ordering state. Once the request has gone through
    // and the state has moved on, the reload leaves the button out.
    if (table && open && _detail->session.state() == RstSessionState::ordering) {
        auto *request = new RstBigButton(_t[QStringLiteral("request_bill")], [this] { tasks()->start(requestBill(), [] {}); },
                                         RstIcon::receiptLong, std::nullopt, true);
        request->setObjectName(QStringLiteral("request_bill"));
        row->addWidget(request, 1);
    }
    if (open && grand > 0 && _can("take_payment")) {
        auto *checkout = new RstBigButton(_t[QStringLiteral("checkout")], [this] { _openCheckout(); },
                                          RstIcon::payments, QColor(RstColor::green));
        checkout->setObjectName(QStringLiteral("checkout"));
        row->addWidget(checkout, 1);
    }
    // A counter order stands first in its detail, and that one alone decides; the check for an
    // empty list must come before front().
    if (!table && !_detail->orders.empty() && _detail->orders.front().state() == RstOrderState::ready) {
        auto *hand = new RstBigButton(_t[QStringLiteral("deliver")], [this] { tasks()->start(deliver(), [] {}); },
                                      RstIcon::checkCircle);
        hand->setObjectName(QStringLiteral("deliver"));
        row->addWidget(hand, 1);
    }
    return bar;
}

// The key is the object name set in _actionRow(). An action not offered in the present state has
// no button, so null also answers whether it is available.
QWidget *RstSessionPage::action(const QString &key) const {
    return _actions ? _actions->findChild<QWidget *>(key) : nullptr;
}

// Finds rows of the current build only; the next _build() replaces them, so the result should not
// be stored.
QWidget *RstSessionPage::itemRow(const QString &itemUuid) const {
    return _body ? _body->findChild<QWidget *>(QStringLiteral("rstItem_") + itemUuid) : nullptr;
}

void RstSessionPage::_openMenu() {
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("rstSessionMenuList"));
    // A new menu is made at each opening, so the rights are asked afresh; it deletes itself on
    // closing and does not pile up under the page.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (_can("transfer_table")) {
        QAction *a = menu->addAction(rstIcon(RstIcon::swap, RstColor::teal, 20), _t[QStringLiteral("transfer")]);
        a->setObjectName(QStringLiteral("transfer"));
        connect(a, &QAction::triggered, this, [this] { tasks()->start(transfer(), [] {}); });
    }
    if (_can("cancel_session")) {
        QAction *a = menu->addAction(rstIcon(RstIcon::cancel, RstColor::red, 20), _t[QStringLiteral("cancel_session")]);
        a->setObjectName(QStringLiteral("cancel"));
        connect(a, &QAction::triggered, this, [this] { tasks()->start(cancelSession(), [] {}); });
    }
    // Opens right under the button, or at the page's corner when the button is not on show.
    // popup() returns at once, and the entries start their tasks later through their signals.
    menu->popup(menuButton() ? _menu->mapToGlobal(QPoint(0, _menu->height())) : mapToGlobal(QPoint()));
}

// Opens the payment screen above this one. Checks for the stack and for an id come before the page
// is made, so no page is left without a stack to take it.
void RstSessionPage::_openCheckout() {
    auto *stack = RstScreenStack::around(this);
    if (!stack || (!_sessionUuid && !_orderUuid)) return;
    // Only one of the two ids goes along: the order's is dropped when there is a session, the same
    // precedence readDetail() has.
    QWidget *page = rstCheckoutPage(_deps, _sessionUuid, _sessionUuid ? std::nullopt : _orderUuid, title());
    // A table whose bill was posted is done with; anything else shows its state again.
    tasks()->start(openRstCheckout(stack, page), [this](std::optional<bool> posted) {
        // No answer counts as not posted. A counter order is reloaded even after posting, so it
        // can still be handed over from here. The queued call is tied to this page and is dropped
        // if the page is deleted first.
        if (posted.value_or(false) && _sessionUuid && !closed()) {
            // After the stack has told everyone of the checkout leaving: a second change of its
            // top in the same turn would reach the floor's wait twice.
            QMetaObject::invokeMethod(this, [this] { RstScreenStack::closeScreen(this); }, Qt::QueuedConnection);
            return;
        }
        reload();
    });
}

// Only a session can take further orders. The seat count of the last read goes along, and the page
// reloads whatever the composer answers, since an order may have been added either way.
void RstSessionPage::_openComposer() {
    auto *stack = RstScreenStack::around(this);
    if (!stack || !_sessionUuid) return;
    QWidget *page = rstComposerPage(_deps, QStringLiteral("DINE_IN"), _sessionUuid, _seats, title());
    tasks()->start(openRstComposer(stack, page), [this](std::optional<QString>) { reload(); });
}

// Offers what can be done with the item, then carries out the one choice. The item comes by value
// because it must outlive the row that was tapped, which a reload may delete while the sheet is
// open. The choices reflect the item as it was at the tap.
QCoro::Task<void> RstSessionPage::itemActions(RstOrderLine item) {
    // Becomes null if the page is deleted during a wait. After each co_await it has to be tested
    // before any member is used, closed() included.
    QPointer<RstSessionPage> self = this;
    const RstKitchenStatus kitchen = item.kitchen;
    // A cancelled item, or one on a posted bill, is past changing, so no sheet opens.
    if (kitchen == RstKitchenStatus::cancelled || _posted()) co_return;
    const QString uuid = item.uuid;
    std::vector<RstChoiceSheet::Choice> choices;
    // Only an item the kitchen has and has not finished can be marked ready; one that is pending
    // or already ready lacks this choice.
    if (kitchen == RstKitchenStatus::received || kitchen == RstKitchenStatus::preparing)
        choices.push_back({QStringLiteral("mark_ready"), _t[QStringLiteral("mark_ready")], QColor(RstColor::green)});
    if (_can("item_discount") && _billOpen())
        choices.push_back({QStringLiteral("discount"), _t[QStringLiteral("discount")], std::nullopt});
    choices.push_back({QStringLiteral("cancel_item"), _t[QStringLiteral("cancel_item")], QColor(RstColor::red)});
    const QString header = item.name.in(currentLanguageCode());
    const std::optional<QString> chosen = co_await askChoice(this, header, std::move(choices));
    // Covers both ways out: the sheet was dismissed, or the page went away under it.
    if (!chosen || !self || closed()) co_return;
    // Lives in the coroutine's frame. The calls below hold it by reference, which is sound because
    // each is awaited before the frame ends.
    RstTypedGateway typed(*_deps.gateway);
    if (*chosen == QLatin1String("mark_ready")) {
        const QString ready = rstKitchenStatusText(RstKitchenStatus::ready);
        RstTypedCall<Json> call = [&typed, uuid, ready](QString key) { return typed.setItemKitchenStatus(uuid, ready, key); };
        QCoro::Task<std::optional<Json>> running = runRstTyped(this, _t, std::move(call));
        co_await std::move(running);
    } else if (*chosen == QLatin1String("discount")) {
        const std::optional<RstDiscount> discount = co_await askDiscount(this, _t);
        // Leaving the discount dialog without an answer ends the whole action, with no call and no
        // reload.
        if (!discount || !self || closed()) co_return;
        const QString type = discount->type;
        const double value = discount->value;
        RstTypedCall<Json> call = [&typed, uuid, type, value](QString key) { return typed.applyItemDiscount(uuid, type, value, key); };
        QCoro::Task<std::optional<Json>> running = runRstTyped(this, _t, std::move(call));
        co_await std::move(running);
    } else {
        std::optional<QString> reason;
        // Once the kitchen has the item, its cancellation needs a reason.
        if (kitchen != RstKitchenStatus::pending && kitchen != RstKitchenStatus::none) {
            reason = co_await askReason(this, _t[QStringLiteral("cancel_item")], _t);
            if (!reason || !self || closed()) co_return;
        }
        // This is the version the tapped row was built from, not one read since.
        const std::optional<std::int64_t> version = item.version;
        RstTypedCall<RstCancelledItem> call = [&typed, uuid, version, reason](QString key) {
            return typed.cancelOrderItem(uuid, version, reason, key);
        };
        QCoro::Task<std::optional<RstCancelledItem>> running = runRstTyped(this, _t, std::move(call));
        co_await std::move(running);
    }
    // Runs whether or not the call succeeded, so the rows show what is stored now. A closed page
    // needs no test here, as _read() discards the answer for it.
    if (self) reload();
}

// Reads the floor at the moment of the request, so the tables offered do not depend on how old
// this screen's own data is.
QCoro::Task<void> RstSessionPage::transfer() {
    QPointer<RstSessionPage> self = this;
    RstTypedGateway typed(*_deps.gateway);
    const RstReply<RstFloor> floor = co_await typed.floor();
    if (!self || closed() || !floor.ok() || !_sessionUuid) co_return;
    std::vector<RstChoiceSheet::Choice> choices;
    // A table is ruled out only by a session or by being out of service; one being cleaned or
    // reserved, but without a session, can still be chosen.
    for (const RstFloorTable &t : floor.value().tables)
        if (!t.sessionUuid && t.status != RstTableStatus::outOfService)
            choices.push_back({QString::number(t.id), t.number, std::nullopt});
    const std::optional<QString> chosen = co_await askChoice(this, _t[QStringLiteral("choose_table")], std::move(choices), true);
    if (!chosen || !self || closed()) co_return;
    // The choice carries the table's id as text, "12" for 12, while the staff see its number; this
    // turns it back.
    const std::int64_t tableId = chosen->toLongLong();
    const QString session = *_sessionUuid;
    RstTypedCall<RstSessionTables> call = [&typed, session, tableId](QString key) { return typed.transferTable(session, tableId, key); };
    QCoro::Task<std::optional<RstSessionTables>> running = runRstTyped(this, _t, std::move(call));
    co_await std::move(running);
    if (self) reload();
}

// Unlike the cancelling of an item, this always needs a reason, and leaving the question keeps the
// session.
QCoro::Task<void> RstSessionPage::cancelSession() {
    QPointer<RstSessionPage> self = this;
    if (!_sessionUuid) co_return;
    const std::optional<QString> reason = co_await askReason(this, _t[QStringLiteral("cancel_session")], _t);
    if (!reason || !self || closed()) co_return;
    RstTypedGateway typed(*_deps.gateway);
    const QString session = *_sessionUuid;
    const QString why = *reason;
    RstTypedCall<RstSessionStatus> call = [&typed, session, why](QString key) { return typed.cancelSession(session, why, key); };
    QCoro::Task<std::optional<RstSessionStatus>> running = runRstTyped(this, _t, std::move(call));
    const std::optional<RstSessionStatus> done = co_await std::move(running);
    // The screen closes only when the call brought a result; otherwise it stays open with the
    // session as it was.
    if (done && self && !closed()) RstScreenStack::closeScreen(this);
}

// Prints the bill as it stands without changing what the screen shows, so no reload follows.
QCoro::Task<void> RstSessionPage::printPrelim() {
    if (!_detail || !_detail->bill) co_return;
    RstTypedGateway typed(*_deps.gateway);
    // Copied before the wait, during which a reload may replace _detail and the bill in it.
    const QString bill = _detail->bill->uuid;
    RstTypedCall<Json> call = [&typed, bill](QString key) { return typed.printPrelimBill(bill, key); };
    QPointer<RstSessionPage> self = this;
    QCoro::Task<std::optional<Json>> running = runRstTyped(this, _t, std::move(call));
    const std::optional<Json> answer = co_await std::move(running);
    if (!answer || !self || closed()) co_return;
    // The hub recorded the bill; a printer that did not take it is told, never passed over.
    const std::optional<PrintResult> printed = rstPrintOutcomeOf(jsonField(*answer, "print"));
    // Success has two layers: the call itself, and the print result inside its answer. An answer
    // without a print result says nothing about a printer, so no message is shown; a failed print
    // without wording of its own gets the general text.
    if (printed && !printed->ok()) {
        const QString reason = printMessage(*printed);
        showRstMessage(this, reason.isEmpty() ? PrintTexts::printFailed() : reason, true);
    }
}

// Asks for no confirmation. The reload afterwards brings in the new session state, from which
// _actionRow() chooses the buttons again.
QCoro::Task<void> RstSessionPage::requestBill() {
    QPointer<RstSessionPage> self = this;
    if (!_sessionUuid) co_return;
    RstTypedGateway typed(*_deps.gateway);
    const QString session = *_sessionUuid;
    RstTypedCall<RstSessionStatus> call = [&typed, session](QString key) { return typed.requestBill(session, key); };
    QCoro::Task<std::optional<RstSessionStatus>> running = runRstTyped(this, _t, std::move(call));
    co_await std::move(running);
    if (self) reload();
}

// Completes the order whose uuid the page was opened with, not one looked up in the detail, so a
// page opened by session alone does nothing here.
QCoro::Task<void> RstSessionPage::deliver() {
    QPointer<RstSessionPage> self = this;
    if (!_orderUuid) co_return;
    RstTypedGateway typed(*_deps.gateway);
    const QString order = *_orderUuid;
    RstTypedCall<Json> call = [&typed, order](QString key) { return typed.completeOrder(order, key); };
    QCoro::Task<std::optional<Json>> running = runRstTyped(this, _t, std::move(call));
    co_await std::move(running);
    if (self && !closed()) RstScreenStack::closeScreen(this);
}

}  // namespace kelu

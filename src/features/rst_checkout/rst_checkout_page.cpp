/*
 * Shows one bill for payment and turns taps and keys into the entries that the commands send. Each
 * read of the bill ends in _apply(), which compares the shape the screen needs with the shape last
 * built: if they are equal _update() writes new figures into the standing widgets, otherwise
 * _build() makes them all again. Typing goes through _refreshEntries() alone. The _busy flag,
 * raised by the payment and closing commands, holds back the debounced reload and the buttons.
 * Coroutines keep a QPointer to the page and test it after a wait.
 */
#include "features/rst_checkout/rst_checkout_page.h"
#include "rst_kit/rst_card.h"

#include "core/theme/app_tokens.h"
#include "features/rst_checkout/rst_checkout_payments.h"
#include "features/rst_checkout/rst_checkout_tiles.h"
#include "features/rst_checkout/rst_segment_grid.h"
#include "rst_kit/rst_text_label.h"
#include "rst_kit/rst_big_button.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_load_failure.h"
#include "rst_kit/rst_numpad.h"
#include "rst_kit/rst_run.h"
#include "rst_kit/rst_screen_bar.h"
#include "rst_kit/rst_shift_banner.h"
#include "rst_kit/rst_top_bar.h"

#include "base/json/json_object_builder.h"
#include "base/json/json_utils.h"
#include "core/i18n/current_language_code.h"
#include "core/l10n/app_strings.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_style.h"
#include "core/theme/rst_colors.h"
#include "restaurant/domain/rst_format.h"
#include "presentation/kit/chip_flow.h"
#include "presentation/navigation/page_stack.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/data/rst_json.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

#include <unordered_map>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

// The layout is installed on the card, which owns it; the caller only adds to it.
QVBoxLayout *cardColumn(QWidget *card) {
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(AppSpace::ml, AppSpace::m, AppSpace::ml, AppSpace::m);
    column->setSpacing(AppSpace::s);
    return column;
}

// A text button of the screen: never takes the keyboard from the keys.
QPushButton *plainButton(const QString &text, const QString &name) {
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(40);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// One choice of a row of choices (split modes, seats, the discount's kind): the chosen one filled
// in teal with white words, the others plain on the surface.
QPushButton *choiceButton(const QString &text, const QString &name, bool chosen) {
    QPushButton *button = plainButton(text, name);
    button->setCheckable(true);
    button->setChecked(chosen);
    button->setMinimumHeight(44);
    // The properties are set once, before the button shows. A new choice rebuilds the screen with
    // new buttons, so no restyling of a living one is needed.
    button->setProperty("role", QStringLiteral("rstChoice"));
    button->setProperty("chosen", chosen);
    return button;
}

// The order in which the modes are offered; the seat mode is passed over when no item has a seat.
constexpr RstSplitMode kModes[] = {RstSplitMode::whole, RstSplitMode::items, RstSplitMode::seat, RstSplitMode::amount};

// Gives the string key of a mode, which also ends the object name of its button, so changing a key
// renames the button as well.
const char *modeKey(RstSplitMode mode) {
    switch (mode) {
    case RstSplitMode::whole: return "split_none";
    case RstSplitMode::items: return "split_items";
    case RstSplitMode::seat: return "split_seat";
    case RstSplitMode::amount: return "split_amount";
    }
    return "split_none";
}

// The title of an item of the split's list: its quantity, "× " and its name.
QString splitItemTitle(const RstSplitItem &item, const std::string &language) {
    // The title is also part of the shape in _shapeNow(), so a changed quantity or name rebuilds
    // the list.
    return QString::fromStdString(rstQtyText(jsonField(item.row, "qty"))) + QStringLiteral("× ") +
           QString::fromStdString(rstLocalized(item.row, "name", language));
}

// The words beside a tick box of the split's list, wrapping in a narrow column; a press on them
// is a press on the box.
class RstCheckoutTickLabel : public QLabel {
public:
    // A QCheckBox does not wrap its own text, so the box stays without words and this label stands
    // beside it.
    RstCheckoutTickLabel(const QString &text, QCheckBox *box) : QLabel(text), _box(box) {
        setWordWrap(true);
        AppStyle::setSize(this, TextSize::lead);
        AppStyle::setWeight(this, TextWeight::regular);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override {
        QLabel::mouseReleaseEvent(event);
        // click() rather than setChecked(), so the press takes the same path as one on the box. A
        // disabled box, for a paid item or in the seat split, ignores it.
        if (_box && _box->isEnabled()) _box->click();
    }

private:
    // Label and box are siblings that are deleted in no order the label can rely on, hence the
    // guarded pointer.
    QPointer<QCheckBox> _box;
};

// The bill's detail, a session's or a counter order's; none when the hub knows neither.
QCoro::Task<std::optional<Json>> readBillOf(ApprovingGateway *gateway, RstCheckoutTarget target) {
    // Without a gateway the answer is the same as for an unknown bill, and the screen shows its
    // not-found state.
    if (!gateway) co_return std::nullopt;
    // The session wins when the target carries both uuids. The target is taken by value, so the
    // coroutine owns it across the wait.
    if (target.sessionUuid) {
        const QString uuid = *target.sessionUuid;
        QCoro::Task<std::optional<Json>> reading = gateway->sessionDetail(uuid);
        std::optional<Json> read = co_await std::move(reading);
        co_return read;
    }
    const QString uuid = target.orderUuid.value_or(QString());
    QCoro::Task<std::optional<Json>> reading = gateway->orderDetail(uuid);
    std::optional<Json> read = co_await std::move(reading);
    co_return read;
}

// A state of the screen before its bill shows (loading, its failure, a bill not found): the bar
// with the back arrow above it.
QWidget *underBar(QWidget *screen, QWidget *state) {
    auto *frame = new QWidget;
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(rstScreenBar(screen, QString()));
    column->addWidget(state, 1);
    return frame;
}

}  // namespace

// Sets up the state views, the reload timer and the loader before refresh() starts the first read;
// the order matters because that read already uses all three.
RstCheckoutPage::RstCheckoutPage(RstCheckoutDeps deps, RstCheckoutTarget target, QWidget *parent)
    : Page(PageDecl::bareNamed(QStringLiteral("rstCheckoutScreen")), std::nullopt, parent), _deps(std::move(deps)), _target(std::move(target)),
      _t(RstStrings::current()) {
    setFocusPolicy(Qt::StrongFocus);
    PageStateViews views;
    views.loading = underBar(this, rstLoadingLabel(_t[QStringLiteral("loading")], QStringLiteral("rstCheckoutLoading")));
    // The same failure widget serves each failed load: showError puts the new reason into it, and
    // its retry button calls refresh().
    _failure = new RstLoadFailure(_t[QStringLiteral("checkout_load_failed")], _t[QStringLiteral("retry")],
                                  QStringLiteral("rstCheckout"), [this] { refresh(); });
    views.error = underBar(this, _failure);
    views.showError = [this](std::exception_ptr error, const QString &kit) { _failure->setFailure(error, kit); };
    views.empty = underBar(this, rstLoadingLabel(_t[QStringLiteral("bill_not_found")], QStringLiteral("rstCheckoutNotFound")));
    setStateViews(std::move(views));
    auto *content = new QWidget;
    _column = new QVBoxLayout(content);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    setContent(content);
    _debounce = new QTimer(this);
    _debounce->setObjectName(QStringLiteral("rstCheckoutReload"));
    // Each change from the hub starts the timer again, so a burst of them ends in one read,
    // kDebounceMs after the last.
    _debounce->setSingleShot(true);
    _debounce->setInterval(kDebounceMs);
    connect(_debounce, &QTimer::timeout, this, [this] {
        // A firing while a command runs is dropped, not put off. pay() brings the bill up to date
        // itself when its answer arrives.
        if (!_busy) _run(reload());
    });
    // What changed is not looked at: any change the gateway reports schedules a read.
    if (_deps.gateway) connect(_deps.gateway, &RstGateway::changes, this, [this](const RstChange &) { _scheduleReload(); });
    // There is no detail yet, so this makes just an empty page and records its shape; the first
    // bill read then differs from it and builds the real one.
    _build();
    // The first read, and the retry of a failed one, show "loading"; the first bill read starts
    // its checkout.
    setLoader([this] {
        // _started and _finished count the reads begun and ended, here and in reload(); while they
        // differ, a read is still under way.
        ++_started;
        run(readBillOf(_deps.gateway, _target), [this](std::optional<Json> read) {
            ++_finished;
            _apply(std::move(read));
            // The flag is set before the command runs, so a later load does not start the checkout
            // twice. A bill that was not found leaves it unset, and a retry can still start it.
            if (_detail && !_startAsked) {
                _startAsked = true;
                _run(_start());
            }
            // False brings up the not-found view in place of the content.
            return _detail.has_value();
        });
    });
    // The callback above is not reached when the read throws, so a failed load is counted as
    // finished here.
    connect(this, &Page::loadEnded, this, [this] {
        if (state() == State::error) ++_finished;
    });
    refresh();
    if (_deps.refreshShift) _deps.refreshShift();
    // Escape on a table's checkout has to cancel it at the hub, whichever control holds the focus,
    // so the key is caught for the whole application. A counter order has nothing to cancel and
    // needs no filter.
    if (_target.sessionUuid) qApp->installEventFilter(this);
}

RstCheckoutPage::~RstCheckoutPage() {
    // Matches the condition in the constructor; qApp is null when the page outlives the
    // application object.
    if (_target.sessionUuid && qApp) qApp->removeEventFilter(this);
}

// The way out for both the back arrow and Escape. While a command is under way a table's checkout
// stays, so a cancel cannot overtake a payment.
void RstCheckoutPage::_back() {
    // A table goes back to ordering (CANCEL_CHECKOUT); a counter order simply leaves.
    if (!_detail || !_target.sessionUuid) {
        _leave(std::nullopt);
        return;
    }
    if (!_busy) _run(backToOrdering());
}

// Takes Escape for _back() when this page is the one the user is working in, and lets every other
// event through.
bool RstCheckoutPage::eventFilter(QObject *watched, QEvent *event) {
    // An application filter sees a key press at the native window as well as at the widget;
    // looking at widgets alone makes one press count once.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape || !_detail || !isVisible()) return false;
    PageStack *stack = PageStack::around(this);
    // An open menu, a dialog or a page on top has the first claim on Escape.
    if (!stack || stack->top() != this || QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return false;
    QWidget *focus = QApplication::focusWidget();
    // Focus outside this page means the key was meant for something else; no focus at all still
    // counts as this page's.
    if (focus && (!isAncestorOf(focus) && focus != this)) return false;
    if (qobject_cast<QLineEdit *>(focus)) return false; // Escape leaves the reference field first
    _back();
    // Swallowing the event keeps the surroundings from acting on the same Escape and leaving a
    // second time.
    return true;
}

// Starts a coroutine on the page's task runner without waiting for it. An exception that gets this
// far is dropped without a message, so a command must tell the user of its failure before it ends.
void RstCheckoutPage::_run(QCoro::Task<void> task) { tasks()->start(std::move(task), [] {}, [](std::exception_ptr) {}); }

// True once the page is off its stack, even though the object may still exist. A page covered by
// another one is not closed.
bool RstCheckoutPage::closed() const {
    PageStack *stack = PageStack::around(this);
    return !stack || stack->indexOf(const_cast<RstCheckoutPage *>(this)) < 0;
}

// Answers an empty bill when none is loaded, so callers need no test. The reference points into
// _detail, which _apply() replaces: copy what is needed before a co_await.
const RstBillSummary &RstCheckoutPage::bill() const {
    static const RstBillSummary empty;
    return _detail && _detail->bill ? *_detail->bill : empty;
}

double RstCheckoutPage::remaining() const { return bill().remaining; }

// The second condition matters for a bill with a total of 0: nothing remains on it, yet it does
// not count as paid and keeps the payment layout.
bool RstCheckoutPage::fullyPaid() const {
    return remaining() <= kRstMoneyTolerance && bill().grandTotal > 0;
}

// The actor is asked afresh at each call, so a change of staff member counts from the next test
// on. Without an actor nothing is permitted.
bool RstCheckoutPage::_can(const char *key) const { return _deps.actor && _deps.actor().can(key); }
bool RstCheckoutPage::_noPayments() const { return bill().paidTotal <= kRstMoneyTolerance; }
// Once something has been paid the discount is fixed: the row disappears, and pay() no longer
// tries to apply a typed one.
bool RstCheckoutPage::_canDiscount() const { return _noPayments() && _can("bill_discount"); }
bool RstCheckoutPage::_autoPrint() const { return _deps.autoPrint && _deps.autoPrint(); }
QString RstCheckoutPage::_currency() const { return _deps.currency ? _deps.currency() : QString(); }

QString RstCheckoutPage::_money(double value) const {
    return QString::fromStdString(rstMoney(value, _currency().toStdString()));
}

// Compares kind and value of the bill's discount with what is typed. pay(), the Enter key and the
// apply button all go by this, so an unchanged discount is not sent again.
bool RstCheckoutPage::_discountDirty() const {
    return rstDiscountDirty(bill().discountType.toStdString(), bill().discountValue, _entries.discount, _entries.discountPercent);
}

// Needs a customer on the bill, the right to sell on credit and something left to pay;
// closeOnCredit() tests it again before it acts.
bool RstCheckoutPage::_canCloseOnCredit() const {
    return bill().partyId.has_value() && _can("credit_sale") &&
           remaining() > kRstMoneyTolerance;
}

// Without a customer this is the walk-in text; a customer whose name the bill lacks shows by
// number, so party 17 reads "#17".
QString RstCheckoutPage::_customerText() const {
    const std::optional<std::int64_t> party = bill().partyId;
    if (!party) return _t[QStringLiteral("cash_customer")];
    return bill().customerName.isEmpty() ? QStringLiteral("#") + QString::number(*party) : bill().customerName;
}

// Made at the first use and kept until pay() resets it after a recorded payment, so all tries of
// one payment share it.
QString RstCheckoutPage::paymentKey() {
    if (!_paymentKey) _paymentKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return *_paymentKey;
}

// Made once in the same way, but closeBill() does not reset it: a bill is closed a single time.
QString RstCheckoutPage::closeKey() {
    if (!_closeKey) _closeKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return *_closeKey;
}

// Null for an entry the present layout lacks, such as received while paying by card or discount
// once it is locked, so callers test the result.
RstEntryTile *RstCheckoutPage::tile(const QString &field) const {
    auto it = _tiles.find(field);
    return it == _tiles.end() ? nullptr : it->second;
}

// Searches the current page only. Widgets of an earlier build have left it, and _build() blanks
// their names as well.
QWidget *RstCheckoutPage::part(const QString &objectName) const {
    return _page ? _page->findChild<QWidget *>(objectName) : nullptr;
}

// The items the payment is for: the ticked ones, or those of the picked seat. In the whole and
// amount modes it is empty.
std::vector<RstSplitItem> RstCheckoutPage::_chosen() const {
    std::vector<RstSplitItem> out;
    for (const RstSplitItem &item : _items) {
        if (_splitMode == RstSplitMode::items && _pickedItems.count(item.uuid)) out.push_back(item);
        if (_splitMode == RstSplitMode::seat && _pickedSeat && item.seat == _pickedSeat) out.push_back(item);
    }
    return out;
}

// ---- loading -----------------------------------------------------------------------------------

QCoro::Task<void> RstCheckoutPage::reload() {
    // Counts the read as begun before the first wait and as ended after it, whether it brought a
    // bill or failed.
    ++_started;
    QPointer<RstCheckoutPage> self = this;
    QCoro::Task<void> reading = _readBill();
    co_await std::move(reading);
    if (self) ++_finished;
}

QCoro::Task<void> RstCheckoutPage::_readBill() {
    QPointer<RstCheckoutPage> self = this;
    std::optional<Json> read;
    try {
        QCoro::Task<std::optional<Json>> reading = readBillOf(_deps.gateway, _target);
        read = co_await std::move(reading);
    } catch (...) {
        co_return; // a failed read after the bill showed changes nothing on the screen
    }
    if (self) _apply(std::move(read));
}

// The one place where a read bill enters the screen. It replaces items and detail, then the
// amount, and then settles between writing figures and building anew.
void RstCheckoutPage::_apply(std::optional<Json> read) {
    // An answer that arrives after the page has left its stack is dropped.
    if (closed()) return;
    // The split reads its items and their shares from the answer; the rest of the screen reads
    // the typed detail.
    _items = read ? rstBillItems(*read) : std::vector<RstSplitItem>();
    _detail = read ? std::optional<RstSessionDetail>(RstSessionDetail::fromJson(*read)) : std::nullopt;
    // The bill's discount is put into the entry at the first read only. Later reads come at any
    // moment and would wipe out what the cashier is typing.
    if (_detail && !_discountLoaded) {
        _discountLoaded = true;
        _loadDiscount();
    }
    // What is left may have changed, so the amount is worked out before the widgets below show it.
    _syncAmount();
    if (_built && *_built == _shapeNow()) _update();
    else _build();
    showChanged(_detail.has_value());
}

// Tells the hub that payment begins, for a bill that is still unposted and a staff member who may
// do so. Without that right the screen still shows the bill. The answer is not looked at: the read
// that follows shows the outcome.
QCoro::Task<void> RstCheckoutPage::_start() {
    QPointer<RstCheckoutPage> self = this;
    if (closed()) co_return;
    const QString billUuid = bill().uuid;
    if (billUuid.isEmpty() || bill().state() != RstBillState::unposted || !_can("start_checkout")) co_return;
    Json payload = {{"bill_uuid", billUuid.toStdString()}};
    QCoro::Task<std::optional<Json>> starting = _send(QStringLiteral("START_CHECKOUT"), std::move(payload));
    co_await std::move(starting);
    if (!self) co_return;
    co_await reload();
}

// Wraps a command as an action for runRst(), which runs it and gives back the answer or none. The
// callers take none as not done and keep or restore their state.
QCoro::Task<std::optional<Json>> RstCheckoutPage::_send(QString command, Json payload, std::optional<QString> key,
                                                          std::optional<std::int64_t> version) {
    ApprovingGateway *gateway = _deps.gateway;
    // Everything is captured by value, since the action runs after this call's arguments may have
    // changed hands. The key arrives as a parameter, so runRst() decides which one each run
    // carries.
    RstAction action = [gateway, command, payload, version](QString idempotencyKey) -> QCoro::Task<RstJson> {
        QCoro::Task<RstJson> sending = gateway->send(command, payload, version, idempotencyKey);
        RstJson answer = co_await std::move(sending);
        co_return answer;
    };
    const QString chosen = key.value_or(QString());
    QCoro::Task<std::optional<RstJson>> running = runRst(this, _t, std::move(action), chosen);
    std::optional<RstJson> answer = co_await std::move(running);
    co_return answer;
}

void RstCheckoutPage::_scheduleReload() { _debounce->start(); }

// Copies the bill's discount into the entry: 10 percent gives the text for 10 with the percent
// kind chosen. A bill without a discount changes nothing, so a caller who wants an empty entry
// clears it first.
void RstCheckoutPage::_loadDiscount() {
    const RstAdjustmentKind kind = bill().discountKind();
    const double value = bill().discountValue;
    if (kind == RstAdjustmentKind::none || value <= 0) return;
    _entries.discountPercent = kind == RstAdjustmentKind::percent;
    _entries.discount = rstNumText(value);
}

// Sets the amount to what the split mode asks for: all that is left, or the share of the chosen
// items. In the amount mode the cashier's own figure stays untouched.
void RstCheckoutPage::_syncAmount() {
    double amount = 0;
    switch (_splitMode) {
    case RstSplitMode::amount: return;
    case RstSplitMode::whole: amount = remaining(); break;
    case RstSplitMode::items:
    case RstSplitMode::seat: amount = rstSplitAmount(_chosen(), remaining()); break;
    }
    // The shares may come to more than is left after an earlier payment: 50 chosen with 40 left
    // gives 40, which pay() would otherwise refuse.
    if (amount > remaining()) amount = remaining();
    _entries.amount = rstNumText(rstRound2(amount));
    // Marks the amount as set by the screen and not typed; chooseSplit() clears the mark when it
    // empties the entry for typing.
    _entries.amountFresh = true;
}

// ---- entries and keys --------------------------------------------------------------------------

void RstCheckoutPage::select(const QString &field) {
    _entries.active = field.toStdString();
    // Takes the focus back from the reference field, if it was there, so the next digits go to the
    // chosen entry.
    setFocus(Qt::OtherFocusReason);
    _build();
}

void RstCheckoutPage::tapKey(const QString &key) {
    // The screen is refreshed only when the key is reported to have been taken.
    if (rstTapKey(_entries, key.toStdString(), remaining())) _refreshEntries();
}

void RstCheckoutPage::backspace() {
    rstBackspace(_entries);
    _refreshEntries();
}

void RstCheckoutPage::clear() {
    rstClear(_entries);
    _refreshEntries();
}

// Keeps the active entry on a tile that exists and can be typed in after the method changes.
void RstCheckoutPage::chooseMethod(RstPaymentMethod method) {
    _payMethod = method;
    const bool byParts = _splitMode == RstSplitMode::items || _splitMode == RstSplitMode::seat;
    if (method == RstPaymentMethod::cash) {
        // With the whole bill to pay the amount is already filled in, so the cash handed over is
        // what remains to be typed. In the amount mode the selection stays on the amount.
        if (_entries.active == "amount" && _splitMode == RstSplitMode::whole) _entries.active = "received";
    } else {
        // The received tile exists for cash alone. Its value is cleared with it, and the selection
        // moves to the amount, or to the tip where a split by parts locks the amount.
        _entries.received.clear();
        if (_entries.active == "received") _entries.active = byParts ? "tip" : "amount";
    }
    _build();
}

// Starts the mode from scratch: ticks made before are dropped and the first seat, if there is one,
// is picked at once so that the seat mode never opens without a choice.
void RstCheckoutPage::chooseSplit(RstSplitMode mode) {
    _splitMode = mode;
    _pickedItems.clear();
    const std::vector<std::int64_t> seats = rstSeatsOf(_items);
    _pickedSeat = seats.empty() ? std::nullopt : std::optional<std::int64_t>(seats.front());
    if (mode == RstSplitMode::amount) {
        // The cashier types this amount, so it starts empty; _syncAmount() below then leaves it
        // alone.
        _entries.amount.clear();
        _entries.amountFresh = false;
        _entries.active = "amount";
    } else if (mode != RstSplitMode::whole && _entries.active == "amount") {
        // The amount tile is locked in the item and seat modes, so the selection must leave it.
        _entries.active = _payMethod == RstPaymentMethod::card ? "tip" : "received";
    }
    _syncAmount();
    _build();
}

// Changes the seat and with it the amount. Unlike chooseSplit() it leaves the active entry where
// it is.
void RstCheckoutPage::chooseSeat(std::int64_t seat) {
    _pickedSeat = seat;
    _syncAmount();
    _build();
}

// Follows the tick box: the set holds each uuid once, so a repeated signal does no harm. The
// amount is taken from the new set before the rebuild shows it.
void RstCheckoutPage::pickItem(const QString &uuid, bool picked) {
    if (picked) _pickedItems.insert(uuid.toStdString());
    else _pickedItems.erase(uuid.toStdString());
    _syncAmount();
    _build();
}

// Where typing goes on after a payment or a discount: the cash received, else the amount, or the
// tip where the split fixes the amount.
QString RstCheckoutPage::_nextField() const {
    if (_payMethod == RstPaymentMethod::cash) return QStringLiteral("received");
    return _splitMode == RstSplitMode::items || _splitMode == RstSplitMode::seat ? QStringLiteral("tip")
                                                                               : QStringLiteral("amount");
}

void RstCheckoutPage::keyPressEvent(QKeyEvent *event) {
    // Only while the screen itself holds the focus (not the reference field or another control).
    QWidget *focus = QApplication::focusWidget();
    // A null focus widget is let through, so keys still work when no control holds the focus.
    if (!_detail || (focus && focus != this)) {
        Page::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace: backspace(); return;
    case Qt::Key_Delete: clear(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter means apply while the discount is active and pay for any other entry. The same
        // test as on the pay button keeps a zero amount or a running command from starting a
        // payment.
        if (_entries.active == "discount") _run(discountEntered());
        else if (!_busy && rstEntryNumber(_entries.amount) > 0) _run(pay());
        return;
    default: break;
    }
    // Qt numbers the digit keys in a row, so Key_7 minus Key_0 is 7 and gives the character "7".
    // The keypad's digits have the same codes.
    if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) {
        tapKey(QString(QChar(u'0' + (event->key() - Qt::Key_0))));
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1) {
        // The position in this string is the digit's value: "٣" stands at index 3 and is passed on
        // as "3". Such keys carry no Key_0 to Key_9 code, so they get past the test above.
        static const QString arabicDigits = QStringLiteral("٠١٢٣٤٥٦٧٨٩");
        const int digit = arabicDigits.indexOf(typed.at(0));
        if (digit >= 0) {
            tapKey(QString::number(digit));
            return;
        }
        // Point, comma and the Arabic decimal separator all become the point that the entries use.
        if (typed == QLatin1String(".") || typed == QLatin1String(",") || typed == QStringLiteral("٫")) {
            tapKey(QStringLiteral("."));
            return;
        }
    }
    Page::keyPressEvent(event);
}

void RstCheckoutPage::resizeEvent(QResizeEvent *event) {
    Page::resizeEvent(event);
    // Rebuilds when the width crosses kWideFrom, not at every step of a resize. Without a bill
    // there are no columns to rearrange.
    if (_detail && (width() >= kWideFrom) != _wide) _build();
}

void RstCheckoutPage::showEvent(QShowEvent *event) {
    Page::showEvent(event);
    // The focus is taken at the first showing only; on a later return it stays with the control
    // that had it.
    if (!_hasBeenShown) {
        _hasBeenShown = true;
        setFocus(Qt::OtherFocusReason);
    }
}

// ---- layout ------------------------------------------------------------------------------------

void RstCheckoutPage::_build() {
    // False only while a control inside the page, such as the reference field, holds the focus.
    // The rebuild then does not pull the focus to the screen at its end.
    const bool hadFocus = hasFocus() || !focusWidget() || !isAncestorOf(focusWidget());
    while (QLayoutItem *item = _column->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // The old widgets live on until the event loop runs, so they are hidden and lose their
            // names: otherwise both sets could show, or be found by name, at once.
            w->hide();
            w->setObjectName(QString());
            // deleteLater() is needed because a build often starts from the click of a button that
            // is itself being removed.
            w->deleteLater();
        }
        // takeAt() hands over the layout item, which has to be deleted apart from its widget.
        delete item;
    }
    // These members point into the page just removed. They are reset before the new one is made
    // because a layout makes only some of them, and _update() and _refreshEntries() take null as
    // not shown.
    _tiles.clear();
    _pay = nullptr;
    _closeAll = nullptr;
    _numpad = nullptr;
    _reference = nullptr;
    _discountApply = nullptr;
    _chips = nullptr;
    _chipRow = nullptr;
    _amounts.clear();
    _customerName = nullptr;
    _credit = nullptr;
    _dues.clear();
    _payments = nullptr;
    // Records what this build stands for; _apply() compares against it to learn whether the
    // widgets can stay.
    _built = _shapeNow();
    _page = new QWidget;
    _page->setObjectName(QStringLiteral("rstCheckoutPage"));
    auto *page = new QVBoxLayout(_page);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    _column->addWidget(_page, 1);
    if (!_detail) {
        _bar = nullptr; // the page's loading, failure or not-found view shows with its bar
        return;
    }
    std::vector<QWidget *> actions;
    // The charge can be removed or restored before the first payment only, and only where the bill
    // has one. _shapeNow() repeats this condition, and the two must stay alike.
    if (_noPayments() && _can("remove_service_charge") && bill().serviceChargeKind() != RstAdjustmentKind::none) {
        const bool removed = bill().serviceChargeRemoved;
        auto *charge = new QToolButton;
        charge->setObjectName(QStringLiteral("rstServiceCharge"));
        charge->setAutoRaise(true);
        charge->setFocusPolicy(Qt::NoFocus);
        charge->setCheckable(true);
        charge->setChecked(removed);
        const QString tip = _t[removed ? QStringLiteral("restore_service_charge") : QStringLiteral("remove_service_charge")];
        charge->setToolTip(tip);
        charge->setAccessibleName(tip);
        charge->setIcon(rstIcon(removed ? RstIcon::bell : RstIcon::bell, removed ? QColor(RstColor::amber) : QColor(AppColor::white), 22));
        charge->setIconSize(QSize(22, 22));
        connect(charge, &QToolButton::clicked, this, [this] { _run(toggleServiceCharge()); });
        actions.push_back(charge);
    }
    QString title = _t[QStringLiteral("checkout")];
    if (!_target.title.isEmpty()) title += QStringLiteral(" · ") + _target.title;
    _bar = rstScreenBar(this, title, actions);
    if (auto *back = _bar->findChild<QToolButton *>(QStringLiteral("rstBack"))) {
        // Drops what the bar connected from its arrow to this page. Left in place, it would act
        // next to _back() and could leave a table without telling the hub.
        QObject::disconnect(back, nullptr, this, nullptr);
        back->setFocusPolicy(Qt::NoFocus);
        connect(back, &QToolButton::clicked, this, [this] { _back(); });
    }
    page->addWidget(_bar);
    // Without a shift state to follow, no banner is made.
    if (_deps.shiftState) {
        std::function<QCoro::Task<void>(QWidget *)> open = _deps.openShift;
        QPointer<RstCheckoutPage> self = this;
        auto *banner = new RstShiftBanner(*_deps.shiftState, _t[QStringLiteral("no_shift_warning")], [self, open] {
            // The callback holds a guarded pointer and its own copy of the flow, so it does
            // nothing once the page is gone or when no flow was given.
            if (self && open) self->_run(open(self));
        });
        banner->setObjectName(QStringLiteral("rstCheckoutShiftBanner"));
        page->addWidget(banner);
    }

    // Kept for resizeEvent(), which rebuilds when the width falls on the other side.
    _wide = width() >= kWideFrom;
    auto scrolled = [](QWidget *content) {
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        // Content is made to fit the width instead of scrolling sideways; the wrapping labels and
        // the segment grid exist for that.
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setWidget(content);
        return scroll;
    };
    // Parts may be null, as the payments card is without payments, and are passed over. The
    // stretch at the end keeps the parts at the top.
    auto listOf = [](std::vector<QWidget *> parts) {
        auto *content = new QWidget;
        auto *list = new QVBoxLayout(content);
        list->setContentsMargins(AppSpace::l, AppSpace::m, AppSpace::l, AppSpace::m);
        list->setSpacing(AppSpace::m);
        for (QWidget *part : parts)
            if (part) list->addWidget(part);
        list->addStretch(1);
        return content;
    };
    // With the bill paid there is nothing to type or split: the entries are not made, and closing
    // is the one step left.
    if (fullyPaid()) {
        auto *mark = new QLabel;
        mark->setObjectName(QStringLiteral("rstCheckoutPaidMark"));
        QPixmap check = rstIconPixmap(RstIcon::checkCircle, RstColor::green, 96);
        QPixmap faded(check.size());
        faded.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is handed to the label.
            QPainter p(&faded);
            p.setOpacity(0.6);
            p.drawPixmap(0, 0, check);
        }
        mark->setPixmap(faded);
        mark->setAlignment(Qt::AlignCenter);
        page->addWidget(scrolled(listOf({_customerRow(), _summaryCard(), mark, _paymentsCard()})), 1);
        auto *bottom = new QWidget;
        auto *row = new QHBoxLayout(bottom);
        row->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::m);
        // While a command runs the button gets an empty callback, so a press does nothing; a build
        // after the command gives it the real one.
        _closeAll = new RstBigButton(_t[QStringLiteral("pay_and_close")], _busy ? std::function<void()>() : [this] {
            _run(closeBill());
        }, RstIcon::checkCircle, QColor(AppColor::successStrong));
        _closeAll->setObjectName(QStringLiteral("rstCheckoutClose"));
        _closeAll->setFocusPolicy(Qt::NoFocus);
        row->addWidget(_closeAll);
        page->addWidget(bottom);
    } else if (_wide) {
        auto *columns = new QWidget;
        auto *row = new QHBoxLayout(columns);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // The columns share the width five to four. The discount row stands in the right column
        // here, so the pay panel is told to leave it out; in the narrow layout the panel holds it.
        row->addWidget(scrolled(listOf({_payPanel(false)})), 5);
        auto *divider = new QFrame;
        divider->setFrameShape(QFrame::VLine);
        divider->setFixedWidth(1);
        row->addWidget(divider);
        row->addWidget(scrolled(listOf({_customerRow(), _canDiscount() ? _discountRow() : nullptr, _summaryCard(),
                                        _splitSection(), _paymentsCard()})),
                       4);
        page->addWidget(columns, 1);
    } else {
        page->addWidget(
            scrolled(listOf({_customerRow(), _summaryCard(), _splitSection(), _payPanel(true), _paymentsCard()})), 1);
    }
    // The tiles are made without values; this fills them and sets the active one, the chips and
    // the pay button.
    _refreshEntries();
    if (hadFocus) setFocus(Qt::OtherFocusReason);
}

// The subtotal and the three figures below the rule are shown for every bill; discount, charge and
// tax only when they exceed the tolerance. Those tests match the flags in _shapeNow(), so a line
// that comes or goes forces a build.
QWidget *RstCheckoutPage::_summaryCard() {
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *card = new RstCard;
    card->setObjectName(QStringLiteral("rstCheckoutSummary"));
    QVBoxLayout *column = cardColumn(card);
    auto line = [&](const QString &key, double value, std::optional<QColor> colour) {
        auto *row = new QHBoxLayout;
        row->addWidget(rstTextLabel(_t[key], TextSize::lead, false, colour ? colour : palette.textSecondary), 1);
        QLabel *amount = rstAmountLabel(_money(value), TextSize::lead, false, colour);
        amount->setObjectName(QStringLiteral("rstSummary_") + key);
        // Registered under its key so that _update() can write a new figure without rebuilding the
        // card.
        _amounts[key] = amount;
        row->addWidget(amount);
        column->addLayout(row);
    };
    line(QStringLiteral("subtotal"), bill().subtotal, std::nullopt);
    const double discount = bill().discountTotal;
    // The total is held as a positive number and shown as a deduction: 5 appears as -5. _update()
    // turns the sign the same way.
    if (discount > kRstMoneyTolerance) line(QStringLiteral("discount"), -discount, palette.error);
    const double charge = bill().serviceChargeAmount;
    if (charge > kRstMoneyTolerance) line(QStringLiteral("service_charge"), charge, std::nullopt);
    const double tax = bill().taxAmount;
    if (tax > kRstMoneyTolerance) line(QStringLiteral("tax"), tax, std::nullopt);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    auto *figures = new QHBoxLayout;
    figures->setSpacing(AppSpace::s);
    auto figure = [&](const QString &key, double value, std::optional<QColor> colour) {
        auto *box = new QVBoxLayout;
        box->setSpacing(AppSpace::hair);
        QLabel *label = rstTextLabel(_t[key], TextSize::note, false, palette.textSecondary);
        label->setAlignment(Qt::AlignCenter);
        box->addWidget(label);
        QLabel *amount = rstAmountLabel(_money(value), TextSize::titleLarge, true, colour);
        amount->setObjectName(QStringLiteral("rstFigure_") + key);
        _amounts[key] = amount;
        amount->setAlignment(Qt::AlignCenter);
        box->addWidget(amount);
        figures->addLayout(box, 1);
    };
    const double left = remaining();
    figure(QStringLiteral("total"), bill().grandTotal, std::nullopt);
    figure(QStringLiteral("paid"), bill().paidTotal, palette.success);
    // The colour turns when nothing is left. _update() changes text only, so the shape carries
    // this condition too and brings a build.
    figure(QStringLiteral("remaining"), left, left > kRstMoneyTolerance ? palette.error : palette.success);
    column->addLayout(figures);
    return card;
}

// Shows whom the bill is for. The picker button appears when the device offers a picker, and the
// close on account when _canCloseOnCredit() allows it.
QWidget *RstCheckoutPage::_customerRow() {
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *card = new RstCard;
    card->setObjectName(QStringLiteral("rstCheckoutCustomer"));
    QVBoxLayout *column = cardColumn(card);
    auto *row = new QHBoxLayout;
    const std::optional<std::int64_t> party = bill().partyId;
    auto *icon = new QLabel;
    icon->setPixmap(rstIconPixmap(RstIcon::people, party ? QColor(RstColor::teal) : palette.textSecondary, 26));
    row->addWidget(icon);
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(rstTextLabel(_t[QStringLiteral("customer")], TextSize::caption, false, palette.textSecondary));
    _customerName = rstTextLabel(_customerText(), TextSize::lead, true);
    _customerName->setObjectName(QStringLiteral("rstCustomerName"));
    names->addWidget(_customerName);
    row->addLayout(names, 1);
    if (_deps.pickCustomer) {
        QPushButton *pick = plainButton(_t[party ? QStringLiteral("change_customer") : QStringLiteral("pick_customer")],
                                        QStringLiteral("rstPickCustomer"));
        pick->setIcon(rstIcon(RstIcon::people, palette.accent, 18));
        pick->setEnabled(!_busy);
        connect(pick, &QPushButton::clicked, this, [this] { _run(pickCustomer()); });
        row->addWidget(pick);
    }
    column->addLayout(row);
    if (_canCloseOnCredit()) {
        // The label carries the sum that would go on the account, which _update() rewrites as
        // payments come in.
        _credit = new RstBigButton(_t[QStringLiteral("close_on_credit")] + QStringLiteral(" · ") + _money(remaining()),
                                   _busy ? std::function<void()>() : [this] { _run(closeOnCredit()); },
                                   RstIcon::payments, std::nullopt, true);
        _credit->setObjectName(QStringLiteral("rstCloseOnCredit"));
        _credit->setFocusPolicy(Qt::NoFocus);
        column->addWidget(_credit);
    }
    return card;
}

// The discount's entry tile, its two kinds and the apply button. It is placed in one of two spots
// by _build() or _payPanel(), and in both cases only while _canDiscount() holds.
QWidget *RstCheckoutPage::_discountRow() {
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("rstDiscountRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(AppSpace::s);
    auto *tileWidget = new RstEntryTile(_t[QStringLiteral("discount")]);
    tileWidget->setObjectName(QStringLiteral("rstTile_discount"));
    connect(tileWidget, &QAbstractButton::clicked, this, [this] { select(QStringLiteral("discount")); });
    _tiles[QStringLiteral("discount")] = tileWidget;
    line->addWidget(tileWidget, 1);
    auto *group = new QButtonGroup(row);
    // A store without a currency symbol still needs a label for the fixed kind.
    const QString symbol = _currency().isEmpty() ? QStringLiteral("#") : _currency();
    for (const bool percent : {true, false}) {
        QPushButton *kind = choiceButton(percent ? QStringLiteral("%") : symbol,
                                         percent ? QStringLiteral("rstDiscountPercent") : QStringLiteral("rstDiscountFixed"),
                                         _entries.discountPercent == percent);
        kind->setMinimumWidth(48);
        group->addButton(kind);
        connect(kind, &QPushButton::clicked, this, [this, percent] {
            _entries.discountPercent = percent;
            // The figure is dropped with the kind, since 10 percent and 10 in money are not the
            // same discount. Nothing is sent until it is applied.
            _entries.discount.clear();
            _entries.active = "discount";
            setFocus(Qt::OtherFocusReason);
            _build();
        });
        line->addWidget(kind);
    }
    QPushButton *apply = plainButton(_t[QStringLiteral("apply")], QStringLiteral("rstDiscountApply"));
    apply->setEnabled(_discountDirty() && !_busy);
    _discountApply = apply;
    connect(apply, &QPushButton::clicked, this, [this] {
        // Started directly because _run() takes tasks without a result. The outcome can be
        // ignored: applyDiscount() restores the entry itself after a refusal.
        tasks()->start(applyDiscount(), [](bool) {}, [](std::exception_ptr) {});
    });
    line->addWidget(apply);
    return row;
}

// The choice of split mode and, for seats and items, the list that the payment is shared out over.
QWidget *RstCheckoutPage::_splitSection() {
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("rstSplitSection"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::s);
    const std::vector<std::int64_t> seats = rstSeatsOf(_items);
    // The modes on one line where they fit, else two to a line: the column is never held wider
    // than the window gives it.
    std::vector<QWidget *> segments;
    for (const RstSplitMode mode : kModes) {
        // Without seats on any item the seat mode would have nothing to choose from.
        if (mode == RstSplitMode::seat && seats.empty()) continue;
        QPushButton *segment = choiceButton(_t[QString::fromLatin1(modeKey(mode))],
                                            QStringLiteral("rstSplit_") + QString::fromLatin1(modeKey(mode)), mode == _splitMode);
        connect(segment, &QPushButton::clicked, this, [this, mode] { chooseSplit(mode); });
        segments.push_back(segment);
    }
    auto *modes = new RstSegmentGrid(std::move(segments));
    modes->setObjectName(QStringLiteral("rstSplitModes"));
    column->addWidget(modes);
    if (_splitMode == RstSplitMode::seat) {
        std::vector<QWidget *> chips;
        for (const std::int64_t seat : seats) {
            QPushButton *chip = choiceButton(_t[QStringLiteral("seat")] + QLatin1Char(' ') + QString::number(seat),
                                             QStringLiteral("rstSeat_%1").arg(seat), _pickedSeat == seat);
            connect(chip, &QPushButton::clicked, this, [this, seat] { chooseSeat(seat); });
            chips.push_back(chip);
        }
        auto *flow = new ChipFlow(std::move(chips));
        flow->setObjectName(QStringLiteral("rstSeatChips"));
        column->addWidget(flow);
    }
    if (_splitMode == RstSplitMode::items || _splitMode == RstSplitMode::seat) {
        auto *card = new RstCard;
        card->setObjectName(QStringLiteral("rstSplitItems"));
        QVBoxLayout *list = cardColumn(card);
        const std::string language = currentLanguageCode().toStdString();
        for (const RstSplitItem &item : _items) {
            if (_splitMode == RstSplitMode::seat && item.seat != _pickedSeat) continue;
            auto *row = new QHBoxLayout;
            const QString title = splitItemTitle(item, language);
            auto *check = new QCheckBox;
            const QString uuid = QString::fromStdString(item.uuid);
            check->setObjectName(QStringLiteral("rstSplitItem_") + uuid);
            check->setAccessibleName(title);
            check->setFocusPolicy(Qt::NoFocus);
            // An item whose share is paid shows the paid mark in place of a sum and cannot be
            // ticked.
            const bool due = item.due > kRstMoneyTolerance;
            if (_splitMode == RstSplitMode::items) {
                // The tick is set before the signal is connected; the other way round, restoring
                // it would call pickItem() and start another build from inside this one.
                check->setChecked(_pickedItems.count(item.uuid) != 0);
                check->setEnabled(due);
                connect(check, &QCheckBox::toggled, this, [this, uuid](bool on) { pickItem(uuid, on); });
            } else {
                // With a seat chosen all its items go together, so the boxes only show that and
                // cannot be changed.
                check->setChecked(true);
                check->setEnabled(false);
            }
            row->addWidget(check, 0, Qt::AlignTop);
            // The name wraps: a long one never holds the column wider than the window.
            row->addWidget(new RstCheckoutTickLabel(title, check), 1);
            QLabel *amount = due ? rstAmountLabel(_money(item.due), TextSize::lead, false)
                                 : rstTextLabel(_t[QStringLiteral("paid_mark")], TextSize::lead, true, palette.success);
            amount->setObjectName(QStringLiteral("rstSplitDue_") + uuid);
            // Only sums are registered. A paid item keeps its mark, which _update() would
            // otherwise overwrite with a figure.
            if (due) _dues[item.uuid] = amount;
            row->addWidget(amount, 0, Qt::AlignTop);
            list->addLayout(row);
        }
        column->addWidget(card);
    }
    return section;
}

// Everything needed to enter a payment: method, entry tiles, reference, quick chips, keypad and
// the pay button. withDiscount is set by the narrow layout, which has no second column for the
// discount row.
QWidget *RstCheckoutPage::_payPanel(bool withDiscount) {
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("rstPayPanel"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::sm);
    auto *methods = new QHBoxLayout;
    methods->setSpacing(AppSpace::s);
    for (const auto &[method, icon] : {std::pair{RstPaymentMethod::cash, RstIcon::payments},
                                       std::pair{RstPaymentMethod::card, RstIcon::receiptLong}}) {
        const bool chosen = _payMethod == method;
        const RstPaymentMethod m = method;
        const QString wire = rstPaymentMethodText(method);
        // The chosen method filled in teal; the other outlined in the palette's accent, which
        // reads on either theme.
        auto *tileButton = new RstBigButton(_t.method(wire), [this, m] { chooseMethod(m); }, icon,
                                            chosen ? QColor(RstColor::teal) : AppColors::paletteOf(this).accent, !chosen);
        tileButton->setObjectName(QStringLiteral("rstMethod_") + wire);
        tileButton->setFocusPolicy(Qt::NoFocus);
        methods->addWidget(tileButton, 1);
    }
    column->addLayout(methods);

    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(AppSpace::s);
    auto addTile = [&](const QString &field, const QString &label, bool enabled) {
        auto *t = new RstEntryTile(label);
        t->setObjectName(QStringLiteral("rstTile_") + field);
        t->setLocked(!enabled);
        // The change is a result and not an entry, so its tile is not connected to select().
        if (enabled && field != QLatin1String("change")) connect(t, &QAbstractButton::clicked, this, [this, field] { select(field); });
        _tiles[field] = t;
        tiles->addWidget(t, 1);
    };
    const bool byParts = _splitMode == RstSplitMode::items || _splitMode == RstSplitMode::seat;
    // In a split by items or seats the amount follows from the choice, and its tile is locked.
    addTile(QStringLiteral("amount"), _t[QStringLiteral("amount")], !byParts);
    if (_payMethod == RstPaymentMethod::cash) {
        addTile(QStringLiteral("received"), _t[QStringLiteral("received")], true);
        addTile(QStringLiteral("change"), _t[QStringLiteral("change")], true);
        _tiles[QStringLiteral("change")]->setLocked(false);
    }
    addTile(QStringLiteral("tip"), _t[QStringLiteral("tip")], true);
    column->addLayout(tiles);

    if (_payMethod != RstPaymentMethod::cash) {
        // The text comes from _referenceText, so what was typed survives a rebuild.
        _reference = new QLineEdit(_referenceText);
        _reference->setObjectName(QStringLiteral("rstPaymentReference"));
        _reference->setPlaceholderText(_t[QStringLiteral("reference")]);
        _reference->setAccessibleName(_t[QStringLiteral("reference")]);
        _reference->setLayoutDirection(Qt::LeftToRight);
        _reference->setMinimumHeight(44);
        // Each edit is copied to the member that pay() reads, which is why pay() does not need the
        // field itself.
        connect(_reference, &QLineEdit::textChanged, this, [this](const QString &text) { _referenceText = text; });
        column->addWidget(_reference);
    }
    if (withDiscount && _canDiscount()) column->addWidget(_discountRow());
    column->addWidget(_chipStrip());
    _numpad = new RstNumpad([this](const QString &key) { tapKey(key); }, [this] { backspace(); }, [this] { clear(); }, 58);
    _numpad->setObjectName(QStringLiteral("rstCheckoutNumpad"));
    // Pressing a keypad button must not move the focus, or the keyboard would stop reaching
    // keyPressEvent().
    for (QAbstractButton *key : _numpad->findChildren<QAbstractButton *>()) key->setFocusPolicy(Qt::NoFocus);
    column->addWidget(_numpad);
    const double amount = rstEntryNumber(_entries.amount);
    // Remembers which icon the button was made with; _refreshEntries() compares against it. With
    // 40 left, an amount of 40 settles the bill and gets the check mark, while 25 gets the plain
    // payment icon.
    _payCloses = amount > 0 && amount + kRstMoneyTolerance >= remaining();
    _pay = new RstBigButton(_payLabel(), [this] {
        // Tested again at the press, because the entries and _busy change after the button is
        // made.
        if (!_busy && rstEntryNumber(_entries.amount) > 0) _run(pay());
    }, _payCloses ? RstIcon::checkCircle : RstIcon::payments, QColor(AppColor::successStrong));
    _pay->setObjectName(QStringLiteral("rstPay"));
    _pay->setFocusPolicy(Qt::NoFocus);
    column->addWidget(_pay);
    return panel;
}

// The wording follows the same comparison as the icon, so an amount that covers the rest announces
// that the bill will close too.
QString RstCheckoutPage::_payLabel() const {
    const double amount = rstEntryNumber(_entries.amount);
    const bool closes = amount > 0 && amount + kRstMoneyTolerance >= remaining();
    return _t[closes ? QStringLiteral("pay_and_close") : QStringLiteral("pay")] + QStringLiteral(" · ") + _money(amount);
}

// The row is set before _fillChips() runs, which does nothing without it.
QWidget *RstCheckoutPage::_chipStrip() {
    _chips = new QWidget;
    _chips->setObjectName(QStringLiteral("rstQuickChips"));
    _chipRow = new QHBoxLayout(_chips);
    _chipRow->setContentsMargins(0, 0, 0, 0);
    _chipRow->setSpacing(AppSpace::s);
    // A fixed direction keeps the chips in the same order on screen in a right-to-left language.
    _chips->setLayoutDirection(Qt::LeftToRight);
    _fillChips();
    return _chips;
}

void RstCheckoutPage::_fillChips() {
    if (!_chipRow) return;
    // The chips shown take the new values in their places; only a change in their number makes
    // or removes chips. The row ends in its stretch.
    const std::vector<RstQuickChip> chips = rstQuickChips(_entries);
    // The last item is the stretch, so a row of five items holds four chips. A new row has no
    // items at all, which max() turns from -1 into 0.
    const int shown = std::max(0, _chipRow->count() - 1);
    // Surplus chips go from the end backwards, so the indexes of those still to be handled stay
    // valid. With four shown and two needed, 3 goes and then 2.
    for (int i = shown - 1; i >= int(chips.size()); --i) {
        QLayoutItem *item = _chipRow->takeAt(i);
        if (QWidget *w = item->widget()) {
            w->hide();
            w->setObjectName(QString());
            w->deleteLater();
        }
        delete item;
    }
    if (_chipRow->count() == 0) _chipRow->addStretch(1);
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const QString label = QString::fromStdString(chips[i].label);
        if (int(i) < shown) {
            // The cast holds because the row contains nothing but these buttons before its
            // stretch.
            static_cast<RstQuickChipButton *>(_chipRow->itemAt(int(i))->widget())->setChip(label, chips[i].filled);
            continue;
        }
        auto *chip = new RstQuickChipButton(label, chips[i].filled);
        chip->setObjectName(QStringLiteral("rstChip_%1").arg(i));
        // The button knows its index and not a value: a chip that is relabelled later then applies
        // whatever stands at its place when it is pressed.
        connect(chip, &QAbstractButton::clicked, this, [this, i] {
            rstApplyChip(_entries, i, remaining());
            _refreshEntries();
        });
        // Inserting at i puts the chip before the stretch and in the order of the list.
        _chipRow->insertWidget(int(i), chip);
    }
    _chips->setVisible(!chips.empty());
}

// Writes the entries into whatever tiles the layout has, then renews the chips and the pay button.
// It runs after each key, so it makes no tiles of its own.
void RstCheckoutPage::_refreshEntries() {
    const AppPalette &palette = AppColors::paletteOf(this);
    const QString active = QString::fromStdString(_entries.active);
    for (const auto &[field, t] : _tiles) t->setActive(field == active);
    if (RstEntryTile *t = tile(QStringLiteral("amount"))) t->setValue(_money(rstEntryNumber(_entries.amount)));
    if (RstEntryTile *t = tile(QStringLiteral("received"))) t->setValue(_money(rstEntryNumber(_entries.received)));
    if (RstEntryTile *t = tile(QStringLiteral("tip"))) t->setValue(_money(rstEntryNumber(_entries.tip)));
    if (RstEntryTile *t = tile(QStringLiteral("change"))) {
        // What is left of the cash after amount and tip: 50 received for 40 and a tip of 5 leaves
        // 5, shown in green. With 42 received it is -3, and the change tile turns red.
        const double difference = rstEntryNumber(_entries.received) - rstEntryNumber(_entries.amount) - rstEntryNumber(_entries.tip);
        // Nothing typed yet is not a shortfall, so an empty received entry does not show red.
        const bool short_ = !_entries.received.empty() && difference < -kRstMoneyTolerance;
        t->setValue(_money(rstChangeShown(_entries)), short_ ? palette.error : palette.success);
    }
    if (RstEntryTile *t = tile(QStringLiteral("discount"))) {
        // The dash tells an empty discount from one of 0.
        QString value = QStringLiteral("—");
        if (!_entries.discount.empty())
            value = _entries.discountPercent ? QString::fromStdString(_entries.discount) + QLatin1Char('%')
                                             : _money(rstEntryNumber(_entries.discount));
        t->setValue(value);
    }
    if (_discountApply) _discountApply->setEnabled(_discountDirty() && !_busy);
    _fillChips();
    if (_pay) {
        const double amount = rstEntryNumber(_entries.amount);
        const bool closes = amount > 0 && amount + kRstMoneyTolerance >= remaining();
        // The build is queued and not called here, because this runs inside the press of a key
        // that the build would remove, and inside _build() itself.
        if (closes != _payCloses) {
            // The icon follows the label's meaning: the button is made again.
            QMetaObject::invokeMethod(this, [this] { _build(); }, Qt::QueuedConnection);
        }
        _pay->setText(_payLabel());
        _pay->setEnabled(!_busy && amount > 0);
    }
}

// Decides whether the shape includes the payments card. It has to count the same payments as
// _paymentRows(), that is the confirmed ones.
bool RstCheckoutPage::_hasPayments() const {
    if (!_detail) return false;
    for (const RstBillPayment &p : _detail->payments)
        if (p.confirmed()) return true;
    return false;
}

// Makes the rows of the confirmed payments and reuses those made for the previous read, so a long
// list does not have its texts put together again each time.
std::vector<RstCheckoutPaymentRow> RstCheckoutPage::_paymentRows() {
    std::vector<RstCheckoutPaymentRow> rows;
    if (!_detail) return rows;
    const std::vector<RstBillPayment> &payments = _detail->payments;
    const QString currency = _currency();
    // The row titles contain the currency, so none of them can be kept when it changes.
    if (currency != _rowsCurrency) _rowsMade.clear();
    // A payment whose row reads as before (the same fields, in the same currency) keeps the row
    // made before. The bill lists its payments in the same order at each read, so that one is the
    // next in line but for a payment added or voided; the others are found by their uuid.
    const auto madeOf = [](const MadeRow &row, const RstBillPayment &p) {
        return p.uuid == row.uuid && p.method == row.method && p.amount == row.amount && p.tip == row.tip &&
               p.reference == row.reference;
    };
    std::vector<MadeRow> made;
    made.reserve(_rowsMade.size() + 1);
    // Marks rows already reused. Their contents have been moved out, so a second payment with the
    // same uuid must not get them.
    std::vector<bool> taken(_rowsMade.size(), false);
    std::size_t next = 0;
    std::unordered_map<QString, std::size_t> byUuid;
    bool indexed = false;
    const auto before = [&](const RstBillPayment &p) -> MadeRow * {
        while (next < _rowsMade.size() && taken[next]) ++next;
        std::size_t at = next;
        if (at >= _rowsMade.size() || !madeOf(_rowsMade[at], p)) {
            // The index is built at the first mismatch and at most once per call; a list that only
            // grew at the end needs one lookup per new payment and no more.
            if (!indexed) {
                for (std::size_t i = 0; i < _rowsMade.size(); ++i) byUuid.emplace(_rowsMade[i].uuid, i);
                indexed = true;
            }
            const auto found = byUuid.find(p.uuid);
            if (found == byUuid.end() || taken[found->second] || !madeOf(_rowsMade[found->second], p)) return nullptr;
            at = found->second;
        }
        taken[at] = true;
        // The search goes on behind the row just found. If B is gone from A, B, C, then A matches
        // at 0, C fails at 1 and is found by uuid at 2, and the next position is 3.
        next = at + 1;
        return &_rowsMade[at];
    };
    for (const RstBillPayment &p : payments) {
        // A voided payment stays in the bill's detail but gets no row here.
        if (!p.confirmed()) continue;
        if (MadeRow *kept = before(p)) {
            // The row is copied before the record is moved; the other order would copy an emptied
            // one.
            rows.push_back(kept->row);
            made.push_back(std::move(*kept));
            continue;
        }
        MadeRow fresh = _madeRow(p);
        rows.push_back(fresh.row);
        made.push_back(std::move(fresh));
    }
    _rowsMade = std::move(made);
    _rowsCurrency = currency;
    return rows;
}

// Keeps the payment's fields beside the finished row, because _paymentRows() compares those fields
// and not the texts made from them.
RstCheckoutPage::MadeRow RstCheckoutPage::_madeRow(const RstBillPayment &p) const {
    MadeRow fresh;
    fresh.uuid = p.uuid;
    fresh.method = p.method;
    fresh.amount = p.amount;
    fresh.tip = p.tip;
    fresh.reference = p.reference;
    RstCheckoutPaymentRow &row = fresh.row;
    row.uuid = fresh.uuid;
    row.title = _t.method(fresh.method) + QStringLiteral(" · ") + _money(fresh.amount);
    // The tip follows in brackets and without the currency, which the amount before it already
    // shows.
    if (fresh.tip > 0)
        row.title += QStringLiteral("  (+") + _t[QStringLiteral("tip")] + QLatin1Char(' ') +
                     QString::fromStdString(rstMoney(fresh.tip)) + QLatin1Char(')');
    row.reference = fresh.reference;
    return fresh;
}

// Takes a recorded payment into the standing detail without another read. False means nothing was
// changed here, and pay() then reloads the bill.
bool RstCheckoutPage::_applyPayment(const RstRecordedPayment &recorded, double amount, double tip) {
    // The first payment changes what the screen shows (its list of payments appears, the
    // discount goes): that one is read, as is the screen it makes.
    if (closed() || !_detail || !_detail->bill || !_payments) return false;
    // An answer that lacks the bill or the payment's uuid cannot stand in for a read.
    if (recorded.bill.uuid.isEmpty() || recorded.paymentUuid.isEmpty()) return false;
    _detail->bill = recorded.bill;
    // The payment as the bill's detail lists it; its time is the hub's, and comes with the next
    // read.
    RstBillPayment paid;
    paid.uuid = recorded.paymentUuid;
    paid.method = rstPaymentMethodText(_payMethod);
    paid.amount = amount;
    paid.tip = tip;
    paid.status = RstPaymentStatus::confirmed;
    _detail->payments.push_back(std::move(paid));
    // The new bill has less left to pay, so the amount for the next payment is worked out before
    // anything is shown.
    _syncAmount();
    if (_built && *_built == _shapeNow() && _payments && _currency() == _rowsCurrency) {
        _rowsMade.push_back(_madeRow(_detail->payments.back()));
        // The pointer into _rowsMade is good for this call only: with an appended row _update()
        // does not run _paymentRows(), which would replace that list.
        _update(&_rowsMade.back().row);
    } else {
        _build();
    }
    showChanged(true);
    return true;
}

// Answers null when no payment is confirmed; the layouts then leave the card out, and _payments
// stays null until the first one.
QWidget *RstCheckoutPage::_paymentsCard() {
    std::vector<RstCheckoutPaymentRow> rows = _paymentRows();
    if (rows.empty()) return nullptr;
    RstCheckoutPaymentTexts texts;
    texts.heading = _t[QStringLiteral("payments")];
    texts.print = _t[QStringLiteral("print_payment_receipt")];
    // Without the right to void, the text stays unset. The shape holds this right as mayVoid, so a
    // change of staff member rebuilds the list.
    if (_can("void_payment")) texts.voiding = _t[QStringLiteral("void")];
    // Made under the screen, so that its rows take the screen's theme; the list takes it over.
    _payments = new RstCheckoutPayments(
        std::move(texts), [this](const QString &uuid) { _run(printReceipt(uuid)); },
        [this](const QString &uuid) { _run(voidPayment(uuid)); }, this);
    _payments->setBusy(_busy);
    _payments->setRows(rows);
    return _payments;
}

// Collects whatever decides which widgets exist, how they are coloured and which are ticked or
// enabled, but not the figures. Anything new that _build() makes depend on the state needs a field
// here, or _apply() would keep widgets that no longer fit.
RstCheckoutPage::Shape RstCheckoutPage::_shapeNow() const {
    Shape shape;
    shape.loaded = _detail.has_value();
    if (!shape.loaded) return shape;
    shape.paid = fullyPaid();
    shape.wide = width() >= kWideFrom;
    // Buttons are made with or without their action depending on _busy, so it is part of the
    // shape.
    shape.busy = _busy;
    // Only the address is kept: a switch to another palette shows as a different pointer.
    shape.palette = &AppColors::paletteOf(this);
    shape.currency = _currency();
    shape.method = _payMethod;
    shape.split = _splitMode;
    // Three states: untouched when no button is shown, 1 when the charge can be removed and 2 when
    // it can be restored.
    if (_noPayments() && _can("remove_service_charge") && bill().serviceChargeKind() != RstAdjustmentKind::none)
        shape.charge = bill().serviceChargeRemoved ? 2 : 1;
    shape.lines = {bill().discountTotal > kRstMoneyTolerance,
                   bill().serviceChargeAmount > kRstMoneyTolerance,
                   bill().taxAmount > kRstMoneyTolerance, remaining() > kRstMoneyTolerance};
    shape.party = bill().partyId;
    shape.credit = _canCloseOnCredit();
    shape.discountRow = _canDiscount();
    shape.percent = _entries.discountPercent;
    shape.seats = rstSeatsOf(_items);
    shape.seat = _pickedSeat;
    if (_splitMode == RstSplitMode::items || _splitMode == RstSplitMode::seat) {
        const std::string language = currentLanguageCode().toStdString();
        for (const RstSplitItem &item : _items) {
            if (_splitMode == RstSplitMode::seat && item.seat != _pickedSeat) continue;
            const bool due = item.due > kRstMoneyTolerance;
            const bool ticked = _splitMode == RstSplitMode::seat || _pickedItems.count(item.uuid) != 0;
            // One text per listed item holds its uuid, its title, d or p for due or paid, and t or
            // u for ticked or not, so an unpaid ticked item ends in "|dt". The sum due is left
            // out, since _update() can write it.
            shape.listed.push_back(QString::fromStdString(item.uuid) + QLatin1Char('|') + splitItemTitle(item, language) +
                                   QLatin1Char('|') + QLatin1Char(due ? 'd' : 'p') + QLatin1Char(ticked ? 't' : 'u'));
        }
    }
    shape.payments = _hasPayments();
    shape.mayVoid = _can("void_payment");
    return shape;
}

// Writes new figures into the widgets of the last build. It relies on the shape being unchanged;
// it neither adds lines nor changes their colours.
void RstCheckoutPage::_update(const RstCheckoutPaymentRow *appended) {
    // The parts are those of the bill before: only their figures change.
    const auto put = [this](const QString &key, double value) {
        auto it = _amounts.find(key);
        // Lines the bill does not have, such as a discount of 0, were not registered and are
        // passed over.
        if (it != _amounts.end()) it->second->setText(_money(value));
    };
    put(QStringLiteral("subtotal"), bill().subtotal);
    put(QStringLiteral("discount"), -bill().discountTotal);
    put(QStringLiteral("service_charge"), bill().serviceChargeAmount);
    put(QStringLiteral("tax"), bill().taxAmount);
    put(QStringLiteral("total"), bill().grandTotal);
    put(QStringLiteral("paid"), bill().paidTotal);
    put(QStringLiteral("remaining"), remaining());
    if (_customerName) _customerName->setText(_customerText());
    if (_credit) _credit->setText(_t[QStringLiteral("close_on_credit")] + QStringLiteral(" · ") + _money(remaining()));
    for (const RstSplitItem &item : _items) {
        auto it = _dues.find(item.uuid);
        if (it != _dues.end()) it->second->setText(_money(item.due));
    }
    // One new payment is added at the end of the list. Without it, the rows are worked out again
    // and set as a whole.
    if (_payments && appended) _payments->addRow(*appended);
    else if (_payments) _payments->setRows(_paymentRows());
    // Setting a text moves the cursor to its end, so the field is touched only when it differs, as
    // after a payment that cleared the reference.
    if (_reference && _reference->text() != _referenceText) _reference->setText(_referenceText);
    // Comes last because the tiles, the chips and the pay button depend on the new remainder and
    // on the amount set before this call.
    _refreshEntries();
}

}  // namespace kelu

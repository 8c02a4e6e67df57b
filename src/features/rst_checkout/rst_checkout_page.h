// RstCheckoutPage: the payment of one restaurant bill (a table session's or a counter order's)
// and its close into a sale. It reads the bill's detail through the gateway at once, starts the
// checkout of an unposted bill (START_CHECKOUT), and reads again 80 ms after the last of a burst
// of change notices (not while a payment or close runs). The cashier picks how the next payment is
// split (whole bill, items, seat, typed amount), types into the active entry (received, amount,
// tip, discount) on the keypad or the keyboard, records cash and card payments, voids them, sets
// the bill's discount, service charge and customer while allowed, and closes the bill (after the
// last payment, with PAY & CLOSE, or on the customer's account), ending with the done dialog.
//
// The payment's idempotency key is renewed only after a payment was recorded; the close's key is
// one for the screen's life, so a retry after a lost answer never records or posts twice.
// The screen is a bare Page: until the bill shows, the bar with its back arrow over "loading", over
// what failed with a retry that reads again, or over a bill the hub does not know. A read after
// the bill showed (after a payment, on a change notice) that fails leaves what is shown.
//
// When the page leaves after a close it carries the result in its "rstResult" property: true when
// the bill was posted, false when the table went back to ordering.
#pragma once

#include "features/rst_checkout/rst_checkout_deps.h"
#include "features/rst_checkout/rst_checkout_payments.h"

#include "core/l10n/rst_strings.h"
#include "restaurant/domain/rst_checkout_entries.h"
#include "restaurant/domain/rst_split_bill.h"
#include "presentation/kit/page.h"
#include "restaurant/rst_call_results.h"

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <set>
#include <vector>

class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;

namespace kelu {

class RstAppBar;
class RstBigButton;
class RstCheckoutPayments;
class RstEntryTile;
class RstLoadFailure;
class RstNumpad;

enum class RstSplitMode { whole, items, seat, amount };

class RstCheckoutPage : public Page {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    static constexpr int kDebounceMs = 80;
    static constexpr int kWideFrom = 840;

    RstCheckoutPage(RstCheckoutDeps deps, RstCheckoutTarget target, QWidget *parent = nullptr);
    ~RstCheckoutPage() override;

    // The state, as the screen holds it.
    const std::optional<RstSessionDetail> &detail() const { return _detail; }
    // The bill of the detail shown (an empty one before it shows).
    const RstBillSummary &bill() const;
    double remaining() const;
    bool fullyPaid() const;
    const RstCheckoutEntries &entries() const { return _entries; }
    RstSplitMode splitMode() const { return _splitMode; }
    RstPaymentMethod payMethod() const { return _payMethod; }
    bool busy() const { return _busy; }
    bool wide() const { return _wide; }
    int reloadsStarted() const { return _started; }
    // Reads of the bill that have come to their end (answered, failed or found the screen gone).
    int reloadsFinished() const { return _finished; }
    QString paymentKey();
    QString closeKey();
    // Whether the screen has left its stack.
    bool closed() const;

    // The parts a person touches; null when not shown.
    RstAppBar *appBar() const { return _bar; }
    RstEntryTile *tile(const QString &field) const;
    RstBigButton *payButton() const { return _pay; }
    RstBigButton *closeButton() const { return _closeAll; }
    RstNumpad *numpad() const { return _numpad; }
    QLineEdit *referenceField() const { return _reference; }
    QWidget *part(const QString &objectName) const;

    // The operations, as the screen's buttons and keys run them.
    void select(const QString &field);
    void tapKey(const QString &key);
    void backspace();
    void clear();
    void chooseMethod(RstPaymentMethod method);
    void chooseSplit(RstSplitMode mode);
    void chooseSeat(std::int64_t seat);
    void pickItem(const QString &uuid, bool picked);
    QCoro::Task<void> reload();
    QCoro::Task<void> pay();
    QCoro::Task<bool> applyDiscount();
    QCoro::Task<void> discountEntered();
    QCoro::Task<void> toggleServiceCharge();
    QCoro::Task<void> pickCustomer();
    QCoro::Task<void> closeBill(double change = 0, bool onCredit = false);
    QCoro::Task<void> closeOnCredit();
    QCoro::Task<void> printReceipt(std::optional<QString> paymentUuid = {}, bool silent = false);
    QCoro::Task<void> voidPayment(QString paymentUuid);
    QCoro::Task<void> backToOrdering();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The back guard of a table session: Escape goes back to ordering instead of leaving.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What decides which parts the screen shows: while it stays the same, a reload writes the new
    // figures into the parts shown instead of making them again.
    struct Shape {
        bool loaded = false;
        bool paid = false;
        bool wide = false;
        bool busy = false;
        const void *palette = nullptr;
        QString currency;
        RstPaymentMethod method = RstPaymentMethod::cash;
        RstSplitMode split = RstSplitMode::whole;
        int charge = 0; // 0: no service-charge action; 1: the charge is on; 2: removed
        std::vector<bool> lines; // the summary's discount, service charge and tax lines; remaining above 0
        std::optional<std::int64_t> party;
        bool credit = false;
        bool discountRow = false;
        bool percent = true;
        std::vector<std::int64_t> seats;
        std::optional<std::int64_t> seat;
        std::vector<QString> listed; // each listed item: uuid, title, due or paid, ticked
        bool payments = false;
        bool mayVoid = false;
        bool operator==(const Shape &) const = default;
    };

    Shape _shapeNow() const;
    // Writes the bill's figures into the parts shown; the payments' rows are those of the bill's
    // list, or those shown with `appended` added after them.
    void _update(const RstCheckoutPaymentRow *appended = nullptr);
    // The rows of the bill's confirmed payments; a payment read as before keeps the row made of it.
    std::vector<RstCheckoutPaymentRow> _paymentRows();
    // Puts the hub's answer to a payment in place: the bill as the payment left it, and the payment
    // at the end of the bill's list as the bill's detail lists it, so the list shown gains its row
    // without the bill being read again (the read the payment's change notices start brings the
    // rest). False for the bill's first payment, and when the answer does not hold them.
    bool _applyPayment(const RstRecordedPayment &recorded, double amount, double tip);
    bool _hasPayments() const;
    QCoro::Task<void> _start();
    QCoro::Task<void> _readBill();
    // Puts a bill read in place (nothing once the screen left its stack).
    void _apply(std::optional<Json> read);
    QCoro::Task<std::optional<Json>> _send(QString command, Json payload, std::optional<QString> key = {},
                                           std::optional<std::int64_t> version = {});
    void _scheduleReload();
    void _build();
    void _refreshEntries();
    void _syncAmount();
    void _loadDiscount();
    void _leave(std::optional<bool> result);
    void _run(QCoro::Task<void> task);
    void _back();

    QWidget *_summaryCard();
    QWidget *_customerRow();
    QWidget *_discountRow();
    QWidget *_splitSection();
    QWidget *_payPanel(bool withDiscount);
    QWidget *_paymentsCard();
    QWidget *_chipStrip();
    void _fillChips();
    QString _payLabel() const;

    bool _can(const char *key) const;
    bool _noPayments() const;
    bool _canDiscount() const;
    bool _discountDirty() const;
    bool _canCloseOnCredit() const;
    // The customer's words: the cash customer's, else the chosen one's name or number.
    QString _customerText() const;
    bool _autoPrint() const;
    QString _currency() const;
    QString _money(double value) const;
    std::vector<RstSplitItem> _chosen() const;
    QString _nextField() const;

    RstCheckoutDeps _deps;
    RstCheckoutTarget _target;
    const RstStrings &_t;
    std::optional<RstSessionDetail> _detail;
    std::vector<RstSplitItem> _items;
    RstSplitMode _splitMode = RstSplitMode::whole;
    RstPaymentMethod _payMethod = RstPaymentMethod::cash;
    std::set<std::string> _pickedItems;
    std::optional<std::int64_t> _pickedSeat;
    RstCheckoutEntries _entries;
    QString _referenceText;
    bool _discountLoaded = false;
    bool _busy = false;
    bool _wide = false;
    bool _hasBeenShown = false;
    int _started = 0;
    int _finished = 0;
    std::optional<QString> _paymentKey;
    std::optional<QString> _closeKey;

    QVBoxLayout *_column = nullptr;
    RstAppBar *_bar = nullptr;
    QWidget *_page = nullptr;
    std::map<QString, RstEntryTile *> _tiles;
    RstBigButton *_pay = nullptr;
    RstBigButton *_closeAll = nullptr;
    RstNumpad *_numpad = nullptr;
    QLineEdit *_reference = nullptr;
    QWidget *_discountApply = nullptr;
    QWidget *_chips = nullptr;
    QHBoxLayout *_chipRow = nullptr;
    std::optional<Shape> _built;
    std::map<QString, QLabel *> _amounts; // the summary's amounts by their text key
    QLabel *_customerName = nullptr;
    RstBigButton *_credit = nullptr;
    std::map<std::string, QLabel *> _dues; // the listed items' dues by item uuid
    RstCheckoutPayments *_payments = nullptr;
    // A payment's row with what it was made of, as the bill gave it.
    struct MadeRow {
        QString uuid;
        QString method;
        double amount = 0;
        double tip = 0;
        QString reference;
        RstCheckoutPaymentRow row;
    };
    MadeRow _madeRow(const RstBillPayment &payment) const;
    std::vector<MadeRow> _rowsMade; // in the bill's order
    QString _rowsCurrency;
    bool _payCloses = false;
    RstLoadFailure *_failure = nullptr;
    bool _startAsked = false;
    QTimer *_debounce = nullptr;
};

}  // namespace kelu

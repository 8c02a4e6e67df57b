// RstSessionPage: one table session (one or more joined tables) or one counter order without a
// session: its orders with every item's kitchen state and amount, the bill's totals as the hub
// figured them, and the next steps: add an order, print the preliminary bill, request the bill,
// checkout, hand over a ready counter order; per item mark ready, discount and cancel (with a
// reason once the kitchen has it); for the session transfer to a free table and cancel with a
// reason. It reads its detail at once and 80 ms after the last of a burst of change notices; a
// read that ends after the screen closed is dropped. The screen is a bare Page under its bar (whose
// back arrow closes it in every state): "loading" until the first read answers, a read that fails
// shows what failed with a retry that reads again, and a session or order the hub does not know
// says so.
#pragma once

#include "features/rst_floor/rst_floor_deps.h"
#include "restaurant/rst_call_results.h"

#include "core/l10n/rst_strings.h"
#include "presentation/kit/page.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <utility>
#include <vector>

class QAbstractButton;
class QLabel;
class QStackedWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace kelu {

class RstAppBar;
class RstBigButton;
class RstLoadFailure;

// The screen's title: "Table 4+7" for a session, "Takeaway #12" for an order without one.
QString rstSessionTitle(const RstSessionDetail &detail, const std::vector<std::pair<std::int64_t, QString>> &tables,
                        const RstStrings &strings);

class RstSessionPage : public Page {
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 80;

    RstSessionPage(RstFloorDeps deps, std::optional<QString> sessionUuid, std::optional<QString> orderUuid,
                     QWidget *parent = nullptr);
    ~RstSessionPage() override;

    const std::optional<RstSessionDetail> &detail() const { return _detail; }
    const std::vector<std::pair<std::int64_t, QString>> &tableNumbers() const { return _tables; }
    int seatCount() const { return _seats; }
    int reloadsStarted() const { return _started; }
    int reloadsApplied() const { return _applied; }
    QString title() const;
    // Whether the screen has left its stack.
    bool closed() const;

    RstAppBar *appBar() const { return _bar; }
    QToolButton *menuButton() const; // null without one
    // The action row's button of a key ("add_order", "request_bill", "checkout", "deliver",
    // "print"), or null.
    QWidget *action(const QString &key) const;
    // The row of an item, or null.
    QWidget *itemRow(const QString &itemUuid) const;
    QWidget *totalsCard() const { return _totals; }
    // The failed read's view, its text (what failed) and its retry.
    QWidget *failureView() const;
    QLabel *failureLabel() const;
    QAbstractButton *retryButton() const;

    // Reads the detail again; what shows stays until the answer.
    void reload();
    void scheduleReload();
    // The flows, as the screen runs them.
    QCoro::Task<void> itemActions(RstOrderLine item);
    QCoro::Task<void> transfer();
    QCoro::Task<void> cancelSession();
    QCoro::Task<void> printPrelim();
    QCoro::Task<void> requestBill();
    QCoro::Task<void> deliver();

private:
    // One read; `first` shows "loading" until its answer.
    void _read(bool first);
    void _build();
    QWidget *_orderCard(const RstSessionOrder &order);
    QWidget *_itemRowOf(const RstOrderLine &item);
    QWidget *_totalsCard();
    QWidget *_actionRow();
    void _openMenu();
    void _openComposer();
    void _openCheckout();
    bool _can(const char *key) const;
    QString _currency() const;
    bool _billOpen() const;
    bool _posted() const;

    RstFloorDeps _deps;
    std::optional<QString> _sessionUuid;
    std::optional<QString> _orderUuid;
    const RstStrings &_t;
    std::optional<RstSessionDetail> _detail;
    std::vector<std::pair<std::int64_t, QString>> _tables;
    int _seats = 0;
    int _started = 0;
    int _applied = 0;

    QVBoxLayout *_column = nullptr;
    RstAppBar *_bar = nullptr;
    QToolButton *_menu = nullptr;
    QWidget *_body = nullptr;
    QWidget *_totals = nullptr;
    QWidget *_actions = nullptr;
    RstLoadFailure *_failure = nullptr;
    QTimer *_debounce = nullptr;
};

}  // namespace kelu

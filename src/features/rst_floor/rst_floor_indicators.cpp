/*
 * Keeps the status actions of the floor's top bar in step with their sources. The shared base
 * holds at most one bar action, and a subclass's _rebuild makes a new one from the current value
 * and passes it to show(), which replaces the old. The sync and printer indicators follow database
 * query watches, the devices indicator follows an observable count, and the incoming badge asks
 * the gateway again when certain events arrive. Constructors subscribe first and then rebuild or
 * load once, so the first state does not wait for a change. Slow work started by a tap runs
 * through a TaskLauncher.
 */
#include "features/rst_floor/rst_floor_indicators.h"

#include "features/rst_floor/rst_floor_deps.h"
#include "rst_kit/rst_print_failures_sheet.h"
#include "rst_kit/rst_sync_sheet.h"

#include "data/db/query_watch.h"
#include "presentation/kit/task_launcher.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/rst_call_results.h"
#include "restaurant/lan/lan_hub_runtime.h"
#include "restaurant/rst_typed_gateway.h"
#include "restaurant/sync/rst_outbox_sender.h"

#include <QHBoxLayout>

namespace kelu {

// Starts hidden, and show() makes the widget visible once there is an action to hold.
RstIndicator::RstIndicator(QWidget *parent) : QWidget(parent), _layout(new QHBoxLayout(this)) {
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
    setVisible(false);
}

// Takes over the given action: adding it to the layout makes it a child of this widget. It hides
// QWidget::show() for subclasses, so a plain call here does not mean "make visible".
void RstIndicator::show(std::optional<RstBarAction *> action) {
    if (_action) {
        // The old action is hidden at once so that it is not seen beside its successor. It is
        // deleted later because a rebuild may come while its own tap handler is still running.
        _action->hide();
        _action->deleteLater();
        _action = nullptr;
    }
    // An empty optional and a null pointer both mean that nothing is shown.
    if (action && *action) {
        _action = *action;
        _layout->addWidget(_action);
    }
    setVisible(_action != nullptr);
}

// Errors win over waiting rows. With 2 errors and 5 pending the label and badge show 2,
// highlighted; with 0 and 5 they show 5, not highlighted; with 0 and 0 there is no badge.
RstSyncLook rstSyncLook(std::int64_t errors, std::int64_t pending, const RstStrings &strings) {
    if (errors > 0)
        return RstSyncLook{RstIcon::cloudOff, strings[QStringLiteral("q_sync_title")] + QStringLiteral(" · ") + QString::number(errors),
                           static_cast<int>(errors), true};
    if (pending != 0)
        return RstSyncLook{RstIcon::cloudSync,
                           QString::number(pending) + QLatin1Char(' ') + strings[QStringLiteral("sync_pending")],
                           static_cast<int>(pending), false};
    return RstSyncLook{RstIcon::cloudDone, strings[QStringLiteral("synced")], std::nullopt, false};
}

RstSyncIndicator::RstSyncIndicator(const RstFloorDeps &deps, const RstStrings &strings, QWidget *parent)
    : RstIndicator(parent), _deps(deps), _strings(strings), _tasks(new TaskLauncher(this, QStringLiteral("outbox push"))) {
    setObjectName(QStringLiteral("rstSyncIndicator"));
    // Without an outbox both watches stay null and _rebuild counts them as 0. The deps and strings
    // are kept by reference and must outlive the widget.
    if (_deps.outbox) {
        _errors = _deps.outbox->watchErrorCount();
        _pending = _deps.outbox->watchPendingCount();
        connect(_errors.get(), &QueryWatchBase::updated, this, &RstSyncIndicator::_rebuild);
        connect(_pending.get(), &QueryWatchBase::updated, this, &RstSyncIndicator::_rebuild);
    }
    _rebuild();
}

// Defined here, where QueryWatch is a complete type, because destroying the unique_ptr members
// needs its full definition.
RstSyncIndicator::~RstSyncIndicator() = default;

void RstSyncIndicator::_rebuild() {
    const std::int64_t errors = _errors && _errors->value() ? *_errors->value() : 0;
    const std::int64_t pending = _pending && _pending->value() ? *_pending->value() : 0;
    const RstSyncLook look = rstSyncLook(errors, pending, _strings);
    show(new RstBarAction(look.icon, look.label, [this] { _tap(); }, look.badge, look.highlighted));
}

namespace {

// The back-off reset is awaited before the flush, so the flush starts with the waiting times
// already cleared.
QCoro::Task<void> pushOutboxNow(RstOutboxSender *outbox) {
    co_await outbox->resetBackoff();
    co_await outbox->flush();
}

}  // namespace

// The push and the sheet are separate tasks, so the sheet does not wait for the push to finish.
void RstSyncIndicator::_tap() {
    if (!_deps.outbox || !_deps.db) return;
    _tasks->start(pushOutboxNow(_deps.outbox), [] {}, [](std::exception_ptr) {});
    _tasks->start(showRstSyncSheet(window(), *_deps.outbox, *_deps.db), [] {}, [](std::exception_ptr) {});
}

RstPrinterAlert::RstPrinterAlert(const RstFloorDeps &deps, const RstStrings &strings, QWidget *parent)
    : RstIndicator(parent), _deps(deps), _strings(strings), _tasks(new TaskLauncher(this, QStringLiteral("print failures"))) {
    setObjectName(QStringLiteral("rstPrinterAlert"));
    if (_deps.printQueue) {
        _failed = _deps.printQueue->watchFailed();
        connect(_failed.get(), &QueryWatchBase::updated, this, &RstPrinterAlert::_rebuild);
    }
    _rebuild();
}

RstPrinterAlert::~RstPrinterAlert() = default;

void RstPrinterAlert::_rebuild() {
    // A missing watch or one without a value counts as no failures, which hides the alert.
    const int failed = _failed && _failed->value() ? static_cast<int>(_failed->value()->size()) : 0;
    if (failed == 0) {
        show(std::nullopt);
        return;
    }
    const QString label = _strings[QStringLiteral("printer_failed")] + QStringLiteral(" (") + QString::number(failed) + QLatin1Char(')');
    show(new RstBarAction(
        RstIcon::printDisabled, label,
        [this] {
            // The dependencies are looked up at tap time through the kept reference, not copied
            // when the action is made.
            if (!_deps.printQueue || !_deps.config) return;
            _tasks->start(showRstPrintFailuresSheet(window(), *_deps.printQueue, *_deps.config, _deps.tickets), [] {},
                          [](std::exception_ptr) {});
        },
        failed, true));
}

RstConnectedDevices::RstConnectedDevices(LanHubRuntime &runtime, QString label, std::function<void()> onTap,
                                         QWidget *parent)
    : RstIndicator(parent), _runtime(runtime), _label(std::move(label)), _onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("rstConnectedDevices"));
    connect(&_runtime.connectedDevices, &ObservableSignals::changed, this, &RstConnectedDevices::_rebuild);
    _rebuild();
}

// Unlike the printer alert, this action stays in place at 0, and the count is passed on as the
// badge even then.
void RstConnectedDevices::_rebuild() {
    const int count = _runtime.connectedDevices.value();
    show(new RstBarAction(RstIcon::devices, _label + QStringLiteral(" · ") + QString::number(count),
                          [this] {
                              if (_onTap) _onTap();
                          },
                          count, false));
}

RstIncomingBadge::RstIncomingBadge(ApprovingGateway &gateway, QString label, std::function<QCoro::Task<void>()> open,
                                   QWidget *parent)
    : RstIndicator(parent), _gateway(gateway), _label(std::move(label)), _open(std::move(open)),
      _tasks(new TaskLauncher(this, QStringLiteral("incoming count"))) {
    setObjectName(QStringLiteral("rstIncomingBadge"));
    // Only guest events and a new hub connection cause a read, so other changes cost no request.
    connect(&_gateway, &RstGateway::changes, this, [this](const RstChange &change) {
        const RstEventType type = rstEventTypeOf(change.type);
        if (rstEventFromGuests(type) || type == RstEventType::hubConnected) load();
    });
    load();
}

namespace {

// The typed wrapper lives in this coroutine's frame and so lasts until the reply has come.
// Returning its task directly would destroy the wrapper while the request may still be running.
QCoro::Task<RstReply<int>> readQrCount(ApprovingGateway *gateway) {
    RstTypedGateway typed(*gateway);
    co_return co_await typed.pendingQrCount();
}

}  // namespace

void RstIncomingBadge::load() {
    // Counts reads started, whether or not they succeed.
    ++_loads;
    _tasks->start(readQrCount(&_gateway), [this](const RstReply<int> &reply) {
        // A failed reply keeps the last known count and its action on screen.
        if (!reply.ok()) return;
        _count = reply.value();
        _rebuild();
    });
}

void RstIncomingBadge::_rebuild() {
    if (_count == 0) {
        show(std::nullopt);
        return;
    }
    show(new RstBarAction(
        RstIcon::qrCode, _label,
        [this] {
            if (!_open) return;
            // The count is read again once the opened screen completes, so entries handled there
            // drop out of the badge.
            _tasks->start(_open(), [this] { load(); });
        },
        _count, true));
}

}  // namespace kelu

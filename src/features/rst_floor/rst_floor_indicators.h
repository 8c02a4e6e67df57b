// The status actions of the floor's top bar, each a RstBarAction that follows its source:
//   RstSyncIndicator: the cloud outbox: rows in error (cloud off, "Sync documents · n", badge,
//     highlighted), else rows waiting (upload mark, "n waiting to sync", badge), else "Synced";
//     a tap clears the waiting times, pushes at once and opens the sync sheet.
//   RstPrinterAlert: the failed kitchen prints (nothing while none failed); a tap opens the
//     print-failure sheet.
//   RstConnectedDevices: the hub's linked devices ("Restaurant devices · n", badge from 1).
//   RstIncomingBadge: the QR orders and waiter calls waiting (nothing at 0), read again on every
//     QR, waiter-call and reconnection notice and when its screen closes.
#pragma once

#include "rst_kit/rst_bar_action.h"

#include "restaurant/print/rst_print_queue.h"

#include "core/l10n/rst_strings.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;

namespace kelu {

class ApprovingGateway;
class LanHubRuntime;
class TaskLauncher;
struct RstFloorDeps;
template <typename R>
class QueryWatch;

// Holds one bar action and makes it anew when what it shows changes.
class RstIndicator : public QWidget {
    Q_OBJECT
public:
    explicit RstIndicator(QWidget *parent = nullptr);
    RstBarAction *action() const { return _action; } // null while it shows nothing

protected:
    void show(std::optional<RstBarAction *> action);

private:
    QHBoxLayout *_layout;
    RstBarAction *_action = nullptr;
};

// What the sync indicator shows for these counts.
struct RstSyncLook {
    RstIcon icon;
    QString label;
    std::optional<int> badge;
    bool highlighted = false;
};
RstSyncLook rstSyncLook(std::int64_t errors, std::int64_t pending, const RstStrings &strings);

class RstSyncIndicator : public RstIndicator {
    Q_OBJECT
public:
    RstSyncIndicator(const RstFloorDeps &deps, const RstStrings &strings, QWidget *parent = nullptr);
    ~RstSyncIndicator() override;

private:
    void _rebuild();
    void _tap();

    const RstFloorDeps &_deps;
    const RstStrings &_strings;
    std::unique_ptr<QueryWatch<std::int64_t>> _errors;
    std::unique_ptr<QueryWatch<std::int64_t>> _pending;
    TaskLauncher *_tasks;
};

class RstPrinterAlert : public RstIndicator {
    Q_OBJECT
public:
    RstPrinterAlert(const RstFloorDeps &deps, const RstStrings &strings, QWidget *parent = nullptr);
    ~RstPrinterAlert() override;

private:
    void _rebuild();

    const RstFloorDeps &_deps;
    const RstStrings &_strings;
    std::unique_ptr<QueryWatch<std::vector<RstPrintJob>>> _failed;
    TaskLauncher *_tasks;
};

class RstConnectedDevices : public RstIndicator {
    Q_OBJECT
public:
    RstConnectedDevices(LanHubRuntime &runtime, QString label, std::function<void()> onTap, QWidget *parent = nullptr);

private:
    void _rebuild();

    LanHubRuntime &_runtime;
    QString _label;
    std::function<void()> _onTap;
};

class RstIncomingBadge : public RstIndicator {
    Q_OBJECT
public:
    // `open` shows the QR inbox and completes when it closed.
    RstIncomingBadge(ApprovingGateway &gateway, QString label, std::function<QCoro::Task<void>()> open,
                     QWidget *parent = nullptr);
    int count() const { return _count; }
    // How many reads of the count were started.
    int loads() const { return _loads; }
    void load();

private:
    void _rebuild();

    ApprovingGateway &_gateway;
    QString _label;
    std::function<QCoro::Task<void>()> _open;
    TaskLauncher *_tasks;
    int _count = 0;
    int _loads = 0;
};

}  // namespace kelu

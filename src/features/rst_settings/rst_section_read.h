// RstSectionRead: a settings tab's own read of what the setup does not hold (the tables' QR
// links, the paired devices), in the place of the list it fills: the running bar until the first
// answer, a failed read's words under what could not be read with a retry that reads again, else
// the list. A read while the list shows keeps it until the answer; only the newest read's answer
// is put in place. The tab starts reads on its one launcher (start) or awaits one after a change
// (read); the answer goes to the tab whether it is good or not, so what else it shows from the
// read (the hub's badge) follows it.
#pragma once

#include "features/rst_settings/rst_settings_api.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

namespace kelu {

class RstLoadFailure;
class TaskLauncher;

class RstSectionRead : public QWidget {
    Q_OBJECT
public:
    enum class State { loading, failed, shown };
    using Read = std::function<QCoro::Task<RstApiResult>()>;
    using Show = std::function<void(const RstApiResult &)>;

    // `prefix` names the failure's parts ("<prefix>Failure", "<prefix>Retry").
    RstSectionRead(TaskLauncher *tasks, QWidget *list, const QString &failedTitle, const QString &retry,
                   const QString &prefix, Read read, Show show, QWidget *parent = nullptr);

    State state() const { return _state; }
    // Whether a read has answered (well or not).
    bool answered() const { return _state != State::loading; }
    RstLoadFailure *failure() const { return _failure; }

    // Reads on the tab's launcher.
    void start();
    // Reads, and puts the answer in place.
    QCoro::Task<void> read();

private:
    void _setState(State state);

    TaskLauncher *_tasks = nullptr;
    QWidget *_list = nullptr;
    QWidget *_loading = nullptr;
    RstLoadFailure *_failure = nullptr;
    Read _read;
    Show _show;
    State _state = State::loading;
    quint64 _reads = 0;
};

}  // namespace kelu

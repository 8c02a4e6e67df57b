/*
 * Finds the guards below a widget and awaits their questions one by one, giving up at the first
 * refusal. A counter shared by all windows marks an open question, and thenLeave drops a request
 * made meanwhile.
 */
#include "presentation/shell/leave_guard.h"

#include "presentation/kit/task_launcher.h"

#include <vector>

namespace kelu {

namespace {

int openQuestions = 0;

}  // namespace

LeaveGuard::LeaveGuard(QWidget *page, Ask ask) : QObject(page), _ask(std::move(ask)) {
    setObjectName(QStringLiteral("leaveGuard"));
}

LeaveGuard *LeaveGuard::install(QWidget *page, Ask ask) { return new LeaveGuard(page, std::move(ask)); }

bool LeaveGuard::asking() { return openQuestions > 0; }

QCoro::Task<bool> LeaveGuard::mayLeave(QPointer<QWidget> scope) {
    if (!scope) co_return false;
    std::vector<QPointer<LeaveGuard>> guards;
    for (LeaveGuard *guard : scope->findChildren<LeaveGuard *>()) guards.emplace_back(guard);
    // The pages opened last hold the newest work: they are asked first.
    for (auto at = guards.rbegin(); at != guards.rend(); ++at) {
        // Held weakly, because an earlier question can run long enough for this page to be closed;
        // a guard that is gone is skipped.
        const QPointer<LeaveGuard> guard = *at;
        if (!guard || !guard->_ask) continue;
        ++openQuestions;
        const bool may = co_await guard->_ask();
        --openQuestions;
        if (!may || !scope) co_return false;
    }
    co_return true;
}

void LeaveGuard::thenLeave(QWidget *scope, std::function<void()> then) {
    if (!scope || asking()) return;
    // One launcher per scope is found again by its name, and as a child of the scope it goes with
    // it.
    auto *launcher = scope->findChild<TaskLauncher *>(QStringLiteral("leaveAsker"), Qt::FindDirectChildrenOnly);
    if (!launcher) {
        launcher = new TaskLauncher(scope, QStringLiteral("leave"));
        launcher->setObjectName(QStringLiteral("leaveAsker"));
    }
    launcher->start(mayLeave(scope), [then = std::move(then)](bool may) {
        if (may && then) then();
    });
}

}  // namespace kelu

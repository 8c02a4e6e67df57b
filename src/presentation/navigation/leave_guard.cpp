/*
 * Asks the pages under a widget, one after another, whether they may go, and runs a continuation
 * only if all agree. thenLeave starts the mayLeave coroutine on a launcher kept on the scope, and
 * mayLeave awaits askOne for each page or guard it collected. openQuestions is shared by all
 * scopes: while an answer is awaited, thenLeave drops new requests.
 */
#include "presentation/navigation/leave_guard.h"

#include "presentation/kit/page.h"
#include "presentation/kit/task_launcher.h"

#include <vector>

namespace kelu {

namespace {

int openQuestions = 0;

QCoro::Task<bool> yes() { co_return true; }

}  // namespace

LeaveGuard::LeaveGuard(QWidget *page, Ask ask) : QObject(page), _ask(std::move(ask)) {
    setObjectName(QStringLiteral("leaveGuard"));
}

LeaveGuard *LeaveGuard::install(QWidget *page, Ask ask) { return new LeaveGuard(page, std::move(ask)); }

QCoro::Task<bool> LeaveGuard::askOne(QObject *asker) {
    if (auto *page = qobject_cast<kelu::Page *>(asker)) return page->mayLeave();
    auto *guard = qobject_cast<LeaveGuard *>(asker);
    return guard && guard->_ask ? guard->_ask() : yes();
}

bool LeaveGuard::asking() { return openQuestions > 0; }

QCoro::Task<bool> LeaveGuard::mayLeave(QPointer<QWidget> scope) {
    if (!scope) co_return false;
    // The kit's pages and the guards of other screens, in the order they were made.
    std::vector<QPointer<QObject>> askers;
    // The scope goes in first, so the reversed loop asks it last.
    if (qobject_cast<kelu::Page *>(scope.data())) askers.emplace_back(scope.data());
    for (QObject *child : scope->findChildren<QObject *>()) {
        if (qobject_cast<kelu::Page *>(child) || qobject_cast<LeaveGuard *>(child)) askers.emplace_back(child);
    }
    // The pages opened last hold the newest work: they are asked first.
    for (auto at = askers.rbegin(); at != askers.rend(); ++at) {
        const QPointer<QObject> asker = *at;
        // An earlier question may have outlived this page or guard; a deleted one is skipped.
        if (!asker) continue;
        ++openQuestions;
        QCoro::Task<bool> asked = askOne(asker.data());
        const bool may = co_await std::move(asked);
        --openQuestions;
        // The scope is tested again because it can be deleted during the await.
        if (!may || !scope) co_return false;
    }
    co_return true;
}

void LeaveGuard::thenLeave(QWidget *scope, std::function<void()> then) {
    if (!scope || asking()) return;
    // Direct children only: a launcher found deeper would belong to a nested page and die with it.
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

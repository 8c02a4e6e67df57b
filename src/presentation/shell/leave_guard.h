// LeaveGuard: a page's say in whether it may go. A page that holds what a person typed and has
// not kept (a changed form, a till's cart, an unsaved count) installs a guard whose question
// answers whether its contents may be dropped. Every way a person leaves pages asks the guards
// of the pages that go first: the back control and Escape (the top page), a menu entry, Home and
// signing out (every page of the window, the last opened first). Closing a page after its work
// was kept (a form popping itself after a save) asks nothing.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QCoro/QCoroTask>

#include <functional>

namespace kelu {

class LeaveGuard : public QObject {
    Q_OBJECT
public:
    using Ask = std::function<QCoro::Task<bool>()>;

    // Guards the page with the question; the guard lives as long as the page.
    static LeaveGuard *install(QWidget *page, Ask ask);

    // Whether every page under `scope` (and the scope itself) may go: each guard asked in turn,
    // the last installed first, until one says no. True when none is left to ask.
    static QCoro::Task<bool> mayLeave(QPointer<QWidget> scope);
    // Runs `then` once the pages under `scope` may go; nothing when one of them says no or the
    // scope went meanwhile.
    static void thenLeave(QWidget *scope, std::function<void()> then);
    // Whether a question of a guard is open now (a second request waits for it instead of asking
    // again).
    static bool asking();

    QWidget *page() const { return qobject_cast<QWidget *>(parent()); }

private:
    LeaveGuard(QWidget *page, Ask ask);

    Ask _ask;
};

}  // namespace kelu

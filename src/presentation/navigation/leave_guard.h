// LeaveGuard: the asking before pages go. A page on the kit has its say in Page::mayLeave (a
// changed form, an unsaved count answer with their question); a screen not on the kit (the
// till, whose cart holds items) installs a guard with its question instead. Every way a person
// leaves pages asks the pages that go first: the back control and Escape (the top page), a menu
// entry, Home and signing out (every page of the window, the last opened first). Closing a page
// after its work was kept (a form closing with its result after a save) asks nothing.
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

    // Guards a screen that is not a kit page with the question; the guard lives as long as the
    // screen.
    static LeaveGuard *install(QWidget *page, Ask ask);

    // Whether every page under `scope` (and the scope itself) may go: each page and guard asked
    // in turn, the last made first, until one says no. True when none is left to ask.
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
    // The question of a kit page or of a guard.
    static QCoro::Task<bool> askOne(QObject *asker);

    Ask _ask;
};

}  // namespace kelu

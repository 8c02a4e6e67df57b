/*
 * Opens a route over a page and reports back when the page stack has shrunk to that page again.
 * pushForAnyResult does the watching by comparing stack depths; the callback form and the
 * coroutine form both build on it. closeWithAnyResult is the other end: it pops the top page with
 * the value that the watcher then reads from closedWith().
 */
#include "presentation/kit/page_return.h"

#include "presentation/navigation/page_stack.h"

#include <QCoro/QCoroSignal>

#include <memory>

namespace kelu {

namespace {

// Tells once what the page that was opened closed with.
class ResultWaiter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void returned(std::any result);
};

}  // namespace

bool pushForAnyResult(QWidget *from, const PagePush &push, const std::string &route,
                      std::function<void(const std::any &result)> returned) {
    if (!push) return false;
    PageStack *stack = PageStack::around(from);
    if (!stack) {
        push(route);
        return false;
    }
    // With 2 pages, a push gives 3 and the wait begins. A further page makes 4 and is ignored;
    // back at 2 the callback runs. If the count is still 2 after the push, nothing waits.
    const int depth = stack->count();
    push(route);
    if (stack->count() <= depth) return false;  // the route replaced the pages instead
    QPointer<QWidget> self = from;
    // Shared because the handler needs its own connection to disconnect itself, and connect
    // returns that only after the handler is built.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(stack, &PageStack::topChanged, from,
                                   [stack, depth, self, connection, returned = std::move(returned)] {
        if (stack->count() > depth) return;
        QObject::disconnect(*connection);
        // A page that was replaced meanwhile hears nothing.
        if (self && stack->pageOf(self) == stack->top() && returned) returned(stack->closedWith());
    });
    return true;
}

// Takes its arguments by value, as references could dangle once the coroutine is suspended.
QCoro::Task<std::any> anyResultOf(QPointer<QWidget> from, PagePush push, std::string route) {
    if (!from || !push) co_return std::any();
    auto *waiter = new ResultWaiter(from);
    QPointer<ResultWaiter> guard = waiter;
    const bool waits = pushForAnyResult(from, push, route, [guard](const std::any &result) {
        if (guard) emit guard->returned(result);
    });
    if (!waits) {
        if (guard) guard->deleteLater();
        co_return std::any();
    }
    const std::any result = co_await qCoro(waiter, &ResultWaiter::returned);
    if (guard) guard->deleteLater();
    co_return result;
}

void pushForResult(QWidget *from, const PagePush &push, const std::string &route,
                   std::function<void(bool closedWithResult)> returned) {
    (void)pushForAnyResult(from, push, route, [returned = std::move(returned)](const std::any &result) {
        // Tests for presence, not truth: a page closed with the result `false` still reports true
        // here.
        if (returned) returned(result.has_value());
    });
}

bool closeWithAnyResult(QWidget *page, std::any result) {
    PageStack *stack = PageStack::around(page);
    // Only the page on top closes: a page under it that ends its work stays.
    if (!stack || !stack->canPop() || stack->top() != stack->pageOf(page)) return false;
    return stack->popWith(std::move(result));
}

}  // namespace kelu

#include "page_return.moc"

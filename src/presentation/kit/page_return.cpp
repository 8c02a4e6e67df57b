#include "presentation/kit/page_return.h"

#include "presentation/shell/page_stack.h"

#include <QPointer>

#include <memory>

namespace kelu {

namespace {

const char *const kResult = "pageResult";

}  // namespace

void pushForResult(QWidget *from, const std::function<void(const std::string &)> &push, const std::string &route,
                   std::function<void(bool result)> returned) {
    if (!push) return;
    PageStack *stack = PageStack::around(from);
    if (!stack) {
        push(route);
        return;
    }
    const int depth = stack->count();
    stack->setProperty(kResult, false);
    push(route);
    if (stack->count() <= depth) return;  // the route replaced the pages instead
    QPointer<QWidget> self = from;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(stack, &PageStack::topChanged, from, [stack, depth, self, connection, returned] {
        if (stack->count() > depth) return;
        QObject::disconnect(*connection);
        const bool result = stack->property(kResult).toBool();
        stack->setProperty(kResult, false);
        // A page that was replaced meanwhile hears nothing.
        if (self && stack->pageOf(self) == stack->top() && returned) returned(result);
    });
}

bool closeWithResult(QWidget *page, bool result) {
    PageStack *stack = PageStack::around(page);
    if (!stack || !stack->canPop()) return false;
    stack->setProperty(kResult, result);
    return stack->pop();
}

}  // namespace kelu

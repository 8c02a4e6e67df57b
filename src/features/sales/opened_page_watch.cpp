/*
 * Reports when a page opened by route is gone: open stores a one-shot callback, the stack's
 * topChanged leads to _check, and closeAfterSave marks the watches beneath before popping.
 */
#include "features/sales/opened_page_watch.h"

#include "presentation/shell/page_stack.h"

#include <QWidget>

namespace kelu::features::sales {

OpenedPageWatch::OpenedPageWatch(QWidget *page) : QObject(page), _page(page) {}

void OpenedPageWatch::open(const std::function<void(const std::string &)> &push, const std::string &location,
                           std::function<void(bool saved)> closed) {
    if (!push) return;
    if (!_stack) {
        _stack = PageStack::around(_page);
        if (_stack) connect(_stack, &PageStack::topChanged, this, &OpenedPageWatch::_check);
    }
    // Set before the push, which may change the top page at once.
    _saved = false;
    _waiting = true;
    _closed = std::move(closed);
    push(location);
}

void OpenedPageWatch::_check() {
    if (!_waiting || !_stack || _stack->currentWidget() != _stack->pageOf(_page)) return;
    _waiting = false;
    // Moved out first, so the callback may call open again.
    if (auto closed = std::move(_closed)) closed(_saved);
}

void closeAfterSave(QWidget *widget) {
    PageStack *stack = PageStack::around(widget);
    if (!stack) return;
    QWidget *page = stack->pageOf(widget);
    const int index = stack->indexOf(page);
    if (index < 1) return;
    // Marked before the pop, since _check passes _saved on.
    for (OpenedPageWatch *watch : stack->widget(index - 1)->findChildren<OpenedPageWatch *>()) watch->noteSaved();
    stack->pop();
}

}  // namespace kelu::features::sales

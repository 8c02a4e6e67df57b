/*
 * Keeps pages in a QStackedWidget with the highest index on top. pop and popWith share one removal
 * path, and popAsking puts the leave question before it. topChanged is emitted after the new top
 * is in place.
 */
#include "presentation/navigation/page_stack.h"

#include "presentation/navigation/leave_guard.h"

#include <QPointer>

#include <utility>

namespace kelu {

PageStack::PageStack(QWidget *parent) : QStackedWidget(parent) {}

void PageStack::push(QWidget *page) {
    addWidget(page);
    setCurrentWidget(page);
    emit topChanged();
}

void PageStack::replaceAll(QWidget *page) {
    _closedWith.reset();
    addWidget(page);
    setCurrentWidget(page);
    // The new page is already last and current, so removing index 0 until one is left never
    // empties the stack.
    while (count() > 1) {
        QWidget *old = widget(0);
        removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    emit topChanged();
}

bool PageStack::canPop() const {
    return count() > 1 && !(currentWidget() && currentWidget()->property("refusesPop").toBool());
}

bool PageStack::pop() { return popWith({}); }

bool PageStack::popWith(std::any result) {
    if (!canPop()) return false;
    // pop() passes an empty value, which also clears the result of an earlier page.
    _closedWith = std::move(result);
    QWidget *old = widget(count() - 1);
    removeWidget(old);
    old->hide();
    old->deleteLater();
    setCurrentIndex(count() - 1);
    emit topChanged();
    return true;
}

void PageStack::popAsking() {
    if (!canPop()) return;
    QPointer<PageStack> self = this;
    QPointer<QWidget> page = top();
    LeaveGuard::thenLeave(page, [self, page] {
        // The answer may come much later; if another page is on top by then, popping would close
        // the wrong one.
        if (self && page && self->top() == page) self->pop();
    });
}

PageStack *PageStack::around(const QWidget *widget) {
    // The search starts at the parent, so a stack passed in does not find itself.
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *stack = qobject_cast<PageStack *>(w)) return stack;
    }
    return nullptr;
}

QWidget *PageStack::pageOf(const QWidget *widget) const {
    const QWidget *w = widget;
    while (w && w->parentWidget() && indexOf(const_cast<QWidget *>(w)) < 0) w = w->parentWidget();
    return w && indexOf(const_cast<QWidget *>(w)) >= 0 ? const_cast<QWidget *>(w) : nullptr;
}

}  // namespace kelu

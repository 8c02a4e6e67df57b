// PageStack: a navigator of pages, one above the other; only the top page is shown. Escape pops
// the top page of the nearest stack when it has more than one, and desktop commands reach only
// scopes on the top page. A page is owned by the stack; a popped page is deleted later, so work
// still running in it ends first. A top page whose property "refusesPop" is true cannot be popped
// (a wait the user must not leave). A person going back goes through popAsking, which asks the
// top page first whether it may go (LeaveGuard::mayLeave: a kit page's Page::mayLeave). A page
// closed after its work (popWith) leaves what it made for the page under it, which reads it as
// the stack is down to it again (closedWith; the kit's pushForResult does so); a page popped
// any other way leaves nothing.
#pragma once

#include <QStackedWidget>

#include <any>

namespace kelu {

class PageStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit PageStack(QWidget *parent = nullptr);

    // Shows the page above the others; the stack takes it.
    void push(QWidget *page);
    // Replaces every page with this one.
    void replaceAll(QWidget *page);
    bool canPop() const;
    // Removes the top page when another lies under it; returns whether it did. It leaves no result.
    bool pop();
    // As pop(), leaving `result` for the page under it: what the page made (a saved record, its id).
    bool popWith(std::any result);
    // What the page popped last closed with; none when it was left without one (by going back).
    const std::any &closedWith() const { return _closedWith; }
    // Going back as a person does: the top page's leave guards are asked, and the page goes only
    // when they let it (and it is still on top then).
    void popAsking();
    QWidget *top() const { return currentWidget(); }

    // The nearest stack around a widget, or null.
    static PageStack *around(const QWidget *widget);
    // The page of this stack that holds the widget, or null.
    QWidget *pageOf(const QWidget *widget) const;

signals:
    void topChanged();

private:
    std::any _closedWith;
};

}  // namespace kelu

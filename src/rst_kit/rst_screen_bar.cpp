/*
 * Builds the top bar of screens that live on a PageStack and takes such screens off it again.
 * rstScreenPage puts rstScreenBar over its content, and that bar gets its arrow from
 * rstBackButton. The arrow leaves through popAsking, while closeRstScreen skips that question.
 * Both look the stack up when they run, so a bar can be built before its screen is on a stack.
 */
#include "rst_kit/rst_screen_bar.h"

#include "core/theme/app_tokens.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_top_bar.h"

#include "core/theme/app_colors.h"
#include "presentation/kit/page_return.h"
#include "presentation/navigation/page_stack.h"

#include <QBoxLayout>
#include <QPointer>
#include <QToolButton>

namespace kelu {

void closeRstScreen(QWidget *inside) {
    PageStack *stack = PageStack::around(inside);
    if (!stack) return;
    QWidget *page = stack->pageOf(inside);
    if (!page || stack->indexOf(page) == 0) return;
    if (stack->top() == page) {
        closeWithResult(page);
        return;
    }
    // The page is deleted through the event loop, so a handler inside it that made this call can
    // still finish.
    stack->removeWidget(page);
    page->hide();
    page->deleteLater();
    emit stack->topChanged();
}

QWidget *rstBackButton(QWidget *screen) {
    auto *back = new QToolButton;
    back->setObjectName(QStringLiteral("rstBack"));
    back->setAutoRaise(true);
    back->setIcon(rstIcon(RstIcon::arrowBack, AppColor::white, 22));
    back->setIconSize(QSize(22, 22));
    back->setCursor(Qt::PointingHandCursor);
    // The direction is read once, here; a later change of direction does not turn the arrow.
    if (back->isRightToLeft() || screen->isRightToLeft()) {
        QTransform flip;
        flip.scale(-1, 1);
        back->setIcon(QIcon(rstIconPixmap(RstIcon::arrowBack, AppColor::white, 44).transformed(flip)));
    }
    QPointer<QWidget> target = screen;
    // Once the screen is no longer the top page a click does nothing, so a repeated click cannot
    // pop the page beneath.
    QObject::connect(back, &QToolButton::clicked, screen, [target] {
        PageStack *stack = target ? PageStack::around(target) : nullptr;
        if (stack && stack->top() == stack->pageOf(target)) stack->popAsking();
    });
    return back;
}

RstAppBar *rstScreenBar(QWidget *screen, const QString &title, std::vector<QWidget *> actions, QWidget *bottom) {
    auto *bar = new RstAppBar(title, std::move(actions), bottom);
    if (auto *row = qobject_cast<QBoxLayout *>(bar->layout()->itemAt(0)->layout())) {
        row->insertWidget(0, rstBackButton(screen), 0, Qt::AlignVCenter);
        row->setContentsMargins(AppSpace::xxs, 0, AppSpace::s, 0);
    }
    return bar;
}

QWidget *rstScreenPage(const QString &title, QWidget *content, const QString &objectName) {
    auto *page = new QWidget;
    page->setObjectName(objectName);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(rstScreenBar(page, title));
    column->addWidget(content, 1);
    return page;
}

}  // namespace kelu

#include "features/rst_floor/rst_screen_stack.h"

#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_top_bar.h"

#include "core/l10n/shell_texts.h"
#include "core/theme/app_colors.h"

#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

RstScreenStack::RstScreenStack(QWidget *parent) : PageStack(parent) { setObjectName(QStringLiteral("rstScreenStack")); }

QCoro::Task<void> RstScreenStack::open(QWidget *screen) {
    QPointer<QWidget> page = screen;
    push(screen);
    // Until the screen has left the stack (popped, closed, or deleted).
    while (page && indexOf(page.data()) >= 0) co_await qCoro(this, &PageStack::topChanged);
}

RstScreenStack *RstScreenStack::around(const QWidget *widget) {
    return qobject_cast<RstScreenStack *>(PageStack::around(widget));
}

void RstScreenStack::closeScreen(QWidget *inside) {
    RstScreenStack *stack = around(inside);
    if (!stack) return;
    QWidget *page = stack->pageOf(inside);
    if (!page || stack->indexOf(page) == 0) return;
    if (stack->top() == page) {
        stack->pop();
        return;
    }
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
    if (back->isRightToLeft() || screen->isRightToLeft()) {
        QTransform flip;
        flip.scale(-1, 1);
        back->setIcon(QIcon(rstIconPixmap(RstIcon::arrowBack, AppColor::white, 44).transformed(flip)));
    }
    QPointer<QWidget> target = screen;
    QObject::connect(back, &QToolButton::clicked, screen, [target] {
        if (target) RstScreenStack::closeScreen(target);
    });
    return back;
}

RstAppBar *rstScreenBar(QWidget *screen, const QString &title, std::vector<QWidget *> actions) {
    auto *bar = new RstAppBar(title, std::move(actions));
    if (auto *row = qobject_cast<QBoxLayout *>(bar->layout()->itemAt(0)->layout())) {
        row->insertWidget(0, rstBackButton(screen), 0, Qt::AlignVCenter);
        row->setContentsMargins(4, 0, 8, 0);
    }
    return bar;
}

RstLaterPage::RstLaterPage(const QString &title, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rstLaterPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rstScreenBar(this, title));
    auto *text = new QLabel(ShellTexts::screenNotReady());
    text->setObjectName(QStringLiteral("rstLaterText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text, 1);
}

}  // namespace kelu

#include "features/rst_floor/rst_screen_stack.h"

#include "rst_kit/rst_screen_bar.h"
#include "rst_kit/rst_top_bar.h"

#include "core/l10n/shell_texts.h"

#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QPointer>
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

void RstScreenStack::closeScreen(QWidget *inside) { closeRstScreen(inside); }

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

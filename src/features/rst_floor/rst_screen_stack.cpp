#include "features/rst_floor/rst_screen_stack.h"

#include "rst_kit/rst_screen_bar.h"
#include "rst_kit/rst_top_bar.h"

#include "core/utils/observable.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

#include <memory>

namespace kelu {

namespace {

// Tells once, by its changed(), that the page left the stack (popped, closed, or deleted). An
// awaited signal arrives queued: two changes of the top in one turn would resume a wait on the
// stack's own signal twice, the second time after it ended.
std::unique_ptr<ObservableSignals> pageLeaving(RstScreenStack *stack, QWidget *screen) {
    auto watch = std::make_unique<ObservableSignals>();
    ObservableSignals *told = watch.get();
    auto tell = [told] {
        if (told->property("left").toBool()) return;
        told->setProperty("left", true);
        emit told->changed();
    };
    QPointer<RstScreenStack> around = stack;
    QPointer<QWidget> page = screen;
    QObject::connect(stack, &PageStack::topChanged, told, [around, page, tell] {
        if (!around || !page || around->indexOf(page.data()) < 0) tell();
    });
    QObject::connect(stack, &QObject::destroyed, told, tell);
    QObject::connect(screen, &QObject::destroyed, told, tell);
    return watch;
}

}  // namespace

RstScreenStack::RstScreenStack(QWidget *parent) : PageStack(parent) { setObjectName(QStringLiteral("rstScreenStack")); }

QCoro::Task<void> RstScreenStack::open(QWidget *screen) {
    QPointer<QWidget> page = screen;
    push(screen);
    if (!page || indexOf(page.data()) < 0) co_return;
    const std::unique_ptr<ObservableSignals> left = pageLeaving(this, screen);
    auto leaving = qCoro(left.get(), &ObservableSignals::changed);
    co_await std::move(leaving);
}

RstScreenStack *RstScreenStack::around(const QWidget *widget) {
    return qobject_cast<RstScreenStack *>(PageStack::around(widget));
}

void RstScreenStack::closeScreen(QWidget *inside) { closeRstScreen(inside); }

}  // namespace kelu

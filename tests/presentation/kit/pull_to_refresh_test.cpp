// Pulling a list down past its top: a trackpad or touch pull of 80 px reloads once per pull, a
// mouse wheel never does, and a list that is not at its top only scrolls.
#include "presentation/kit/pull_to_refresh.h"

#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace kelu {

namespace {

void wheel(QWidget *viewport, QPoint pixels, QPoint angle, Qt::ScrollPhase phase) {
    QWheelEvent event(QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), pixels, angle, Qt::NoButton,
                      Qt::NoModifier, phase, false);
    QCoreApplication::sendEvent(viewport, &event);
}

}  // namespace

TEST(PullToRefresh, OnePullReloadsOnceAndTheMouseWheelNever) {
    QListWidget list;
    for (int i = 0; i < 200; ++i) list.addItem(QStringLiteral("row %1").arg(i));
    list.resize(300, 200);
    list.show();
    auto *pull = new PullToRefresh(&list);
    QSignalSpy pulled(pull, &PullToRefresh::pulled);

    pull->pull(50);
    EXPECT_EQ(pulled.count(), 0);
    pull->pull(40);
    EXPECT_EQ(pulled.count(), 1);
    pull->pull(200);
    EXPECT_EQ(pulled.count(), 1);
    pull->release();
    pull->pull(-30);
    pull->pull(79);
    EXPECT_EQ(pulled.count(), 1);
    pull->pull(1);
    EXPECT_EQ(pulled.count(), 2);
    pull->release();

    // A mouse wheel turn up at the top scrolls nothing and reloads nothing.
    for (int i = 0; i < 5; ++i) wheel(list.viewport(), {}, {0, 120}, Qt::NoScrollPhase);
    EXPECT_EQ(pulled.count(), 2);
    // A trackpad pull down at the top does.
    wheel(list.viewport(), {0, 0}, {0, 0}, Qt::ScrollBegin);
    wheel(list.viewport(), {0, 50}, {0, 50}, Qt::ScrollUpdate);
    wheel(list.viewport(), {0, 50}, {0, 50}, Qt::ScrollUpdate);
    EXPECT_EQ(pulled.count(), 3);
    wheel(list.viewport(), {0, 0}, {0, 0}, Qt::ScrollEnd);

    // Away from the top a pull is only a scroll.
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    pull->pull(500);
    EXPECT_EQ(pulled.count(), 3);
    EXPECT_EQ(pull->pulledSoFar(), 0);
}

}  // namespace kelu

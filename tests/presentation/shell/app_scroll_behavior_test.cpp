// Scroll areas follow a dragging finger but not a dragging mouse, including those made after the
// behaviour was installed.
#include "presentation/shell/app_scroll_behavior.h"

#include <QListWidget>
#include <QScroller>
#include <QTest>

#include <gtest/gtest.h>

namespace kelu {

TEST(AppScrollBehavior, ScrollAreasShownLaterScrollByTouchNotByMouse) {
    AppScrollBehavior behavior;
    QWidget window;
    auto *list = new QListWidget(&window);
    for (int i = 0; i < 200; ++i) list->addItem(QStringLiteral("row %1").arg(i));
    EXPECT_FALSE(QScroller::hasScroller(list->viewport())) << "not shown yet";
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    // A touch recogniser is grabbed (the mouse one would make a drag scroll instead of select).
    EXPECT_NE(QScroller::grabbedGesture(list->viewport()), Qt::GestureType(0));
    EXPECT_TRUE(QScroller::hasScroller(list->viewport()));
    // The left mouse button still selects rows.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
    EXPECT_EQ(list->currentRow(), 3);
}

TEST(AppScrollBehavior, WithoutItListsKeepTheirDefault) {
    QListWidget list;
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list, 60000));
    EXPECT_FALSE(QScroller::hasScroller(list.viewport()));
}

}  // namespace kelu

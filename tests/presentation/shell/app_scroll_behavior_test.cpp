// Scroll areas follow a dragging finger but not a dragging mouse, including those made after the
// behaviour was installed.
#include "presentation/navigation/app_scroll_behavior.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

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

namespace {

void turnWheelDown(QWidget *over) {
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(over, &wheel);
}

}  // namespace

// A manager scrolling a long form with the wheel must not change the drop-downs and number boxes
// the pointer passes over. A closed drop-down never changes under the wheel, even chosen (its
// value would change unseen while the form moves); a chosen number box still turns.
TEST(AppScrollBehavior, TheWheelScrollsAFormPastItsFieldsAndTurnsOnlyAChosenOne) {
    AppScrollBehavior behavior;
    QScrollArea area;
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    auto *name = new QLineEdit;
    column->addWidget(name);
    auto *kind = new QComboBox;
    kind->addItems({QStringLiteral("piece"), QStringLiteral("bundle"), QStringLiteral("service")});
    auto *count = new QSpinBox;
    count->setValue(5);
    column->addWidget(kind);
    column->addWidget(count);
    column->addSpacing(3000);
    area.setWidget(form);
    area.resize(300, 200);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area, 60000));
    name->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }, 60000));
    EXPECT_EQ(kind->focusPolicy(), Qt::StrongFocus) << "the wheel gives no focus";
    EXPECT_EQ(count->focusPolicy(), Qt::StrongFocus);

    turnWheelDown(kind);
    EXPECT_EQ(kind->currentIndex(), 0);
    EXPECT_GT(area.verticalScrollBar()->value(), 0) << "the form scrolled instead";
    const int scrolled = area.verticalScrollBar()->value();
    turnWheelDown(count);
    EXPECT_EQ(count->value(), 5);
    EXPECT_GT(area.verticalScrollBar()->value(), scrolled);

    area.verticalScrollBar()->setValue(0);
    kind->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return kind->hasFocus(); }, 60000));
    turnWheelDown(kind);
    EXPECT_EQ(kind->currentIndex(), 0) << "a chosen drop-down keeps its value";
    EXPECT_GT(area.verticalScrollBar()->value(), 0) << "and the form scrolls";

    area.verticalScrollBar()->setValue(0);
    count->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return count->hasFocus(); }, 60000));
    turnWheelDown(count);
    EXPECT_EQ(count->value(), 4) << "a chosen number box turns";
}

// A drop-down in a form that fits its own scroll area, inside a page that scrolls: the wheel
// scrolls the page, the one that can move.
TEST(AppScrollBehavior, TheWheelOverADropDownScrollsTheNearestAreaThatCanMove) {
    AppScrollBehavior behavior;
    QScrollArea page;
    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    auto *inner = new QScrollArea;
    auto *form = new QWidget;
    auto *formLayout = new QVBoxLayout(form);
    auto *area = new QComboBox;
    area->addItems({QStringLiteral("رام الله"), QStringLiteral("جنين"), QStringLiteral("نابلس")});
    formLayout->addWidget(area);
    inner->setWidget(form);
    inner->setWidgetResizable(true);
    inner->setMinimumHeight(120);
    columnLayout->addWidget(inner);
    columnLayout->addSpacing(3000);
    page.setWidget(column);
    page.setWidgetResizable(true);
    page.resize(300, 200);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, 60000));
    area->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->hasFocus(); }, 60000));
    ASSERT_EQ(inner->verticalScrollBar()->maximum(), 0);

    turnWheelDown(area);
    EXPECT_EQ(area->currentText(), QStringLiteral("رام الله"));
    EXPECT_GT(page.verticalScrollBar()->value(), 0);
}

}  // namespace kelu

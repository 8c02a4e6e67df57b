// RstScreenStack: the restaurant's screens one above the other, the floor at the bottom. A screen
// opened over it is shown until it closes itself (closeScreen) or the staff go back (Escape, or
// its back arrow); open() completes then.
#pragma once

#include "presentation/navigation/page_stack.h"
#include "rst_kit/rst_screen_bar.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <vector>

namespace kelu {

class RstScreenStack : public PageStack {
    Q_OBJECT
public:
    explicit RstScreenStack(QWidget *parent = nullptr);

    // Shows the screen above the others (the stack takes it) and completes once it is gone.
    QCoro::Task<void> open(QWidget *screen);
    // Closes the screen that holds the widget (never the bottom one).
    static void closeScreen(QWidget *inside);
    static RstScreenStack *around(const QWidget *widget);
};

}  // namespace kelu

// The visible top-level window of a type (a dialog the code under test opened), or null.
#pragma once

#include <QApplication>
#include <QWidget>

namespace kelu {

template <typename T>
T *shownTopLevel() {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<T *>(widget); window && window->isVisible()) return window;
    }
    return nullptr;
}

}  // namespace kelu

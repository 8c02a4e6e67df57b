// Breakpoint: switches a layout when a watched widget's width crosses a threshold. It watches
// the widget's resize events and calls `onChange` with true (at least `threshold` wide) or
// false, once at the start and then only when the side changes. The one helper every screen
// uses for its breakpoints.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace kelu {

class Breakpoint : public QObject {
    Q_OBJECT
public:
    Breakpoint(QWidget *watched, int threshold, std::function<void(bool wide)> onChange);

    bool wide() const { return _wide; }
    // Looks at the watched widget's width now (for a widget not yet resized).
    void check();
    static bool isWide(int width, int threshold) { return width >= threshold; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_watched;
    int _threshold;
    std::function<void(bool)> _onChange;
    bool _wide = false;
    bool _known = false;
};

}  // namespace kelu

// The app-wide scroll behaviour: lists and other scroll areas follow a dragging finger (touch
// screens and pens that report touch), while the mouse scrolls only with its wheel or the scroll
// bar, never by dragging. Installed once on the application; scroll areas made later join as they
// are first shown. A wheel over a closed drop-down (chosen or not), or over a number box that
// does not have the focus, scrolls the form around it and leaves its value alone.
#pragma once

#include <QObject>

class QAbstractScrollArea;

namespace kelu {

class AppScrollBehavior : public QObject {
    Q_OBJECT
public:
    explicit AppScrollBehavior(QObject *parent = nullptr);
    ~AppScrollBehavior() override;

    // Gives one scroll area the behaviour (what the filter does for each one shown).
    static void apply(QAbstractScrollArea &area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace kelu

// DeskShortcuts: the application-wide key handler of the desktop commands. While it exists it
// sees every key press before the focused control: Ctrl+N/F/S/P and F5 (Shift+F5 too) go to the
// command scopes of the page shown; Escape takes the focus from a text field or pops the top
// page of the nearest page stack. Key releases, auto-repeats and keys no scope takes pass on;
// inside a dialog, menu or drop-down list Escape is left to it.
#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

namespace kelu {

class DeskShortcuts : public QObject {
    Q_OBJECT
public:
    explicit DeskShortcuts(QObject *parent = nullptr);
    ~DeskShortcuts() override;

    // The decision for one key press with this focused control (may be null): true consumes it.
    static bool handleKey(const QKeyEvent &event, QWidget *focus);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace kelu

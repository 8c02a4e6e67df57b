// The key of the root window: code that must show a dialog without a screen of its own (the
// update prompt after start-up, the receipt preview before printing) shows it over the key's
// current context. The shell gives the key its root window; until then, and after that window
// is gone, there is no context and such code goes on without a dialog.
#pragma once

#include <QPointer>
#include <QWidget>

namespace kelu {

class AppNavigatorKey {
public:
    // The root window from now on (null forgets it); the key never owns it.
    void attach(QWidget *root) { _root = root; }
    // The root window while it exists, else null.
    QWidget *currentContext() const { return _root.data(); }

private:
    QPointer<QWidget> _root;
};

// The one key of the process.
AppNavigatorKey &appNavigatorKey();

}  // namespace kelu

// PrimaryButton: the main action of a form before a session. A filled button that runs its action
// on press; while busy it has no action and shows a small white spinner instead of the label.
// Without an action it is disabled whether busy or not.
#pragma once

#include <QPushButton>

#include <functional>

namespace kelu {

class BusySpinner;

class PrimaryButton : public QPushButton {
    Q_OBJECT
public:
    PrimaryButton(const QString &label, std::function<void()> action, bool busy = false,
                  QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool busy() const { return _busy; }
    const QString &label() const { return _label; }
    BusySpinner *spinner() const { return _spinner; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _apply();
    QString _label;
    std::function<void()> _action;
    bool _busy = false;
    BusySpinner *_spinner;
};

}  // namespace kelu

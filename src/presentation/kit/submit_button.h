// SubmitButton: the save button of the back-office forms. While busy it is disabled and shows
// a small white progress indicator with "جارٍ الحفظ..."; otherwise its icon and label, and a press
// runs its action.
#pragma once

#include <QIcon>
#include <QPushButton>

#include <functional>

namespace kelu {

class BusySpinner;

class SubmitButton : public QPushButton {
    Q_OBJECT
public:
    SubmitButton(QString label, QIcon icon, std::function<void()> onPressed, QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool busy() const { return _busy; }
    // The label it shows while not busy (a count of what it would save).
    void setLabel(const QString &label);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString _label;
    QIcon _icon;
    std::function<void()> _onPressed;
    BusySpinner *_spinner;
    bool _busy = false;
};

}  // namespace kelu

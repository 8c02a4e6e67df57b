/*
 * Keeps the label, enabled state and spinner of a button in step with its busy flag, all through
 * _apply(). The constructor and setBusy() call it once the flag is set, and a press runs the
 * action only while not busy.
 */
#include "features/sign_in/primary_button.h"

#include "core/theme/app_palette.h"
#include "presentation/navigation/busy_spinner.h"

namespace kelu {

PrimaryButton::PrimaryButton(const QString &label, std::function<void()> action, bool busy,
                             QWidget *parent)
    : QPushButton(parent), _label(label), _action(std::move(action)), _busy(busy),
      _spinner(new BusySpinner(22, this, AppColor::white)) {
    setObjectName(QStringLiteral("primaryButton"));
    setMinimumHeight(48);
    setCursor(Qt::PointingHandCursor);
    // The screens name the button after its action; the look goes with the role.
    setProperty("role", QStringLiteral("signInPrimary"));
    connect(this, &QPushButton::clicked, this, [this] {
        if (!_busy && _action) _action();
    });
    _apply();
}

void PrimaryButton::setBusy(bool busy) {
    if (busy == _busy) return;
    _busy = busy;
    _apply();
}

void PrimaryButton::_apply() {
    setText(_busy ? QString() : _label);
    setEnabled(!_busy && bool(_action));
    _spinner->setVisible(_busy);
    _spinner->move((width() - _spinner->width()) / 2, (height() - _spinner->height()) / 2);
}

void PrimaryButton::resizeEvent(QResizeEvent *event) {
    QPushButton::resizeEvent(event);
    // The spinner sits in no layout, so each resize centres it by hand: 22 x 22 in a button of 200
    // x 48 goes to (89, 13).
    _spinner->move((width() - _spinner->width()) / 2, (height() - _spinner->height()) / 2);
}

}  // namespace kelu

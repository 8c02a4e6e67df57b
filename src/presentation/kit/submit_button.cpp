/*
 * Switches a push button between its ready and busy looks, with setBusy as the one place that sets
 * the flag, text, icon and spinner together. The spinner is a child placed by hand in resizeEvent,
 * outside any layout.
 */
#include "core/theme/app_style.h"
#include "presentation/kit/submit_button.h"

#include "core/l10n/kit_texts.h"
#include "presentation/navigation/busy_spinner.h"

#include <QResizeEvent>

namespace kelu {

SubmitButton::SubmitButton(QString label, QIcon icon, std::function<void()> onPressed, QWidget *parent)
    : QPushButton(parent), _label(std::move(label)), _icon(std::move(icon)), _onPressed(std::move(onPressed)),
      _spinner(new BusySpinner(16, this, QColor(Qt::white))) {
    setObjectName(QStringLiteral("invSubmit"));
    setProperty("role", QStringLiteral("filled"));
    setMinimumHeight(44);
    _spinner->hide();
    connect(this, &QPushButton::clicked, this, [this] {
        if (!_busy && _onPressed) _onPressed();
    });
    // Gives the button its first text and icon, which nothing above has set.
    setBusy(false);
}

void SubmitButton::setBusy(bool busy) {
    _busy = busy;
    setEnabled(!busy);
    setText(busy ? KitTexts::saving() : _label);
    setIcon(busy ? QIcon() : _icon);
    _spinner->setVisible(busy);
    // Room for the indicator before the text.
    AppStyle::mark(this, "busy", busy);
}

void SubmitButton::setLabel(const QString &label) {
    _label = label;
    // A label that arrives while busy is only stored; setBusy(false) shows it later.
    if (!_busy) setText(_label);
}

void SubmitButton::resizeEvent(QResizeEvent *event) {
    QPushButton::resizeEvent(event);
    // For a spinner 16 wide both sides keep a margin of 10: at width 200, right to left, it covers
    // 174 to 190.
    const int x = layoutDirection() == Qt::RightToLeft ? width() - 26 : 10;
    _spinner->move(x, (height() - _spinner->height()) / 2);
}

}  // namespace kelu

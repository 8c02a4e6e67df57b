#include "presentation/kit/dialog_actions_row.h"

#include "core/theme/app_tokens.h"
#include "presentation/kit/breakpoint.h"

#include <QBoxLayout>

namespace kelu {

DialogActionsRow::DialogActionsRow(std::vector<QWidget *> actions, QWidget *parent)
    : QWidget(parent), _actions(std::move(actions)),
      _layout(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
    setObjectName(QStringLiteral("dialogActionsRow"));
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(AppSpace::s);
    for (QWidget *action : _actions) _layout->addWidget(action, 1);
    if (_actions.empty()) setFixedSize(0, 0);
}

void DialogActionsRow::watch(QWidget *window) {
    delete _breakpoint;
    _breakpoint = new Breakpoint(window, kStackBelow, [this](bool wide) { _apply(wide); });
}

void DialogActionsRow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!_breakpoint) {
        // The window the dialog belongs to decides, as the application window does on a phone.
        QWidget *window = this->window();
        if (window->parentWidget()) window = window->parentWidget()->window();
        watch(window);
    }
}

void DialogActionsRow::_apply(bool wide) {
    _stacked = !wide && _actions.size() > 2;
    // LeftToRight follows the layout direction, so a row reads right to left in Arabic.
    _layout->setDirection(_stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

}  // namespace kelu

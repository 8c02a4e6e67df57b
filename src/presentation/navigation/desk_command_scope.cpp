/*
 * Ties one command to a wrapped control, from registration in the constructor to removal in the
 * destructor. DeskCommands::invoke() picks a scope and calls its run(), which prefers the given
 * action over the built-in search behaviour.
 */
#include "presentation/navigation/desk_command_scope.h"

#include "presentation/navigation/desk_commands.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kelu {

namespace {

// The first text-input control under the widget, depth first, children in order.
QWidget *firstTextField(QWidget *widget) {
    for (QObject *object : widget->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child) continue;
        if (qobject_cast<QLineEdit *>(child) || qobject_cast<QTextEdit *>(child) ||
            qobject_cast<QPlainTextEdit *>(child)) {
            return child;
        }
        if (QWidget *found = firstTextField(child)) return found;
    }
    return nullptr;
}

}  // namespace

DeskCommandScope::DeskCommandScope(DeskCommand command, std::function<void()> onInvoke,
                                   QWidget *child, QWidget *parent)
    : QWidget(parent), _command(command), _onInvoke(std::move(onInvoke)), _child(child) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (_child) layout->addWidget(_child);
    // Registered after the child is laid out, because add() looks for scopes already inside this
    // one to place it before them.
    DeskCommands::add(this);
}

// The registry holds plain pointers, so the entry must go before the object does.
DeskCommandScope::~DeskCommandScope() { DeskCommands::remove(this); }

void DeskCommandScope::run() {
    if (_onInvoke) {
        _onInvoke();
        return;
    }
    // Without an action the other commands do nothing here, yet invoke() still counts them as
    // taken.
    if (_command != DeskCommand::search) return;
    QWidget *field = firstTextField(this);
    if (!field) return;
    field->setFocus(Qt::ShortcutFocusReason);
    if (auto *line = qobject_cast<QLineEdit *>(field)) {
        // With everything selected, the next typed character replaces the old search text.
        line->selectAll();
    } else if (auto *text = qobject_cast<QTextEdit *>(field)) {
        text->selectAll();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(field)) {
        plain->selectAll();
    }
}

}  // namespace kelu

/*
 * Opens a menu of its own on a right press anywhere over the wrapped child. An event filter on the
 * child and the widgets below it catches their presses, and mousePressEvent() takes those that
 * reach this widget itself; both lead to _open(), which asks the builder for fresh entries each
 * time.
 */
#include "presentation/navigation/desk_context_menu.h"

#include <QChildEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace kelu {

DeskContextMenu::DeskContextMenu(ItemsBuilder itemsBuilder, OnSelected onSelected, QWidget *child,
                                 QWidget *parent)
    : QWidget(parent),
      _itemsBuilder(std::move(itemsBuilder)),
      _onSelected(std::move(onSelected)),
      _child(child) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (_child) {
        layout->addWidget(_child);
        _watch(_child);
    }
}

// Covers the widgets that exist now; eventFilter() calls it again for widgets added later, at any
// depth.
void DeskContextMenu::_watch(QObject *object) {
    object->installEventFilter(this);
    for (QObject *child : object->children()) {
        if (child->isWidgetType()) _watch(child);
    }
}

bool DeskContextMenu::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::ChildAdded) {
        QObject *added = static_cast<QChildEvent *>(event)->child();
        if (added->isWidgetType()) _watch(added);
    } else if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            _open(mouse->globalPosition().toPoint());
            // Consuming the press keeps it from the child, so a right click does not act on the
            // control beneath.
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu) {
        // The press already opened ours; the child's own menu stays closed.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DeskContextMenu::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton) {
        _open(event->globalPosition().toPoint());
        return;
    }
    QWidget::mousePressEvent(event);
}

void DeskContextMenu::_open(const QPoint &globalPos) {
    if (_menu || !_itemsBuilder) return;
    const std::vector<DeskMenuEntry> entries = _itemsBuilder();
    // An empty list opens no menu at all.
    if (entries.empty()) return;
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    _menu = menu;
    QPointer<DeskContextMenu> self(this);
    for (const DeskMenuEntry &entry : entries) {
        QAction *action = menu->addAction(entry.text);
        // Copied into the handler because popup() returns at once and entries is gone by the time
        // an action is chosen.
        const QVariant value = entry.value;
        connect(action, &QAction::triggered, this, [self, value] {
            // An entry without a valid value can be clicked but reports nothing, and neither does
            // a choice made after this widget was hidden.
            if (!self || !value.isValid() || !self->isVisible() || !self->_onSelected) return;
            self->_onSelected(value);
        });
    }
    menu->popup(globalPos);
}

}  // namespace kelu

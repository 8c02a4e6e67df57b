/*
 * Turns key presses from anywhere in the application into desktop commands. The constructor puts
 * an event filter on the application object; the filter finds the focused widget and handleKey
 * decides, a true result stopping the press before the widget sees it. Ctrl combinations and F5
 * take their result from DeskCommands::invoke, while Escape walks the widget tree from the focus.
 * Nothing is remembered between key presses.
 */
#include "presentation/navigation/desk_shortcuts.h"

#include "presentation/navigation/desk_command.h"
#include "presentation/navigation/desk_commands.h"
#include "presentation/navigation/page_stack.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <optional>

namespace kelu {

namespace {

std::optional<DeskCommand> ctrlCommand(int key) {
    switch (key) {
    case Qt::Key_N: return DeskCommand::newItem;
    case Qt::Key_F: return DeskCommand::search;
    case Qt::Key_S: return DeskCommand::save;
    case Qt::Key_P: return DeskCommand::print;
    default: return std::nullopt;
    }
}

bool isTextField(const QWidget *w) {
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}

// A dialog, a menu, a drop-down list or a sheet marked as a popup ("deskPopup").
bool insidePopup(const QWidget *focus) {
    const QWidget *window = focus->window();
    if (qobject_cast<const QDialog *>(window) || qobject_cast<const QMenu *>(window) ||
        window->windowType() == Qt::Popup) {
        return true;
    }
    // Catches a marked sheet embedded in an ordinary window, which the window checks above cannot
    // tell from a page.
    for (const QWidget *w = focus; w; w = w->parentWidget()) {
        if (w->property("deskPopup").toBool()) return true;
    }
    return false;
}

// The page stack around the focused control; with the focus on the window itself (after a text
// field gave it up), the innermost stack shown in that window.
PageStack *nearestStack(QWidget *focus) {
    if (auto *own = qobject_cast<PageStack *>(focus)) return own;
    if (PageStack *around = PageStack::around(focus)) return around;
    PageStack *deepest = nullptr;
    int deepestLevel = -1;
    for (PageStack *stack : focus->window()->findChildren<PageStack *>()) {
        // Stacks on covered pages are hidden; without this Escape could pop a page nobody sees.
        if (!stack->isVisible()) continue;
        int level = 0;
        // The level counts the stack and its ancestors: a stack directly in the window has 2, one
        // that is itself a page's child inside that stack has 4 and wins.
        for (QWidget *w = stack; w; w = w->parentWidget()) ++level;
        if (level > deepestLevel) {
            deepest = stack;
            deepestLevel = level;
        }
    }
    return deepest;
}

bool escape(QWidget *focus) {
    if (!focus || insidePopup(focus)) return false;
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        if (isTextField(w)) {
            // The first Escape only leaves the field; the next one finds no text field and may pop
            // a page.
            w->clearFocus();
            return true;
        }
    }
    PageStack *stack = nearestStack(focus);
    if (!stack || !stack->canPop()) return false;
    // The key counts as consumed once the question is started, even if the page then stays.
    stack->popAsking();
    return true;
}

}  // namespace

DeskShortcuts::DeskShortcuts(QObject *parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

DeskShortcuts::~DeskShortcuts() {
    // qApp is null when the application object was destroyed first.
    if (qApp) qApp->removeEventFilter(this);
}

bool DeskShortcuts::handleKey(const QKeyEvent &event, QWidget *focus) {
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat()) return false;
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const bool alt = mods.testFlag(Qt::AltModifier);
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    const bool meta = mods.testFlag(Qt::MetaModifier);
    if (ctrl && !alt && !shift) {
        const std::optional<DeskCommand> command = ctrlCommand(event.key());
        return command && DeskCommands::invoke(*command);
    }
    // Shift is not tested, so Shift+Escape acts as Escape, while Ctrl+Shift+S ends here unhandled.
    if (ctrl || alt || meta) return false;
    if (event.key() == Qt::Key_F5) return DeskCommands::invoke(DeskCommand::refresh);
    if (event.key() == Qt::Key_Escape) return escape(focus);
    return false;
}

bool DeskShortcuts::eventFilter(QObject *watched, QEvent *event) {
    // Skipping objects that are not widgets also makes the cast of watched below valid.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    // A key a control leaves goes on to its parents; the decision depends only on the focus, so
    // seeing it again decides the same way.
    QWidget *focus = QApplication::focusWidget();
    if (!focus) focus = static_cast<QWidget *>(watched)->window();
    return handleKey(*static_cast<QKeyEvent *>(event), focus);
}

}  // namespace kelu

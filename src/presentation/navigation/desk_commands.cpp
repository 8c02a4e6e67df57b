#include "presentation/navigation/desk_commands.h"

#include "presentation/navigation/desk_command_scope.h"
#include "presentation/navigation/page_stack.h"

#include <QApplication>

#include <algorithm>
#include <vector>

namespace kelu {

namespace {

std::vector<DeskCommandScope *> &entries() {
    static std::vector<DeskCommandScope *> list;
    return list;
}

// Whether the scope is on the page shown: visible (no hidden ancestor), on the top page of
// every stack around it, and not beneath an open modal dialog.
bool qualifies(const DeskCommandScope *scope) {
    if (!scope->isVisible()) return false;
    for (PageStack *stack = PageStack::around(scope); stack; stack = PageStack::around(stack)) {
        if (stack->pageOf(scope) != stack->top()) return false;
    }
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal && scope->window() != modal) return false;
    return true;
}

}  // namespace

namespace DeskCommands {

void add(DeskCommandScope *scope) {
    // A scope made around controls that already hold scopes is older than they are, so the
    // inner of nested scopes stays the newer one, as if it had been placed after.
    auto &list = entries();
    const auto inner = std::find_if(list.begin(), list.end(), [scope](DeskCommandScope *entry) {
        return scope->isAncestorOf(entry);
    });
    list.insert(inner, scope);
}

void remove(DeskCommandScope *scope) {
    auto &list = entries();
    list.erase(std::remove(list.begin(), list.end(), scope), list.end());
}

bool invoke(DeskCommand command) {
    const auto &list = entries();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        DeskCommandScope *scope = *it;
        if (scope->command() != command || !qualifies(scope)) continue;
        scope->run();
        return true;
    }
    return false;
}

}  // namespace DeskCommands

}  // namespace kelu

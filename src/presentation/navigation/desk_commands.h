// DeskCommands: the application-wide registry of command scopes, oldest first. A command goes to
// the newest scope of that command that is on screen, not hidden, on the top page of each page
// stack around it, and not under an open modal dialog. UI thread only.
#pragma once

#include "presentation/navigation/desk_command.h"

namespace kelu {

class DeskCommandScope;

namespace DeskCommands {

// Used only by DeskCommandScope.
void add(DeskCommandScope *scope);
void remove(DeskCommandScope *scope);

// Runs the command on the page the user looks at; true when a scope took it (even one with
// nothing to do).
bool invoke(DeskCommand command);

}  // namespace DeskCommands

}  // namespace kelu

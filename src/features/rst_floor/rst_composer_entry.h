// Where the floor's screens open the order composer: the floor's counter order buttons and the
// session screen's add-order action. The composer is another folder's screen, reached by its page
// name; without it (no such page) nothing opens.
#pragma once

#include "features/rst_floor/rst_floor_deps.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace kelu {

class RstScreenStack;

// The composer of a new order of the type, for the session (when given), offering the seats and
// titled with `title` (none: the order type's name).
QWidget *rstComposerPage(const RstFloorDeps &deps, const QString &orderType, std::optional<QString> sessionUuid, int seats,
                         std::optional<QString> title);
// Shows the composer over the stack and completes once it is gone: the new order's uuid when an
// order was sent, none when it was left without sending (or there was no composer).
QCoro::Task<std::optional<QString>> openRstComposer(RstScreenStack *stack, QWidget *composerPage);

}  // namespace kelu

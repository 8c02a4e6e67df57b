// Where the floor's screens open a bill's checkout: the session screen's checkout button and a
// counter order that is paid first. The checkout is another folder's screen, reached by its page
// name; without it (no such page) nothing opens.
#pragma once

#include "features/rst_floor/rst_floor_deps.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace kelu {

class RstScreenStack;

QWidget *rstCheckoutPage(const RstFloorDeps &deps, const QString &sessionUuid);
// The checkout of a table session (when given) or of a counter order, titled with its label.
QWidget *rstCheckoutPage(const RstFloorDeps &deps, std::optional<QString> sessionUuid, std::optional<QString> orderUuid,
                         const QString &title);
// Shows the checkout page over the stack and completes once it is gone: true when the bill was
// posted, false when the table went back to ordering, none when the page was simply left (or
// there was no page).
QCoro::Task<std::optional<bool>> openRstCheckout(RstScreenStack *stack, QWidget *checkoutPage);

}  // namespace kelu

// openRstShiftFlow: the hub's way from a restaurant screen to its cash shift. With an open shift
// it pushes that shift's screen; without one it asks to open one first (the till's open-shift
// dialog) and then shows the new shift. Whatever happened, the device's shift watch is refreshed
// at the end, so a strip or banner over the screen follows at once.
#pragma once

#include "presentation/kit/shift_page.h"

#include <QCoro/QCoroTask>
#include <QString>


class QWidget;

namespace kelu {

class RstShiftWatch;

struct RstShiftFlowServices {
    RstShiftWatch *watch = nullptr;
    // The shift service, sale repository, push service, product repository and print service.
    ShiftScreenServices screen;
    // The currency symbol of the cached store configuration (empty when none).
    QString currencySymbol;
    // The signed-in cashier's cancel right (false without a cashier).
    bool mayCancel = false;
};

// Completes when the flow ends (the shift screen closed, or the dialog cancelled).
QCoro::Task<void> openRstShiftFlow(QWidget *context, RstShiftFlowServices services);

}  // namespace kelu

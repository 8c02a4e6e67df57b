/*
 * Runs the way to a cash shift as one coroutine: find or open a shift, show its screen, refresh
 * the watch, then pass on a failure.
 */
#include "rst_kit/rst_shift_flow.h"

#include "presentation/kit/open_shift_dialog.h"
#include "restaurant/shift/rst_shift_watch.h"

#include <QPointer>
#include <QWidget>

namespace kelu {

QCoro::Task<void> openRstShiftFlow(QWidget *context, RstShiftFlowServices services) {
    QPointer<QWidget> shown = context;
    RstShiftWatch *watch = services.watch;
    std::optional<std::int64_t> shiftId;
    if (watch && watch->value().state) shiftId = watch->value().state->first.id;
    // A co_await may not stand in a catch block, so the exception is kept, the refresh runs
    // outside, and the failure is thrown again last.
    std::exception_ptr failure;
    try {
        if (!shiftId) {
            std::shared_ptr<ShiftService> shifts = services.screen.shifts;
            std::optional<ShiftWithSummary> opened;
            opened = co_await showOpenShiftDialog(context, std::move(shifts));
            if (opened) shiftId = opened->first.id;
        }
        // The context may be destroyed while the dialog is awaited; a shift just opened then stays
        // open without its screen.
        if (shiftId && shown) {
            ShiftScreenServices screen = services.screen;
            QString symbol = services.currencySymbol;
            const bool mayCancel = services.mayCancel;
            co_await openShiftDetailScreen(context, std::move(screen), *shiftId, std::move(symbol), mayCancel);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The watch follows whatever happened: a shift opened, closed, or nothing.
    if (watch) co_await watch->refresh();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace kelu

/*
 * Hands the watch's values on as plain numbered readings, first the present one and then one for
 * each change signal.
 */
#include "shell/rst_shift_follow.h"

#include "restaurant/shift/rst_shift_watch.h"

namespace kelu {

namespace {

RstShiftReading readingOf(const RstShiftValue &value) {
    RstShiftReading out;
    out.status = value.status == RstShiftStatus::open ? 2 : value.status == RstShiftStatus::none ? 1 : 0;
    if (value.state) out.shift = value.state->first;
    return out;
}

}  // namespace

void followRstShift(RstShiftWatch &watch, QObject *context, std::function<void(const RstShiftReading &)> onValue) {
    RstShiftWatch *source = &watch;
    // Qt ends this connection with the watch or with the context, whichever goes first, so the raw
    // pointer is not used afterwards.
    QObject::connect(source, &ObservableSignals::changed, context, [source, onValue] { onValue(readingOf(source->value())); });
    onValue(readingOf(watch.value()));
}

void refreshRstShift(RstShiftWatch &watch) {
    QCoro::Task<void> refreshing = watch.refresh();
    Q_UNUSED(refreshing);
}

}  // namespace kelu

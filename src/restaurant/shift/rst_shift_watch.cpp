/*
 * Keeps the latest shift value, obtained from a loader that either asks a local source or
 * interprets a remote answer. refresh() drives the loader in a loop, and set() stores each result,
 * updates the screens' observable and emits changed() when the status or the shift itself differs.
 */
#include "restaurant/shift/rst_shift_watch.h"

namespace kelu {

namespace {

bool sameShift(const std::optional<ShiftWithSummary> &a, const std::optional<ShiftWithSummary> &b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    // What the screens show of a shift: which one, and since when; the running figures change
    // with every sale and are read when a screen opens the shift.
    return a->first.id == b->first.id && a->first.openedAt == b->first.openedAt &&
           a->first.isOpen == b->first.isOpen;
}

}  // namespace

RstShiftWatch::RstShiftWatch(Loader loader, QObject *parent) : ObservableSignals(parent), _loader(std::move(loader)) {}

std::unique_ptr<RstShiftWatch> RstShiftWatch::local(Source current, QObject *parent) {
    // The capture lives in the lambda object, not in the coroutine's frame; the watch keeps that
    // object in _loader, and `current` is used just to start the await.
    Loader loader = [current]() -> QCoro::Task<RstShiftValue> {
        RstShiftValue value;
        value.state = co_await current();
        value.status = value.state ? RstShiftStatus::open : RstShiftStatus::none;
        co_return value;
    };
    return std::make_unique<RstShiftWatch>(std::move(loader), parent);
}

std::unique_ptr<RstShiftWatch> RstShiftWatch::remote(Query query, QObject *parent) {
    Loader loader = [query]() -> QCoro::Task<RstShiftValue> {
        const nlohmann::ordered_json answer = co_await query();
        RstShiftValue value;
        value.status = statusOfAnswer(answer);
        co_return value;
    };
    return std::make_unique<RstShiftWatch>(std::move(loader), parent);
}

RstShiftStatus RstShiftWatch::statusOfAnswer(const nlohmann::ordered_json &answer) {
    if (!answer.is_object()) return RstShiftStatus::unknown;
    const auto status = answer.find("status");
    if (status == answer.end() || !status->is_string()) return RstShiftStatus::unknown;
    if (*status == "open") return RstShiftStatus::open;
    if (*status == "none") return RstShiftStatus::none;
    return RstShiftStatus::unknown;
}

QCoro::Task<void> RstShiftWatch::refresh() {
    if (_busy) {
        _rerun = true;
        co_return;
    }
    _busy = true;
    try {
        do {
            // Cleared before the load starts, not after it: a call that arrives during the load
            // sets it again, and the loop condition then sees it.
            _rerun = false;
            RstShiftValue next;
            try {
                next = co_await _loader();
            } catch (...) {
                // Caught inside the loop, so a failed load is still published through set() and a
                // waiting rerun still takes place.
                next = RstShiftValue{};
            }
            set(std::move(next));
        } while (_rerun);
    } catch (...) {
        // Reached when set() throws. Without the reset, _busy would stay true and later calls
        // would do nothing but set _rerun.
        _busy = false;
        throw;
    }
    _busy = false;
}

void RstShiftWatch::set(RstShiftValue next) {
    // Compared before the move below overwrites the old value.
    const bool same = next.status == _value.status && sameShift(next.state, _value.state);
    _value = std::move(next);
    RstShiftState shown;
    shown.status = _value.status;
    if (_value.state) shown.shift = _value.state->first;
    // Updated before changed() is emitted, so a slot finds value() and screenState() both current.
    // New running figures are stored in _value even when no signal follows.
    _screen.setValue(std::move(shown));
    if (!same) emit changed();
}

}  // namespace kelu

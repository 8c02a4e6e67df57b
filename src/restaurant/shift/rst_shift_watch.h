// RstShiftWatch: whether the POS cash shift is open, cheaply and at any time, for the
// restaurant's screens (the shift strip, the checkout's warning, the floor's shift action). On the
// hub it asks the POS shift service; on a LAN device it asks the hub ("shift_state").
//
// refresh() runs at most one load at a time; calls made during a load cause exactly one further
// load after it, so the last call is always followed by a load that started after it. A failed
// load gives status unknown with no state, never the last known value.
#pragma once

#include "core/utils/observable.h"
#include "restaurant/shift/rst_shift_state.h"
#include "data/services/shift_service.h"

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

namespace kelu {

struct RstShiftValue {
    std::optional<ShiftWithSummary> state;
    RstShiftStatus status = RstShiftStatus::unknown;
};

class RstShiftWatch : public ObservableSignals {
    Q_OBJECT
public:
    using Loader = std::function<QCoro::Task<RstShiftValue>()>;
    using Source = std::function<QCoro::Task<std::optional<ShiftWithSummary>>()>;
    using Query = std::function<QCoro::Task<nlohmann::ordered_json>()>;

    explicit RstShiftWatch(Loader loader, QObject *parent = nullptr);
    // On the hub: the POS shift service's current shift; open with one, none without.
    static std::unique_ptr<RstShiftWatch> local(Source current, QObject *parent = nullptr);
    // On a LAN device: the hub's answer to "shift_state"; its "status" "open" or "none", anything
    // else (or no map) unknown. The state stays absent.
    static std::unique_ptr<RstShiftWatch> remote(Query query, QObject *parent = nullptr);

    const RstShiftValue &value() const { return _value; }
    // The value as the screens follow it: the status and the open shift, without its figures.
    const Observable<RstShiftState> &screenState() const { return _screen; }
    // Completes when the value is current.
    QCoro::Task<void> refresh();
    bool isBusy() const { return _busy; }

    // The status of a hub's "shift_state" answer.
    static RstShiftStatus statusOfAnswer(const nlohmann::ordered_json &answer);

private:
    void set(RstShiftValue next);

    Loader _loader;
    RstShiftValue _value;
    Observable<RstShiftState> _screen;
    bool _busy = false;
    bool _rerun = false;
};

}  // namespace kelu

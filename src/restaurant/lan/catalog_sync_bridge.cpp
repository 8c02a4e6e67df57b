/*
 * Compares each change notice's busy flag with the one kept from the notice before, and runs the
 * callback on the step from busy to done.
 */
#include "restaurant/lan/catalog_sync_bridge.h"

namespace kelu {

// Starts from the controller's present state, so a run already under way still counts when it
// finishes.
CatalogSyncBridge::CatalogSyncBridge(Observable<SyncState> &controller, std::function<void()> callback)
    : _controller(controller), _callback(std::move(callback)), _wasRunning(controller.value().busy) {
    _listening = QObject::connect(&_controller, &ObservableSignals::changed, &_controller, [this] { changed(); });
}

CatalogSyncBridge::~CatalogSyncBridge() { dispose(); }

void CatalogSyncBridge::dispose() { QObject::disconnect(_listening); }

void CatalogSyncBridge::changed() {
    const SyncState &now = _controller.value();
    const bool finished = _wasRunning && !now.busy && now.progress.phase == SyncPhase::done;
    // Updated before the callback runs, so a notice raised from inside it is compared with the
    // current state.
    _wasRunning = now.busy;
    if (finished && _callback) _callback();
}

}  // namespace kelu

// CatalogSyncBridge: runs a callback each time a catalog download finishes well. The hub's
// restaurant side uses it to reload its caches and announce the new configuration digest to the
// linked devices. A run that ends in an error, notices while a run goes on, or notices with no
// run in between start nothing.
#pragma once

#include "data/services/sync_controller.h"

#include <QMetaObject>

#include <functional>

namespace kelu {

class CatalogSyncBridge {
public:
    // The callback's own work (it may start a task) is not waited for.
    CatalogSyncBridge(Observable<SyncState> &controller, std::function<void()> callback);
    ~CatalogSyncBridge();
    CatalogSyncBridge(const CatalogSyncBridge &) = delete;
    CatalogSyncBridge &operator=(const CatalogSyncBridge &) = delete;

    // Stops listening.
    void dispose();

private:
    void changed();

    Observable<SyncState> &_controller;
    std::function<void()> _callback;
    bool _wasRunning = false;
    QMetaObject::Connection _listening;
};

}  // namespace kelu

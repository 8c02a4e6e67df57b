// The bridge from the catalog download to the hub's announcement: it fires once for each run
// that ends well, and for nothing else.
#include "restaurant/lan/catalog_sync_bridge.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

SyncState running() { return SyncState{true, SyncProgress{SyncPhase::products, 10, 100, std::nullopt}}; }
SyncState ended(SyncPhase phase) { return SyncState{false, SyncProgress{phase, 100, 100, std::nullopt}}; }

} // namespace

TEST(CatalogSyncBridgeTest, FiresOnceForEachRunThatEndsDone) {
    Observable<SyncState> controller;
    int fired = 0;
    CatalogSyncBridge bridge(controller, [&] { ++fired; });

    // A notice with no run before it starts nothing, even when it says done.
    controller.setValue(ended(SyncPhase::done));
    EXPECT_EQ(fired, 0);

    controller.setValue(running());
    SyncState further = running();
    further.progress.done = 50;
    controller.setValue(further); // still running
    EXPECT_EQ(fired, 0);
    controller.setValue(ended(SyncPhase::done));
    EXPECT_EQ(fired, 1);
    // A second notice after the same run: nothing more.
    emit controller.changed();
    EXPECT_EQ(fired, 1);

    // A run that fails does not fire; the next good one does.
    controller.setValue(running());
    SyncState failed = ended(SyncPhase::error);
    failed.progress.message = QStringLiteral("boom");
    controller.setValue(failed);
    EXPECT_EQ(fired, 1);
    controller.setValue(running());
    controller.setValue(ended(SyncPhase::done));
    EXPECT_EQ(fired, 2);

    // After dispose nothing fires.
    bridge.dispose();
    controller.setValue(running());
    controller.setValue(ended(SyncPhase::done));
    EXPECT_EQ(fired, 2);
}

TEST(CatalogSyncBridgeTest, ABridgeMadeDuringARunFiresWhenThatRunEnds) {
    Observable<SyncState> controller(running());
    int fired = 0;
    CatalogSyncBridge bridge(controller, [&] { ++fired; });
    controller.setValue(ended(SyncPhase::done));
    EXPECT_EQ(fired, 1);
}

}  // namespace kelu

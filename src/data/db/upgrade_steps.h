// The upgrade steps from older schema versions, in order. Step N brings a file below version N
// to the schema of version N; a step that adds columns to a table that an earlier step of the
// same upgrade created whole runs only from the version at which that table existed.
#pragma once

#include <vector>

namespace kelu {

class Migrator;

struct UpgradeStep {
    int version;     // runs when the old version is below this
    int fromVersion; // … and not below this (1: every older file)
    void (*run)(Migrator &migrator, int oldVersion);
};

const std::vector<UpgradeStep> &upgradeSteps();

// Runs every step that applies to a file at `oldVersion`, in order.
void runUpgradeSteps(Migrator &migrator, int oldVersion);

// The version one release wrote after dropping two of the restaurant's indexes (the order items'
// station and status, the events' entity). Its files hold the current tables and rows: opening
// one makes the two indexes again and brings it back to the current version.
inline constexpr int kDroppedIndexesVersion = 22;
void restoreDroppedIndexes(Migrator &migrator);

}  // namespace kelu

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

}  // namespace kelu

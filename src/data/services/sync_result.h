// The outcome of one catalog download.
#pragma once

#include <QString>

#include <optional>

struct SyncResult {
    bool ok = false;
    std::optional<QString> message;  // the error text when not ok

    friend bool operator==(const SyncResult &, const SyncResult &) = default;
};

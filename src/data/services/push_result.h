// The outcome of one upload of local sales.
#pragma once

#include <QString>

#include <optional>

struct PushResult {
    // Every request of the push succeeded (single documents may still have been refused and
    // marked in error).
    bool ok = false;
    bool unauthorized = false;       // the server answered HTTP 401
    std::optional<QString> message;  // the error text of the failing request

    friend bool operator==(const PushResult &, const PushResult &) = default;
};

// The phases and the progress of one catalog download.
#pragma once

#include <QString>

#include <algorithm>
#include <optional>
#include <string_view>

namespace kelu {

enum class SyncPhase { idle, groups, products, quickProducts, promotions, printTemplates, done, error };

// "SyncPhase." followed by the name.
constexpr std::string_view syncPhaseText(SyncPhase phase) {
    switch (phase) {
    case SyncPhase::idle: return "SyncPhase.idle";
    case SyncPhase::groups: return "SyncPhase.groups";
    case SyncPhase::products: return "SyncPhase.products";
    case SyncPhase::quickProducts: return "SyncPhase.quickProducts";
    case SyncPhase::promotions: return "SyncPhase.promotions";
    case SyncPhase::printTemplates: return "SyncPhase.printTemplates";
    case SyncPhase::done: return "SyncPhase.done";
    case SyncPhase::error: return "SyncPhase.error";
    }
    return "SyncPhase.idle";
}

struct SyncProgress {
    SyncPhase phase = SyncPhase::idle;
    int done = 0;   // items written so far (the products phase and done only)
    int total = 0;  // items in the reply (the products phase and done only)
    std::optional<QString> message;  // the error text, in the error phase only

    // done / total within 0..1; 0 while total is below 1.
    double fraction() const { return total < 1 ? 0.0 : std::clamp(double(done) / double(total), 0.0, 1.0); }

    friend bool operator==(const SyncProgress &, const SyncProgress &) = default;
};

}  // namespace kelu

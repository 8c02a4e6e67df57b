// An item's kitchen state, changed in the open tickets a kitchen display holds, from the change
// notice the hub sends for it (or a tap's answer), so that the display shows it without reading
// every ticket again. The notice names the item and its new state. A ticket whose items are all
// ready or cancelled is done: the hub closes it, and the display lets it go.
#pragma once

#include "restaurant/rst_call_results.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace kelu {

// The notices that say an item's new kitchen state.
bool kdsIsItemStatusNotice(RstEventType type);

struct KdsItemStatus {
    std::string itemUuid;
    std::string status;
};

// The item and its state named by a notice's payload (or a tap's answer): "item_uuid" and
// "kitchen_status", both non-empty strings; none otherwise.
std::optional<KdsItemStatus> kdsItemStatusOf(const nlohmann::ordered_json &payload);

struct KdsItemChange {
    bool found = false; // some ticket held the item
    int done = 0;       // tickets let go, every item of theirs now ready or cancelled
};

// Sets the item's state on every ticket that holds it, and takes out those it leaves done.
KdsItemChange kdsApplyItemStatus(std::vector<RstOpenTicket> &tickets, const KdsItemStatus &change);

}  // namespace kelu

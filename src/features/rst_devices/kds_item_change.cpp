/*
 * Reads an item's status out of a JSON payload and applies it to a list of tickets in memory,
 * dropping the tickets that the change finishes.
 */
#include "features/rst_devices/kds_item_change.h"

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

std::string stringField(const Json &object, const char *key) {
    const auto it = object.find(key);
    // The type check matters: get<std::string> throws on a number or null, whereas here such a
    // field reads as empty and kdsItemStatusOf turns the payload down.
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool finishedStatus(RstKitchenStatus status) { return status == RstKitchenStatus::ready || status == RstKitchenStatus::cancelled; }

}  // namespace

bool kdsIsItemStatusNotice(RstEventType type) {
    return type == RstEventType::kitchenItemPreparing || type == RstEventType::kitchenItemReady ||
           type == RstEventType::kitchenItemReopened;
}

std::optional<KdsItemStatus> kdsItemStatusOf(const Json &payload) {
    if (!payload.is_object()) return std::nullopt;
    KdsItemStatus change{stringField(payload, "item_uuid"), stringField(payload, "kitchen_status")};
    if (change.itemUuid.empty() || change.status.empty()) return std::nullopt;
    return change;
}

KdsItemChange kdsApplyItemStatus(std::vector<RstOpenTicket> &tickets, const KdsItemStatus &change) {
    KdsItemChange result;
    const QString uuid = QString::fromStdString(change.itemUuid);
    const QString statusText = QString::fromStdString(change.status);
    const RstKitchenStatus status = rstKitchenStatusOf(statusText);
    // A ticket goes only if it holds the item and its items are all ready or cancelled: with one
    // item ready and one preparing, setting the second to ready removes it and done becomes 1. A
    // served item keeps its ticket.
    std::erase_if(tickets, [&](RstOpenTicket &ticket) {
        bool holds = false;
        bool done = true;
        for (RstTicketItem &item : ticket.items) {
            if (item.uuid == uuid) {
                holds = true;
                item.status = status;
                item.statusText = statusText;
            }
            done = done && finishedStatus(item.status);
        }
        result.found = result.found || holds;
        if (holds && done) ++result.done;
        return holds && done;
    });
    return result;
}

}  // namespace kelu

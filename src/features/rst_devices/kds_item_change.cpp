#include "features/rst_devices/kds_item_change.h"

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

std::string stringField(const Json &object, const char *key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool finishedStatus(const std::string &status) { return status == "READY" || status == "CANCELLED"; }

}  // namespace

bool kdsIsItemStatusNotice(const std::string &type) {
    return type == "KITCHEN_ITEM_PREPARING" || type == "KITCHEN_ITEM_READY" || type == "KITCHEN_ITEM_REOPENED";
}

std::optional<KdsItemStatus> kdsItemStatusOf(const Json &payload) {
    if (!payload.is_object()) return std::nullopt;
    KdsItemStatus change{stringField(payload, "item_uuid"), stringField(payload, "kitchen_status")};
    if (change.itemUuid.empty() || change.status.empty()) return std::nullopt;
    return change;
}

KdsItemChange kdsApplyItemStatus(std::vector<Json> &tickets, const KdsItemStatus &change) {
    KdsItemChange result;
    std::erase_if(tickets, [&](Json &ticket) {
        if (!ticket.is_object()) return false;
        const auto items = ticket.find("items");
        if (items == ticket.end() || !items->is_array()) return false;
        bool holds = false;
        bool done = true;
        for (Json &item : *items) {
            if (!item.is_object()) continue;
            if (stringField(item, "uuid") == change.itemUuid) {
                holds = true;
                if (stringField(item, "kitchen_status") != change.status) item["kitchen_status"] = change.status;
            }
            done = done && finishedStatus(stringField(item, "kitchen_status"));
        }
        result.found = result.found || holds;
        if (holds && done) ++result.done;
        return holds && done;
    });
    return result;
}

}  // namespace kelu

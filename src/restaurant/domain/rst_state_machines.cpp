/*
 * Decides which state follows a given state and action, and computes order and table statuses from
 * other facts. Four kinds of entity use nested maps read by one shared lookup, while deliveries
 * walk an ordered list and take the target state rather than an action. Nothing is stored here:
 * callers pass in the current state and keep the returned one themselves.
 */
#include "restaurant/domain/rst_state_machines.h"

#include <algorithm>
#include <map>
#include <utility>

namespace kelu {

namespace RstStateMachines {
namespace {

using Table = std::map<std::string, std::map<std::string, std::string>>;

// A missing state, an unlisted state and an unlisted action all end at the same throw, so a final
// state such as CLOSED needs no row of its own.
std::string next(const char *entity, const Table &table, const std::optional<std::string> &from,
                 const std::string &action) {
    if (from) {
        auto row = table.find(*from);
        if (row != table.end()) {
            auto to = row->second.find(action);
            if (to != row->second.end()) return to->second;
        }
    }
    throw InvalidTransition(entity, from, action);
}

// A new order takes WAITING_PAYMENT back to ORDERING but leaves CHECKOUT as it is. MERGE works
// only from OPEN and ORDERING, and CLOSED is reached only through CHECKOUT.
const Table kSession = {
    {"OPEN", {{"ORDER_ADDED", "ORDERING"}, {"CANCEL", "CANCELLED"}, {"MERGE", "MERGED"}}},
    {"ORDERING",
     {{"ORDER_ADDED", "ORDERING"}, {"REQUEST_BILL", "WAITING_PAYMENT"}, {"START_CHECKOUT", "CHECKOUT"},
      {"CANCEL", "CANCELLED"}, {"MERGE", "MERGED"}}},
    {"WAITING_PAYMENT",
     {{"ORDER_ADDED", "ORDERING"}, {"REQUEST_BILL", "WAITING_PAYMENT"}, {"START_CHECKOUT", "CHECKOUT"},
      {"CANCEL", "CANCELLED"}}},
    {"CHECKOUT",
     {{"ORDER_ADDED", "CHECKOUT"}, {"START_CHECKOUT", "CHECKOUT"}, {"CANCEL_CHECKOUT", "ORDERING"},
      {"CLOSE", "CLOSED"}, {"CANCEL", "CANCELLED"}}},
};

// POSTING accepts no CANCEL: it ends as POSTED or falls back to UNPOSTED, from where posting can
// begin again.
const Table kBill = {
    {"DRAFT", {{"ITEM_ADDED", "UNPOSTED"}, {"CANCEL", "CANCELLED"}}},
    {"UNPOSTED", {{"ITEM_ADDED", "UNPOSTED"}, {"BEGIN_POSTING", "POSTING"}, {"CANCEL", "CANCELLED"}}},
    {"POSTING", {{"POSTED", "POSTED"}, {"POSTING_FAILED", "UNPOSTED"}}},
    {"POSTED", {{"VOID", "VOIDED"}}},
};

// READY can follow NEW directly, and REOPEN returns a ready item to PREPARING. An item in NONE can
// only be cancelled.
const Table kItem = {
    {"PENDING", {{"SEND", "NEW"}, {"SEND_NO_STATION", "NONE"}, {"CANCEL", "CANCELLED"}}},
    {"NONE", {{"CANCEL", "CANCELLED"}}},
    {"NEW", {{"START", "PREPARING"}, {"READY", "READY"}, {"CANCEL", "CANCELLED"}}},
    {"PREPARING", {{"READY", "READY"}, {"CANCEL", "CANCELLED"}}},
    {"READY", {{"REOPEN", "PREPARING"}, {"CANCEL", "CANCELLED"}}},
};

// SEAT works from PENDING too, so confirming is optional, but NO_SHOW needs a confirmed
// reservation.
const Table kReservation = {
    {"PENDING", {{"CONFIRM", "CONFIRMED"}, {"SEAT", "SEATED"}, {"CANCEL", "CANCELLED"}}},
    {"CONFIRMED", {{"SEAT", "SEATED"}, {"CANCEL", "CANCELLED"}, {"NO_SHOW", "NO_SHOW"}}},
    {"SEATED", {{"COMPLETE", "COMPLETED"}}},
};

// The order of this list is the rule itself: moving or inserting a name changes which steps
// deliveryTransition accepts.
const std::vector<std::string> kDeliverySteps = {"NEW",      "CONFIRMED",        "PREPARING", "READY_FOR_DELIVERY",
                                                 "ASSIGNED", "OUT_FOR_DELIVERY", "DELIVERED"};

} // namespace

std::string sessionTransition(const std::optional<std::string> &from, const std::string &action) {
    return next("session", kSession, from, action);
}
std::string billTransition(const std::optional<std::string> &from, const std::string &action) {
    return next("bill", kBill, from, action);
}
std::string itemTransition(const std::optional<std::string> &from, const std::string &action) {
    return next("item", kItem, from, action);
}
std::string reservationTransition(const std::optional<std::string> &from, const std::string &action) {
    return next("reservation", kReservation, from, action);
}

std::string deliveryTransition(const std::optional<std::string> &from, const std::string &target) {
    if (from) {
        if (target == "CANCELLED" && *from != "DELIVERED" && *from != "CANCELLED") return target;
        auto at = std::find(kDeliverySteps.begin(), kDeliverySteps.end(), *from);
        // DELIVERED has no follower, so the end test must come before the next element is read.
        // NEW to CONFIRMED passes, NEW to PREPARING throws.
        if (at != kDeliverySteps.end() && at + 1 != kDeliverySteps.end() && *(at + 1) == target) return target;
    }
    throw InvalidTransition("delivery", from, target);
}

// The first matching test wins, so their order matters. Tracked items in READY, READY and
// PREPARING count as kitchen 3 and ready 2, which gives PARTIALLY_READY.
std::string deriveOrderStatus(const std::vector<ItemState> &items, bool delivered) {
    std::vector<const ItemState *> live;
    for (const ItemState &item : items)
        if (item.status != "CANCELLED") live.push_back(&item);
    if (live.empty()) return "CANCELLED";
    // One unsent item holds the whole order at CONFIRMED, even when delivered is true.
    for (const ItemState *item : live)
        if (item->status == "PENDING") return "CONFIRMED";
    if (delivered) return "COMPLETED";
    int kitchen = 0, ready = 0, preparing = 0;
    for (const ItemState *item : live) {
        // Items without readiness tracking are left out of the count, as they could keep ready
        // from ever reaching kitchen.
        if (!item->tracked || item->status == "NONE") continue;
        ++kitchen;
        if (item->status == "READY") ++ready;
        if (item->status == "PREPARING") ++preparing;
    }
    if (kitchen == 0) return "COMPLETED";
    if (ready == kitchen) return "READY";
    if (ready > 0) return "PARTIALLY_READY";
    if (preparing > 0) return "PREPARING";
    return "SENT_TO_KITCHEN";
}

// Out of service outranks a live session, which outranks cleaning and then a reservation. A
// session in another state, such as CLOSED, falls through as if there were none, so its table can
// show CLEANING.
std::string deriveTableStatus(const std::optional<std::string> &sessionStatus, bool cleaning, bool outOfService,
                              bool reservedSoon) {
    if (outOfService) return "OUT_OF_SERVICE";
    if (sessionStatus) {
        if (*sessionStatus == "OPEN") return "OCCUPIED";
        if (*sessionStatus == "ORDERING" || *sessionStatus == "WAITING_PAYMENT" || *sessionStatus == "CHECKOUT")
            return *sessionStatus;
    }
    if (cleaning) return "CLEANING";
    if (reservedSoon) return "RESERVED";
    return "AVAILABLE";
}

} // namespace RstStateMachines

}  // namespace kelu

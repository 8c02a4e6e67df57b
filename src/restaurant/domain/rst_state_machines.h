// The fixed transition tables of sessions, bills, order items, reservations and deliveries, and
// the derived statuses of an order and of a dining table on the floor. Pure functions; a refused
// change throws InvalidTransition.
#pragma once

#include "restaurant/domain/rst_exception.h"

#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace RstStateMachines {

std::string sessionTransition(const std::optional<std::string> &from, const std::string &action);
std::string billTransition(const std::optional<std::string> &from, const std::string &action);
std::string itemTransition(const std::optional<std::string> &from, const std::string &action);
std::string reservationTransition(const std::optional<std::string> &from, const std::string &action);
// One step forward along NEW … DELIVERED, or to CANCELLED from any state but the two final ones.
std::string deliveryTransition(const std::optional<std::string> &from, const std::string &target);

struct ItemState {
    std::string status;
    bool tracked = false; // the item's station tracks readiness
};
std::string deriveOrderStatus(const std::vector<ItemState> &items, bool delivered);

std::string deriveTableStatus(const std::optional<std::string> &sessionStatus, bool cleaning, bool outOfService,
                              bool reservedSoon = false);

} // namespace RstStateMachines

}  // namespace kelu

/*
 * Checks the restaurant state machines against tables of steps, and the order and table statuses
 * derived from other states. A transition takes the current state and an action and either returns
 * the next state or throws InvalidTransition; it is handed its state on every call, so rows can
 * run in any order. For the session, bill, item and reservation machines, checkTable verifies the
 * listed rows and checkClosed then tries the remaining pairs. Delivery has no table, because its
 * rule can be computed from the position in a list.
 */
#include "restaurant/domain/rst_state_machines.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelu {

using namespace RstStateMachines;

namespace {

struct Step {
    const char *from;
    const char *action;
    const char *to; // nullptr: refused
};

using Machine = std::function<std::string(const std::optional<std::string> &, const std::string &)>;

// Rows with a target compare the returned state. Rows with a null target must throw, and the
// exception must name the entity and spell out the step, as in "InvalidTransition(bill: POSTED
// --CANCEL-->)".
void checkTable(const char *entity, const Machine &machine, const std::vector<Step> &steps) {
    for (const Step &s : steps) {
        // All rows share the same assertions, so the trace is what tells which row failed.
        SCOPED_TRACE(std::string(entity) + " " + s.from + " --" + s.action);
        if (s.to) {
            EXPECT_EQ(machine(std::string(s.from), s.action), s.to);
        } else {
            // A plain try block is used because the caught exception is inspected further;
            // EXPECT_THROW would only confirm its type.
            try {
                machine(std::string(s.from), s.action);
                ADD_FAILURE() << "allowed";
            } catch (const InvalidTransition &e) {
                EXPECT_EQ(e.entity(), entity);
                EXPECT_EQ(e.toString(), std::string("InvalidTransition(") + entity + ": " + s.from + " --" + s.action + "-->)");
            }
        }
    }
}

// Every pair of a state and an action that the table does not list must be refused.
void checkClosed(const Machine &machine, const std::vector<std::string> &states, const std::vector<std::string> &actions,
                 const std::vector<Step> &allowed) {
    for (const auto &state : states)
        for (const auto &action : actions) {
            bool listed = false;
            // A row with a null target does not count as listed, so that pair is tried for refusal
            // here as well.
            for (const Step &s : allowed) listed |= (state == s.from && action == s.action && s.to);
            if (listed) continue;
            // Only the states and actions passed in are combined. A new state or action has to be
            // added to the caller's lists, or its refusals go untested.
            EXPECT_THROW(machine(state, action), InvalidTransition) << state << " " << action;
        }
}

} // namespace

TEST(RstStateMachines, SessionTable) {
    // Asking for the bill or starting checkout twice is allowed and changes nothing. An order
    // added during CHECKOUT keeps the session there, while one added in WAITING_PAYMENT takes it
    // back to ORDERING. An OPEN session cannot go straight to checkout.
    const std::vector<Step> steps = {
        {"OPEN", "ORDER_ADDED", "ORDERING"},           {"OPEN", "CANCEL", "CANCELLED"},
        {"OPEN", "MERGE", "MERGED"},                   {"ORDERING", "ORDER_ADDED", "ORDERING"},
        {"ORDERING", "REQUEST_BILL", "WAITING_PAYMENT"}, {"ORDERING", "START_CHECKOUT", "CHECKOUT"},
        {"ORDERING", "CANCEL", "CANCELLED"},           {"ORDERING", "MERGE", "MERGED"},
        {"WAITING_PAYMENT", "ORDER_ADDED", "ORDERING"}, {"WAITING_PAYMENT", "REQUEST_BILL", "WAITING_PAYMENT"},
        {"WAITING_PAYMENT", "START_CHECKOUT", "CHECKOUT"}, {"WAITING_PAYMENT", "CANCEL", "CANCELLED"},
        {"CHECKOUT", "ORDER_ADDED", "CHECKOUT"},       {"CHECKOUT", "START_CHECKOUT", "CHECKOUT"},
        {"CHECKOUT", "CANCEL_CHECKOUT", "ORDERING"},   {"CHECKOUT", "CLOSE", "CLOSED"},
        {"CHECKOUT", "CANCEL", "CANCELLED"},
        {"OPEN", "START_CHECKOUT", nullptr},           {"OPEN", "REQUEST_BILL", nullptr},
        {"WAITING_PAYMENT", "MERGE", nullptr},         {"CLOSED", "CANCEL", nullptr},
        {"CLOSED", "ORDER_ADDED", nullptr},
    };
    checkTable("session", sessionTransition, steps);
    // Seven states times seven actions make 49 pairs; 17 are allowed above, so 32 must throw.
    checkClosed(sessionTransition, {"OPEN", "ORDERING", "WAITING_PAYMENT", "CHECKOUT", "CLOSED", "CANCELLED", "MERGED"},
                {"ORDER_ADDED", "REQUEST_BILL", "START_CHECKOUT", "CANCEL_CHECKOUT", "CLOSE", "CANCEL", "MERGE"}, steps);
    EXPECT_THROW(sessionTransition(std::nullopt, "CANCEL"), InvalidTransition);
    // The call is repeated just to read the message, which prints an absent state as null; the
    // line before has already proved that it throws.
    try {
        sessionTransition(std::nullopt, "CANCEL");
    } catch (const InvalidTransition &e) {
        EXPECT_EQ(e.toString(), "InvalidTransition(session: null --CANCEL-->)");
    }
}

TEST(RstStateMachines, BillTable) {
    // POSTED is both an action and a state. A failed posting returns the bill to UNPOSTED, from
    // where it can be posted again. After POSTED the only way on is VOID, and during POSTING a
    // cancel is refused.
    const std::vector<Step> steps = {
        {"DRAFT", "ITEM_ADDED", "UNPOSTED"},   {"DRAFT", "CANCEL", "CANCELLED"},
        {"UNPOSTED", "ITEM_ADDED", "UNPOSTED"}, {"UNPOSTED", "BEGIN_POSTING", "POSTING"},
        {"UNPOSTED", "CANCEL", "CANCELLED"},   {"POSTING", "POSTED", "POSTED"},
        {"POSTING", "POSTING_FAILED", "UNPOSTED"}, {"POSTED", "VOID", "VOIDED"},
        {"POSTED", "CANCEL", nullptr},
    };
    checkTable("bill", billTransition, steps);
    checkClosed(billTransition, {"DRAFT", "UNPOSTED", "POSTING", "POSTED", "VOIDED", "CANCELLED"},
                {"ITEM_ADDED", "BEGIN_POSTING", "POSTED", "POSTING_FAILED", "VOID", "CANCEL"}, steps);
}

TEST(RstStateMachines, ItemTable) {
    // SEND_NO_STATION leads to NONE, which can only be cancelled. An item may go from NEW to READY
    // without PREPARING, and REOPEN returns it to PREPARING, not to NEW.
    const std::vector<Step> steps = {
        {"PENDING", "SEND", "NEW"},       {"PENDING", "SEND_NO_STATION", "NONE"}, {"PENDING", "CANCEL", "CANCELLED"},
        {"NONE", "CANCEL", "CANCELLED"},  {"NEW", "START", "PREPARING"},          {"NEW", "READY", "READY"},
        {"NEW", "CANCEL", "CANCELLED"},   {"PREPARING", "READY", "READY"},        {"PREPARING", "CANCEL", "CANCELLED"},
        {"READY", "REOPEN", "PREPARING"}, {"READY", "CANCEL", "CANCELLED"},       {"NONE", "SEND", nullptr},
    };
    checkTable("item", itemTransition, steps);
    checkClosed(itemTransition, {"PENDING", "NONE", "NEW", "PREPARING", "READY", "CANCELLED"},
                {"SEND", "SEND_NO_STATION", "START", "READY", "REOPEN", "CANCEL"}, steps);
}

TEST(RstStateMachines, ReservationTable) {
    // A guest can be seated without a confirmation, but NO_SHOW needs one. A SEATED reservation
    // can only be completed, no longer cancelled.
    const std::vector<Step> steps = {
        {"PENDING", "CONFIRM", "CONFIRMED"}, {"PENDING", "SEAT", "SEATED"},     {"PENDING", "CANCEL", "CANCELLED"},
        {"CONFIRMED", "SEAT", "SEATED"},     {"CONFIRMED", "CANCEL", "CANCELLED"}, {"CONFIRMED", "NO_SHOW", "NO_SHOW"},
        {"SEATED", "COMPLETE", "COMPLETED"}, {"PENDING", "NO_SHOW", nullptr},
    };
    checkTable("reservation", reservationTransition, steps);
    checkClosed(reservationTransition, {"PENDING", "CONFIRMED", "SEATED", "CANCELLED", "NO_SHOW", "COMPLETED"},
                {"CONFIRM", "SEAT", "CANCEL", "NO_SHOW", "COMPLETE"}, steps);
}

TEST(RstStateMachines, DeliveryMovesOneStepOrCancels) {
    // The positions matter: each status is followed by its successor, with CANCELLED placed last
    // at index 7. The second argument of deliveryTransition is the wanted status, not an action
    // name.
    const std::vector<std::string> order = {"NEW",      "CONFIRMED",        "PREPARING", "READY_FOR_DELIVERY",
                                            "ASSIGNED", "OUT_FOR_DELIVERY", "DELIVERED", "CANCELLED"};
    for (std::size_t i = 0; i < order.size(); ++i)
        for (std::size_t j = 0; j < order.size(); ++j) {
            // Without j < 7 the neighbours DELIVERED (6) and CANCELLED (7) would count as a normal
            // step.
            const bool next = i + 1 == j && j < 7;
            const bool cancel = order[j] == "CANCELLED" && order[i] != "DELIVERED" && order[i] != "CANCELLED";
            if (next || cancel)
                EXPECT_EQ(deliveryTransition(order[i], order[j]), order[j]) << order[i] << "->" << order[j];
            else
                EXPECT_THROW(deliveryTransition(order[i], order[j]), InvalidTransition) << order[i] << "->" << order[j];
        }
}

TEST(RstStateMachines, OrderStatusDerivation) {
    struct Case {
        std::vector<ItemState> items;
        bool delivered;
        const char *status;
    };
    // The flag beside each state decides whether the item holds the order back: two NEW items with
    // true give SENT_TO_KITCHEN, but NEW and NONE with false give COMPLETED. Delivery completes an
    // order whose item is still NEW, yet does not override a PENDING or a cancelled one. An order
    // without items is CANCELLED.
    const std::vector<Case> cases = {
        {{{"READY", true}, {"READY", true}, {"NONE", false}}, false, "READY"},
        {{{"READY", true}, {"NEW", true}}, false, "PARTIALLY_READY"},
        {{{"NEW", true}, {"PREPARING", true}}, false, "PREPARING"},
        {{{"NEW", true}, {"NEW", true}}, false, "SENT_TO_KITCHEN"},
        {{{"NEW", false}, {"NONE", false}}, false, "COMPLETED"},
        {{}, false, "CANCELLED"},
        {{{"CANCELLED", true}}, true, "CANCELLED"},
        {{{"PENDING", true}}, true, "CONFIRMED"},
        {{{"NEW", true}}, true, "COMPLETED"},
    };
    for (const Case &c : cases) EXPECT_EQ(deriveOrderStatus(c.items, c.delivered), c.status);
}

TEST(RstStateMachines, TableStatusDerivation) {
    struct Case {
        std::optional<std::string> session;
        bool cleaning, outOfService, reserved;
        const char *status;
    };
    // The rows fix the precedence. Out of service beats an open session, a running session beats
    // cleaning and reserved, and cleaning beats reserved. OPEN is shown as OCCUPIED, and a CLOSED
    // session counts like none.
    const std::vector<Case> cases = {
        {"OPEN", false, true, false, "OUT_OF_SERVICE"},   {"OPEN", false, false, false, "OCCUPIED"},
        {"ORDERING", true, false, true, "ORDERING"},      {"WAITING_PAYMENT", false, false, false, "WAITING_PAYMENT"},
        {"CHECKOUT", false, false, false, "CHECKOUT"},    {std::nullopt, true, false, true, "CLEANING"},
        {std::nullopt, false, false, true, "RESERVED"},   {std::nullopt, false, false, false, "AVAILABLE"},
        {"CLOSED", false, false, false, "AVAILABLE"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(deriveTableStatus(c.session, c.cleaning, c.outOfService, c.reserved), c.status);
}

}  // namespace kelu

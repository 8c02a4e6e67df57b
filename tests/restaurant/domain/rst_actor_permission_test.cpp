/*
 * Checks who may do what in the restaurant part, and the error texts that go with it. The first
 * test fixes the key set each role gets from its flags; the later ones build actors from stored
 * staff JSON, where those defaults apply unless the JSON lists keys, and then join two actors in
 * an approval. The last test fixes the text forms of the exceptions. Expected sets are mostly cut
 * from the front of allKeys, so the order of that list matters here.
 */
#include "restaurant/domain/rst_actor.h"
#include "restaurant/domain/rst_exception.h"

#include <gtest/gtest.h>

namespace kelu {

using RstPermission::defaultsFor;
using RstPermission::Flags;
using RstPermission::KeySet;

namespace {

// Needs n to be no larger than the list, as the end iterator is not checked.
KeySet firstKeys(std::size_t n) {
    const auto &all = RstPermission::allKeys();
    return KeySet(all.begin(), all.begin() + std::ptrdiff_t(n));
}
// Takes the base by value, so the set passed in, such as the waiter's, stays unchanged for the
// next case.
KeySet plus(KeySet base, std::initializer_list<const char *> more) {
    for (const char *k : more) base.insert(k);
    return base;
}

} // namespace

TEST(RstPermission, DefaultSetsPerRole) {
    const KeySet waiter = {"open_session", "create_order", "cancel_item_pending", "request_bill", "transfer_table",
                           "qr_accept"};
    const KeySet kitchen = {"set_kitchen_status", "set_availability"};
    const KeySet cashier = firstKeys(18);
    // Leaves isAdmin out, since that flag alone lifts a role to the full 33 keys, as the HOST case
    // shows.
    const Flags all{.canCancel = true, .canEditPrice = true, .canSellCredit = true};
    struct Case {
        const char *role;
        Flags flags;
        KeySet keys;
    };
    // Flags add only what the role allows: with the same three, a cashier gains five keys, a
    // waiter or HOST one, the kitchen none. An unknown role gets the cashier's set, and names are
    // case-sensitive, so "manager" counts as unknown.
    const std::vector<Case> cases = {
        {"MANAGER", {}, firstKeys(33)},
        {"WAITER", {}, waiter},
        {"WAITER", {.canCancel = true}, plus(waiter, {"cancel_item_sent"})},
        {"WAITER", all, plus(waiter, {"cancel_item_sent"})},
        {"KITCHEN", {}, kitchen},
        {"KITCHEN", all, kitchen},
        {"CASHIER", {}, cashier},
        {"CASHIER", all,
         plus(cashier, {"cancel_item_sent", "cancel_item_preparing", "void_invoice", "edit_price", "credit_sale"})},
        {"HOST", {}, cashier},
        {"HOST", all, plus(cashier, {"cancel_item_sent"})},
        {"HOST", {.isAdmin = true}, firstKeys(33)},
        {"manager", {}, cashier},
    };
    // The size and the 18th key are pinned because firstKeys reads the very list under test: a key
    // inserted early would shift the expected sets along with the real ones.
    EXPECT_EQ(RstPermission::allKeys().size(), 33u);
    EXPECT_EQ(RstPermission::allKeys()[17], "create_delivery_order");
    for (const Case &c : cases) EXPECT_EQ(defaultsFor(c.role, c.flags), c.keys) << c.role;
    // 18 default keys and the 5 brought by flags.
    EXPECT_EQ(defaultsFor("CASHIER", all).size(), 23u);
}

TEST(RstActor, FromStaffReadsKeysFlagsAndLimit) {
    // Listed keys replace the MANAGER defaults instead of adding to them, and the number 7 is kept
    // as the text "7".
    auto listed = RstActor::fromStaff("dev", "A", R"({"keys": ["take_payment", 7], "discount_limit": 12.5})",
                                      "MANAGER", 3);
    EXPECT_EQ(listed.keys, (KeySet{"take_payment", "7"}));
    EXPECT_EQ(listed.discountLimit, 12.5);
    EXPECT_EQ(listed.deviceRole, "pos");
    // Only a JSON true sets a flag; the text "true" does not.
    auto textTrue = RstActor::fromStaff({}, "B", R"({"can_cancel": "true"})", "WAITER", 4);
    EXPECT_FALSE(textTrue.can("cancel_item_sent"));
    auto realTrue = RstActor::fromStaff({}, "B", R"({"can_cancel": true})", "WAITER", 4, "waiter", 2);
    EXPECT_TRUE(realTrue.can("cancel_item_sent"));
    EXPECT_EQ(realTrue.stationId, 2);
    // Unreadable JSON does not throw: the actor falls back to the defaults of the role and has no
    // discount limit.
    auto broken = RstActor::fromStaff({}, "C", "{not json", "KITCHEN", 5);
    EXPECT_EQ(broken.keys, (KeySet{"set_kitchen_status", "set_availability"}));
    EXPECT_EQ(broken.discountLimit, std::nullopt);
}

TEST(RstActor, ApprovalUnitesKeysAndTakesTheLargerLimit) {
    RstActor waiter = RstActor::fromStaff({}, "W", "{}", "WAITER", 10);
    RstActor manager = RstActor::fromStaff({}, "M", R"({"discount_limit": 20})", "MANAGER", 1);
    const RstActor waiterBefore = waiter;  // shares the waiter's keys
    RstActor approved = waiter.approvedBy(manager);
    // The manager already holds every key, so the union equals the manager's set.
    EXPECT_EQ(approved.keys, manager.keys);
    // The approval changed only the approved actor's keys, not those of the actors it came from.
    EXPECT_EQ(waiter.keys, RstPermission::defaultsFor("WAITER"));
    EXPECT_EQ(waiterBefore.keys, waiter.keys);
    EXPECT_FALSE(waiter.can("void_invoice"));
    EXPECT_TRUE(approved.can("void_invoice"));
    EXPECT_EQ(approved.discountLimit, 20.0);
    EXPECT_EQ(approved.approverId, 1);
    EXPECT_EQ(approved.userId, 10);
    // A missing limit loses to a present one, whichever side has it: 20 came from the manager
    // above, 5 comes from the waiter here.
    waiter.discountLimit = 5;
    manager.discountLimit.reset();
    EXPECT_EQ(waiter.approvedBy(manager).discountLimit, 5.0);
}

TEST(RstException, TextForms) {
    EXPECT_EQ(RstException(RstError::pinLocked).toString(), "RstException(PIN_LOCKED)");
    EXPECT_EQ(RstException(RstError::notFound, "table 4").toString(), "RstException(NOT_FOUND: table 4)");
    // Details that are not a JSON object are replaced by an empty one.
    EXPECT_EQ(RstException(RstError::overpayment, {}, nlohmann::ordered_json::array()).details(),
              nlohmann::ordered_json::object());
    // A code not known here is kept as its text.
    EXPECT_EQ(RstException::fromWire("X").toString(), "RstException(X)");
    EXPECT_EQ(InvalidTransition("session", "CLOSED", "ORDER_ADDED").toString(),
              "InvalidTransition(session: CLOSED --ORDER_ADDED-->)");
}

}  // namespace kelu

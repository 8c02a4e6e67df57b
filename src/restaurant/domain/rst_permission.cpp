/*
 * Supplies the permission keys and derives from them the set a staff role starts with. Managers,
 * admins and roles without a list of their own draw on allKeys, while waiters and kitchen staff
 * get literal lists; the flags afterwards only add keys. The order of the list matters, because a
 * prefix of it serves as a default set.
 */
#include "restaurant/domain/rst_permission.h"

namespace kelu {

namespace RstPermission {

const std::vector<std::string> &allKeys() {
    // Built once on the first call, so the returned reference stays valid for later callers.
    static const std::vector<std::string> keys = {
        "open_session",        "create_order",          "cancel_item_pending",   "item_discount",
        "bill_discount",       "request_bill",          "start_checkout",        "take_payment",
        "transfer_table",      "merge_tables",          "reprint_ticket",        "set_availability",
        "qr_accept",           "manage_reservations",   "manage_delivery",       "create_counter_order",
        "create_takeaway_order", "create_delivery_order", "cancel_item_sent",    "cancel_item_preparing",
        "cancel_item_ready",   "edit_price",            "remove_service_charge", "reopen_checkout",
        "void_payment",        "void_invoice",          "cancel_session",        "credit_sale",
        "set_kitchen_status",  "reopen_kitchen_item",   "manage_devices",        "edit_floor_map",
        "view_reports"};
    return keys;
}

KeySet defaultsFor(const std::string &role, Flags flags) {
    const auto &all = allKeys();
    if (flags.isAdmin || role == "MANAGER") return KeySet(all.begin(), all.end());
    KeySet keys;
    if (role == "WAITER") {
        keys = {"open_session", "create_order", "cancel_item_pending", "request_bill", "transfer_table", "qr_accept"};
    } else if (role == "KITCHEN") {
        keys = {"set_kitchen_status", "set_availability"};
    } else {
        // The prefix ends with "create_delivery_order". A key inserted before that point would
        // push it out and grant the new one. CASHIER takes this branch too; with canCancel alone
        // it ends at 18 + 1 + 2 = 21 keys.
        keys = KeySet(all.begin(), all.begin() + 18);
    }
    if (flags.canCancel && role != "KITCHEN") keys.insert("cancel_item_sent");
    if (role == "CASHIER") {
        if (flags.canCancel) keys.insert({"cancel_item_preparing", "void_invoice"});
        if (flags.canEditPrice) keys.insert("edit_price");
        if (flags.canSellCredit) keys.insert("credit_sale");
    }
    return keys;
}

} // namespace RstPermission

}  // namespace kelu

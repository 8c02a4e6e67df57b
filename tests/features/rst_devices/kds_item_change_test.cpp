// An item's new kitchen state put on the tickets a kitchen display holds: what a notice must say,
// every ticket holding the item changed, and a ticket left with nothing to make let go, as the hub
// closes it (all items ready or cancelled; a served one is not done).
#include "features/rst_devices/kds_item_change.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

RstOpenTicket ticket(const char *uuid, std::initializer_list<std::pair<const char *, const char *>> items) {
    Json list = Json::array();
    for (const auto &[item, status] : items) list.push_back({{"uuid", item}, {"kitchen_status", status}});
    return RstOpenTicket::fromJson(Json{{"uuid", uuid}, {"items", list}});
}

std::string statusOf(const std::vector<RstOpenTicket> &tickets, const char *ticketUuid, const char *itemUuid) {
    for (const RstOpenTicket &t : tickets)
        if (t.uuid == QLatin1String(ticketUuid))
            for (const RstTicketItem &item : t.items)
                if (item.uuid == QLatin1String(itemUuid)) {
                    EXPECT_EQ(item.status, rstKitchenStatusOf(item.statusText)) << "the state and its text agree";
                    return item.statusText.toStdString();
                }
    return "gone";
}

}  // namespace

TEST(KdsItemChange, ANoticeNamesTheItemAndItsState) {
    const auto notice = [](const char *type) { return kdsIsItemStatusNotice(rstEventTypeOf(QString::fromLatin1(type))); };
    EXPECT_TRUE(notice("KITCHEN_ITEM_PREPARING"));
    EXPECT_TRUE(notice("KITCHEN_ITEM_READY"));
    EXPECT_TRUE(notice("KITCHEN_ITEM_REOPENED"));
    EXPECT_FALSE(notice("ORDER_CREATED"));
    EXPECT_FALSE(notice("HUB_CONNECTED"));

    const std::optional<KdsItemStatus> named = kdsItemStatusOf(Json{{"item_uuid", "i1"}, {"kitchen_status", "READY"}});
    ASSERT_TRUE(named);
    EXPECT_EQ(named->itemUuid, "i1");
    EXPECT_EQ(named->status, "READY");
    // Anything less is no change to put in place (the display reads the tickets instead).
    for (const Json &payload : {Json(), Json::array(), Json{{"item_uuid", "i1"}}, Json{{"kitchen_status", "READY"}},
                                Json{{"item_uuid", ""}, {"kitchen_status", "READY"}},
                                Json{{"item_uuid", "i1"}, {"kitchen_status", ""}},
                                Json{{"item_uuid", 7}, {"kitchen_status", "READY"}},
                                Json{{"item_uuid", "i1"}, {"kitchen_status", nullptr}}})
        EXPECT_FALSE(kdsItemStatusOf(payload)) << payload.dump();
}

TEST(KdsItemChange, EveryTicketHoldingTheItemChangesAndDoneOnesGo) {
    // What is no ticket, or no item, is not read; a ticket without items is never done.
    std::vector<RstOpenTicket> tickets =
        RstOpenTicket::listOf(Json::array({Json("not a ticket"), Json{{"uuid", "D"}, {"items", "none"}}}));
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_TRUE(tickets[0].items.empty());
    tickets.insert(tickets.begin(), {ticket("A", {{"i1", "NEW"}, {"i2", "CANCELLED"}}),
                                     ticket("B", {{"i3", "PREPARING"}, {"i4", "SERVED"}}),
                                     ticket("C", {{"i1", "NEW"}, {"i5", "NEW"}})});

    KdsItemChange change = kdsApplyItemStatus(tickets, {"i1", "PREPARING"});
    EXPECT_TRUE(change.found);
    EXPECT_EQ(change.done, 0);
    EXPECT_EQ(statusOf(tickets, "A", "i1"), "PREPARING");
    EXPECT_EQ(statusOf(tickets, "C", "i1"), "PREPARING");
    EXPECT_EQ(statusOf(tickets, "C", "i5"), "NEW");

    // A served item is not done: its ticket stays.
    change = kdsApplyItemStatus(tickets, {"i3", "READY"});
    EXPECT_EQ(change.done, 0);
    EXPECT_EQ(statusOf(tickets, "B", "i3"), "READY");

    // Ready beside a cancelled one: ticket A is done and goes; C still has i5 to make.
    change = kdsApplyItemStatus(tickets, {"i1", "READY"});
    EXPECT_TRUE(change.found);
    EXPECT_EQ(change.done, 1);
    EXPECT_EQ(statusOf(tickets, "A", "i1"), "gone");
    EXPECT_EQ(statusOf(tickets, "C", "i1"), "READY");
    ASSERT_EQ(tickets.size(), 3u);

    // An item on no ticket changes nothing.
    const std::vector<RstOpenTicket> before = tickets;
    change = kdsApplyItemStatus(tickets, {"i9", "READY"});
    EXPECT_FALSE(change.found);
    EXPECT_EQ(change.done, 0);
    EXPECT_EQ(tickets, before);
}

}  // namespace kelu

// The single-post bodies built from outbox payloads, and the order of the sync batch's keys.
#include "restaurant/sync/rst_sync_bodies.h"

#include <gtest/gtest.h>

namespace kelu {

using Json = nlohmann::ordered_json;

// Bodies are compared as dumped strings, and ordered_json keeps insertion order, so these tests
// fix the key order as well as the values.
TEST(RstSyncBodies, AvailabilitySendsAnIntegerItemAndOnlyTrueAsAvailable) {
    struct Case {
        Json payload;
        std::string body;
    };
    // A present product_id wins over item_id even when it is no number: "P-9" beside item_id 4
    // gives null, not 4. A fraction is cut, 17.8 to 17, and only a JSON true counts as available,
    // so "true" and 1 give false.
    const std::vector<Case> cases{
        {{{"product_id", "17"}, {"available", true}}, R"({"item_id":17,"available":true})"},
        {{{"product_id", 17.8}, {"available", "true"}}, R"({"item_id":17,"available":false})"},
        {{{"item_id", "5"}, {"available", 1}}, R"({"item_id":5,"available":false})"},
        {{{"product_id", "P-9"}, {"item_id", 4}}, R"({"item_id":null,"available":false})"},
        {Json::object(), R"({"item_id":null,"available":false})"},
    };
    for (const Case &c : cases) EXPECT_EQ(RstSyncBodies::availability(c.payload).dump(), c.body) << c.payload.dump();
}

TEST(RstSyncBodies, QrBodiesTakeOnlyTheirKeysAndTheDisplayNumberAsText) {
    const Json decision{{"qr_request_uuid", "q1"}, {"decision", "REJECTED"}, {"reason", "closed"},
                        {"display_number", 12}, {"resolved_by", 4}};
    // The absent order_uuid and session_uuid are still written, as null, while resolved_by is
    // dropped.
    EXPECT_EQ(RstSyncBodies::qrDecision(decision).dump(),
              R"({"uuid":"q1","decision":"REJECTED","order_uuid":null,"session_uuid":null,"display_number":"12",)"
              R"("reason":"closed"})");
    // A missing display number must read as null, not as text.
    EXPECT_EQ(RstSyncBodies::qrDecision(Json::object())["display_number"], nullptr);
    EXPECT_EQ(RstSyncBodies::qrStatus(Json{{"qr_request_uuid", "q1"}, {"order_status", "PREPARING"}, {"x", 1}}).dump(),
              R"({"uuid":"q1","order_status":"PREPARING"})");
    // Empty lists stay in the batch as [].
    EXPECT_EQ(RstSyncBodies::syncBatch(Json::array(), Json::array(), Json::array(), Json::array(), Json::array()).dump(),
              R"({"sessions":[],"orders":[],"bills":[],"tickets":[],"events":[]})");
}

}  // namespace kelu

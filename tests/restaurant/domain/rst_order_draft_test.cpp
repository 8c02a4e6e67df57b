// The composer's draft and its commands: lines merged by their key, the quantity steps, the
// CREATE_ORDER and SET_DELIVERY_DETAILS payloads, the delivery dialog's reading of its texts, and
// the option picker's taps under each group's rule.
#include "restaurant/domain/rst_option_picking.h"
#include "restaurant/domain/rst_order_draft.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// Follows an order from the composer's draft lines to the payloads of its commands, along with the
// delivery dialog's texts and the option picker's taps. Adding a line compares merge keys and
// either raises the quantity of an equal line or appends a new one. The payload functions then
// turn lines and details into JSON whose key order is checked. The picker hands back sets of value
// ids, which the option validation judges separately. Lines built by this helper cost 10 and use
// the product id as their name.
RstDraftLine line(const char *uuid, const char *product, std::vector<std::int64_t> values = {},
                  std::optional<std::string> note = {}, std::optional<std::int64_t> seat = {}, bool takeaway = false) {
    RstDraftLine out;
    out.uuid = uuid;
    out.productId = product;
    out.name = product;
    out.unitPrice = 10;
    out.valueIds = std::move(values);
    out.note = std::move(note);
    out.seatNo = seat;
    out.takeaway = takeaway;
    return out;
}

// The JSON type keeps keys in the order of insertion, so comparing this list also checks their
// order in a payload.
std::vector<std::string> keysOf(const Json &map) {
    std::vector<std::string> out;
    for (auto it = map.begin(); it != map.end(); ++it) out.push_back(it.key());
    return out;
}

// The three value ids follow from the group's id: group 2 has 21, 22 and 23. A tap on 99 therefore
// matches no value of it.
OptionGroupDef group(std::int64_t id, bool multiple, bool required, std::optional<std::int64_t> min,
                     std::optional<std::int64_t> max) {
    return OptionGroupDef{id, "g", multiple, required, min, max, {{id * 10 + 1, 0}, {id * 10 + 2, 0}, {id * 10 + 3, 0}}};
}

} // namespace

TEST(RstComposerDraft, EqualLinesMergeAndEveryDifferenceKeepsALineOfItsOwn) {
    // The draft's key has one more part than the plain line key, the mark T for takeaway, so the
    // same dish eaten here and taken away stay two lines.
    EXPECT_EQ(line("a", "p1").mergeKey(), "p1||||");
    EXPECT_EQ(line("a", "p1", {}, {}, {}, true).mergeKey(), "p1||||T");
    // The options hash does not depend on the order the values were chosen in.
    EXPECT_EQ(line("a", "p1", {3, 1}).mergeKey(), line("b", "p1", {1, 3}).mergeKey());

    RstComposerDraft draft;
    EXPECT_EQ(draft.add(line("first", "p1")), 0u);
    // add returns the index of the line that took the product. On a merge the earlier line stays
    // and its quantity grows, so the uuid of the second one is dropped.
    EXPECT_EQ(draft.add(line("second", "p1")), 0u);
    ASSERT_EQ(draft.lines().size(), 1u);
    EXPECT_EQ(draft.lines()[0].qty, 2);
    EXPECT_EQ(draft.lines()[0].uuid, "first");
    // Each of these differs from the plain p1 line in one thing: note, seat, options, takeaway or
    // product. With the line already there, that makes six.
    const std::vector<RstDraftLine> others = {line("n", "p1", {}, "no onion"), line("s", "p1", {}, {}, 2),
                                              line("o", "p1", {5}), line("t", "p1", {}, {}, {}, true), line("q", "p2")};
    for (const RstDraftLine &other : others) draft.add(other);
    EXPECT_EQ(draft.lines().size(), 6u);
    // A note of blanks around the same words is the same note.
    RstDraftLine padded = line("pad", "p1", {}, "  no onion ");
    draft.add(padded);
    // Index 1 is the line with the note, the first appended after the plain one.
    EXPECT_EQ(draft.lines()[1].qty, 2);
    EXPECT_EQ(draft.lines().size(), 6u);
}

TEST(RstComposerDraft, MinusOnOneRemovesTheLineAndTheTotalFollowsOptionsAndQuantity) {
    RstComposerDraft draft;
    RstDraftLine priced = line("a", "p1", {7});
    // The options total counts per unit, so it is multiplied by the quantity as well: two of this
    // line cost 2 x (10 + 2.5) = 25.
    priced.optionsTotal = 2.5;
    draft.add(priced);
    draft.add(line("b", "p2"));
    EXPECT_DOUBLE_EQ(draft.total(), 12.5 + 10);
    draft.plus(0);
    EXPECT_DOUBLE_EQ(draft.lines()[0].amount(), 25);
    draft.minus(0);
    EXPECT_EQ(draft.lines()[0].qty, 1);
    // The quantity is 1 by now, so this step removes the line, and index 0 then means the line
    // that followed it.
    draft.minus(0);
    ASSERT_EQ(draft.lines().size(), 1u);
    EXPECT_EQ(draft.lines()[0].uuid, "b");
    draft.minus(5); // past the end: nothing
    EXPECT_EQ(draft.lines().size(), 1u);
}

TEST(RstComposerDraft, TheCreateOrderPayloadKeepsItsKeysInOrder) {
    // The first line sets each optional part and the second sets none, so the two items show which
    // keys appear only when there is something to say.
    const std::vector<RstDraftLine> lines = {line("u1", "12", {11, 23}, "rare", 2, true), line("u2", "3")};
    const Json table = rstCreateOrderPayload("o1", std::string("s1"), "DINE_IN", true, lines, std::nullopt);
    EXPECT_EQ(keysOf(table), (std::vector<std::string>{"order_uuid", "session_uuid", "order_type", "send", "items"}));
    EXPECT_EQ(table["session_uuid"], "s1");
    EXPECT_EQ(table["items"][0],
              Json::parse(R"({"uuid":"u1","product_id":"12","qty":1.0,"options":[{"value_id":11},{"value_id":23}],)"
                          R"("note":"rare","seat_no":2,"takeaway":true})"));
    // options stays as an empty list, while note, seat_no and takeaway are left out.
    EXPECT_EQ(table["items"][1], Json::parse(R"({"uuid":"u2","product_id":"3","qty":1.0,"options":[]})"));

    // A counter order paid first: no session (the key stays), not sent to the kitchen.
    const Json counter = rstCreateOrderPayload("o2", std::nullopt, "COUNTER", false, lines, std::nullopt);
    EXPECT_TRUE(counter.contains("session_uuid"));
    EXPECT_TRUE(counter["session_uuid"].is_null());
    EXPECT_EQ(counter["send"], false);
    EXPECT_FALSE(counter.contains("customer_name"));

    // A delivery order always carries the customer's name and phone, empty ones too.
    const std::optional<RstDeliveryDetails> details = RstDeliveryDetails::read("", "", "Main St 4", "");
    const Json delivery = rstCreateOrderPayload("o3", std::nullopt, "DELIVERY", true, lines, details);
    // The address and the fee are not among the keys of the create command; it takes only the name
    // and the phone from the details.
    EXPECT_EQ(keysOf(delivery), (std::vector<std::string>{"order_uuid", "session_uuid", "order_type", "send", "items",
                                                          "customer_name", "customer_mobile"}));
    EXPECT_EQ(delivery["customer_name"], "");
    EXPECT_EQ(delivery["customer_mobile"], "");
}

TEST(RstDeliveryDetails, TheDialogsTextsAndTheDetailsCommand) {
    // The address is the one text that must be there. Blanks and line breaks alone do not count,
    // and the result is then empty although the other texts are filled.
    EXPECT_FALSE(RstDeliveryDetails::read("Huda", "050", "   \n ", "5"));
    struct Case {
        const char *fee;
        double read;
        bool sent;
    };
    // A fee that is no number or is negative reads as 0, and a fee of 0 is left out of the
    // payload. Arabic digits with the Arabic decimal separator are read like 12.5.
    const std::vector<Case> fees = {{"", 0, false}, {"0", 0, false}, {"abc", 0, false}, {"-4", 0, false},
                                    {" 12.5 ", 12.5, true}, {"١٢٫٥", 12.5, true}};
    for (const Case &c : fees) {
        const std::optional<RstDeliveryDetails> details = RstDeliveryDetails::read(" Huda ", " 0529 ", " Main St 4\n", c.fee);
        ASSERT_TRUE(details) << c.fee;
        EXPECT_EQ(details->name, "Huda");
        EXPECT_EQ(details->mobile, "0529");
        EXPECT_EQ(details->address, "Main St 4");
        EXPECT_DOUBLE_EQ(details->fee, c.read) << c.fee;
        const Json payload = rstDeliveryDetailsPayload("o1", *details);
        // zone_id is sent as null instead of being left out, so a test for the key alone does not
        // show that a zone was chosen.
        EXPECT_TRUE(payload.contains("zone_id") && payload["zone_id"].is_null()) << c.fee;
        EXPECT_EQ(payload.contains("delivery_fee"), c.sent) << c.fee;
        if (c.sent) { EXPECT_EQ(payload["delivery_fee"], 12.5); }
        EXPECT_EQ(keysOf(payload).front(), "order_uuid");
    }
}

TEST(RstOptionPicking, TapsFollowEachGroupsRule) {
    // A required single group: a tap chooses, another replaces it, a tap on the chosen clears it.
    const std::vector<OptionGroupDef> single = {group(1, false, true, std::nullopt, std::nullopt)};
    // The toggle returns a new set and does not touch the one passed in, so a caller that drops
    // the result loses the tap.
    std::set<std::int64_t> chosen = rstToggleOption(single, {}, 1, 11);
    EXPECT_EQ(chosen, (std::set<std::int64_t>{11}));
    chosen = rstToggleOption(single, chosen, 1, 12);
    EXPECT_EQ(chosen, (std::set<std::int64_t>{12}));
    EXPECT_TRUE(RstOptionSelection::validateSelection(single, chosen).isValid());
    // The picker lets a required group be emptied; it is the validation, not the tap, that then
    // reports the missing choice.
    chosen = rstToggleOption(single, chosen, 1, 12);
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(RstOptionSelection::validateSelection(single, chosen).isValid());

    // A multiple group with at most 2: the third value is refused until one is unchosen.
    const std::vector<OptionGroupDef> two = {group(2, true, false, std::nullopt, 2)};
    chosen = rstToggleOption(two, {}, 2, 21);
    chosen = rstToggleOption(two, chosen, 2, 22);
    // A refused tap returns the same set. The values already chosen are not pushed out, unlike in
    // a single group, where a new tap replaces the old value.
    EXPECT_EQ(rstToggleOption(two, chosen, 2, 23), chosen);
    chosen = rstToggleOption(two, chosen, 2, 21);
    chosen = rstToggleOption(two, chosen, 2, 23);
    EXPECT_EQ(chosen, (std::set<std::int64_t>{22, 23}));
    // A value of another group, or of none, changes nothing.
    EXPECT_EQ(rstToggleOption(two, chosen, 2, 99), chosen);

    struct Bounds {
        OptionGroupDef group;
        std::int64_t min;
        std::int64_t max;
    };
    // With no maximum, or one of 0, a multiple group may take all of its values, here 3. A single
    // group has a maximum of 1 even when 5 is given. Being required raises a missing minimum to 1,
    // and a negative minimum counts as 0.
    const std::vector<Bounds> bounds = {{group(3, true, false, std::nullopt, 0), 0, 3},
                                        {group(3, true, false, std::nullopt, std::nullopt), 0, 3},
                                        {group(3, true, false, 2, 3), 2, 3},
                                        {group(3, false, true, std::nullopt, 5), 1, 1},
                                        {group(3, false, false, -2, std::nullopt), 0, 1}};
    for (const Bounds &b : bounds) {
        EXPECT_EQ(rstGroupMinimum(b.group), b.min);
        EXPECT_EQ(rstGroupMaximum(b.group), b.max);
    }
}

}  // namespace kelu

// Request bodies: keys in the order they were put, each with its presence rule.
#include "base/json/request_body.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

// The presence rule decides only for null and for text that is blank once trimmed. Zero, false and
// an empty list stay in the body even under omitEmpty.
TEST(RequestBody, PresenceRulesCaseList) {
    struct Case {
        const char *what;
        Json value;
        Presence presence;
        const char *expected;  // the body's text
    };
    const Case cases[] = {
        {"a text", "  Acme ", Presence::omitEmpty, R"({"k":"Acme"})"},
        {"a blank text left out", "   ", Presence::omitEmpty, R"({})"},
        {"a blank text kept empty", "  ", Presence::always, R"({"k":""})"},
        {"a blank text as null", "  ", Presence::nullEmpty, R"({"k":null})"},
        {"none left out", nullptr, Presence::omitEmpty, R"({})"},
        {"none kept as null", nullptr, Presence::always, R"({"k":null})"},
        {"zero is a value", 0, Presence::omitEmpty, R"({"k":0})"},
        {"false is a value", false, Presence::omitEmpty, R"({"k":false})"},
        {"an empty list is a value", Json::array(), Presence::omitEmpty, R"({"k":[]})"},
    };
    for (const Case &c : cases) {
        // A new body for each row, since every row puts the same key.
        RequestBody body;
        body.put("k", c.value, c.presence);
        EXPECT_EQ(body.json().dump(), c.expected) << c.what;
    }
}

TEST(RequestBody, KeysKeepTheirOrderWithNullsAndNestedBodies) {
    // put() without a rule keeps a null, so commission_rule shows up as null in the nested object.
    RequestBody salesman;
    salesman.put("is_active", true).put("commission_rule", nullptr);
    RequestBody body;
    // text() and id() without a rule leave a missing value out, so code and area_id do not appear
    // below, while credit_limit asks for always and becomes null. A plain number stays a JSON
    // number (12.5). With a NumberText it becomes a string: 2.0 as qty gives "2", and 1.23456 as
    // amount is rounded to four decimals, "1.2346".
    body.text("code", std::optional<std::string>())
        .text("name", " زبون ", Presence::always)
        .id("area_id", std::nullopt)
        .id("group_id", 4)
        .number("credit_limit", std::nullopt, Presence::always)
        .number("rate", 12.5)
        .number("qty", 2.0, Presence::omitEmpty, RequestBody::NumberText::qty)
        .number("unit_cost", 1.23456, Presence::omitEmpty, RequestBody::NumberText::amount)
        .put("roles", Json::array({"customer", "salesman"}))
        .object("salesman", salesman);
    EXPECT_EQ(body.json().dump(), R"({"name":"زبون","group_id":4,"credit_limit":null,"rate":12.5,"qty":"2",)"
                                  R"("unit_cost":"1.2346","roles":["customer","salesman"],)"
                                  R"("salesman":{"is_active":true,"commission_rule":null}})");
}

}  // namespace

}  // namespace kelu

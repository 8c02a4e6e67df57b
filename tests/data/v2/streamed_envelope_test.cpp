// Reading a reply envelope with one array of its data handed on element by element.
#include "data/v2/streamed_envelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kelu {

namespace {

struct Read {
    StreamedEnvelope result;
    std::vector<Json> elements;
    std::vector<std::string> events;  // "start" and "element" in the order they came
};

Read readItems(const std::string &text) {
    Read out;
    out.result = StreamedEnvelope::read(
        text, "items", [&] { out.events.push_back("start"); },
        [&](Json &&element) {
            out.events.push_back("element");
            out.elements.push_back(std::move(element));
        });
    return out;
}

}  // namespace

TEST(StreamedEnvelope, HandsOnTheElementsAndKeepsEverythingElseAsParsed) {
    const std::string text = R"({"success": true, "data": {"z": 1, "items": [
        {"id": "7", "b": [1, {"x": null}], "a": 2.5, "units": [{"id": 3, "items": [9]}]},
        4, "x", [1, 2], {}, null],
        "removed": {"items": [17]}, "a": {"items": [5]}, "n": -3, "u": 18446744073709551615},
        "items": ["top level, not streamed"]})";
    const Read read = readItems(text);

    Json whole = Json::parse(text);
    const Json items = whole["data"]["items"];
    whole["data"].erase("items");
    EXPECT_EQ(read.result.envelope.dump(), whole.dump());  // values and key order
    EXPECT_TRUE(read.result.arraySeen);
    ASSERT_EQ(read.elements.size(), items.size());
    EXPECT_EQ(read.result.elements, std::int64_t(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(read.elements[i].dump(), items[i].dump()) << i;
    EXPECT_EQ(read.events.front(), "start");
    EXPECT_EQ(std::count(read.events.begin(), read.events.end(), "start"), 1);
}

TEST(StreamedEnvelope, WithoutTheArrayOrWithDataOfAnotherKindNothingIsHandedOn) {
    for (const char *text : {R"({"success": true, "data": {"groups": []}})", R"({"success": true, "data": [1]})",
                             R"({"success": false, "code": "ERR", "items": [1]})", R"({"success": true, "data": {"items": {"a": 1}}})",
                             "[]", "3"}) {
        const Read read = readItems(text);
        EXPECT_FALSE(read.result.arraySeen) << text;
        EXPECT_TRUE(read.elements.empty()) << text;
        EXPECT_EQ(read.result.envelope, Json::parse(text)) << text;
    }
    const Read empty = readItems(R"({"data": {"items": []}})");
    EXPECT_TRUE(empty.result.arraySeen);
    EXPECT_EQ(empty.events, std::vector<std::string>{"start"});
}

TEST(StreamedEnvelope, BytesThatAreNoWholeJsonTextAreUnreadable) {
    const std::string whole = R"({"success": true, "data": {"items": [{"id": "1"}, {"id": "2"}], "groups": []}})";
    for (const std::string &text : {whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 1),
                                    std::string(), std::string("<html>busy</html>"), whole + "x"}) {
        EXPECT_THROW(readItems(text), StreamedEnvelope::Unreadable) << text;
    }
    // What the sink throws ends the reading and passes through.
    EXPECT_THROW(StreamedEnvelope::read(whole, "items", {}, [](Json &&) { throw std::logic_error("stop"); }),
                 std::logic_error);
}

}  // namespace kelu

// Reading a reply envelope with one array of its data handed on element by element, as values
// or as texts.
#include "data/v2/streamed_envelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kelu {

namespace {

// Compares reading a reply piece by piece with parsing it whole: the envelope must equal the
// parsed reply without data's array, and the sink must have got that array's elements. A helper
// such as readItems passes the reply to read or readTexts and records what the callbacks deliver,
// and the test then checks the record. The StreamedEnvelopeReading tests run once with values and
// once with texts; the StreamedEnvelopeTexts tests look at the raw texts and at sources that
// arrive in chunks.
struct Read {
    StreamedEnvelope result;
    std::vector<Json> elements;
    std::vector<std::string> events;  // "start" and "element" in the order they came
};

// Each way of reading: the elements as values, or as texts (parsed here).
class StreamedEnvelopeReading : public ::testing::TestWithParam<bool> {
protected:
    using Unreadable = StreamedEnvelope::Unreadable;

    // Can be static because GetParam is static too; it has a value just while a parameterized test
    // runs. An exception from either way passes through, so no half-filled Read is returned.
    static Read readItems(const std::string &text) {
        Read out;
        const auto onStart = [&] { out.events.push_back("start"); };
        if (GetParam()) {
            // The texts are read as a sink reads them: what is no JSON value is unreadable.
            out.result = StreamedEnvelope::readTexts(text, "items", onStart, [&](std::string_view element) {
                out.events.push_back("element");
                // With exceptions turned off, bad text comes back as a discarded value; the next
                // line turns it into Unreadable, so both ways can share one expectation.
                Json value = Json::parse(element.begin(), element.end(), nullptr, false);
                if (value.is_discarded()) throw Unreadable("element");
                out.elements.push_back(std::move(value));
            });
        } else {
            out.result = StreamedEnvelope::read(text, "items", onStart, [&](Json &&element) {
                out.events.push_back("element");
                out.elements.push_back(std::move(element));
            });
        }
        return out;
    }
};

INSTANTIATE_TEST_SUITE_P(Ways, StreamedEnvelopeReading, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "AsTexts" : "AsValues"; });

}  // namespace

// The name items also occurs inside an element, inside two members of data and at the top level;
// those must stay where they are. The value of u is the largest unsigned 64-bit number, which
// would lose digits as a double.
TEST_P(StreamedEnvelopeReading, HandsOnTheElementsAndKeepsEverythingElseAsParsed) {
    const std::string text = R"({"success": true, "data": {"z": 1, "items": [
        {"id": "7", "b": [1, {"x": null}], "a": 2.5, "units": [{"id": 3, "items": [9]}]},
        4, "x", [1, 2], {}, null],
        "removed": {"items": [17]}, "a": {"items": [5]}, "n": -3, "u": 18446744073709551615},
        "items": ["top level, not streamed"]})";
    const Read read = readItems(text);

    Json whole = Json::parse(text);
    // Copied out first, since the erase below removes the array to make whole the expected
    // envelope.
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

// The array is missing in a different way in each reply: no such member, data a list, no data,
// items an object, or a root that is no object. An items object must therefore stay in the
// envelope.
TEST_P(StreamedEnvelopeReading, WithoutTheArrayOrWithDataOfAnotherKindNothingIsHandedOn) {
    for (const char *text : {R"({"success": true, "data": {"groups": []}})", R"({"success": true, "data": [1]})",
                             R"({"success": false, "code": "ERR", "items": [1]})", R"({"success": true, "data": {"items": {"a": 1}}})",
                             "[]", "3"}) {
        const Read read = readItems(text);
        EXPECT_FALSE(read.result.arraySeen) << text;
        EXPECT_TRUE(read.elements.empty()) << text;
        EXPECT_EQ(read.result.envelope, Json::parse(text)) << text;
    }
    // An empty array still reports its start, which tells an empty list from a missing one.
    const Read empty = readItems(R"({"data": {"items": []}})");
    EXPECT_TRUE(empty.result.arraySeen);
    EXPECT_EQ(empty.events, std::vector<std::string>{"start"});
}

TEST_P(StreamedEnvelopeReading, BytesThatAreNoWholeJsonTextAreUnreadable) {
    const std::string whole = R"({"success": true, "data": {"items": [{"id": "1"}, {"id": "2"}], "groups": []}})";
    // The reply has 78 bytes, so the first text stops after 39, just inside the first element's
    // key; the second lacks the final brace.
    for (const std::string &text : {whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 1),
                                    std::string(), std::string("<html>busy</html>"), whole + "x"}) {
        EXPECT_THROW(readItems(text), Unreadable) << text;
    }
    // What the sink throws ends the reading and passes through.
    EXPECT_THROW(StreamedEnvelope::read(whole, "items", {}, [](Json &&) { throw std::logic_error("stop"); }),
                 std::logic_error);
    EXPECT_THROW(StreamedEnvelope::readTexts(whole, "items", {}, [](std::string_view) { throw std::logic_error("stop"); }),
                 std::logic_error);
}

// The parser decides each case: what it rejects must throw here, and what it accepts must give the
// same envelope and elements. A new case therefore needs just its text.
TEST_P(StreamedEnvelopeReading, ReadsExactlyWhatTheJsonParserReads) {
    using namespace std::string_literals;
    const std::string whole = R"({"success": true, "data": {"items": [{"id": "A1"}, 2], "groups": []}})";
    // The s suffix keeps the full length of the literal; without it the string would end at the
    // first zero byte. Adjacent literals are joined before it applies, so it covers the raw pieces
    // too.
    const std::string cases[] = {
        whole,
        "\xEF\xBB\xBF" + whole,              // a byte-order mark: passed over
        "\xEF\xBB\xBF \n" + whole,          // … and blanks after it
        "\xEF\xBB" + whole,                  // only the start of one
        " \xEF\xBB\xBF" + whole,             // not at the start
        R"({"data": {"items": [1)" "\0"s R"(garbage, {"id": "A1"}]}})",
        R"({"data": {"items": [true)" "\0"s R"(, {"id": "A1"}]}})",
        R"({"data": {"items": [{"id": "A1"})" "\0"s R"(]}})",
        R"({"data": {"items": [{"id": "A1")" "\0"s R"(}]}})",
        R"({"data": {"items": [{"id": "A)" "\0"s R"(1"}]}})",
        R"({"data": {"x": 1)" "\0"s R"(, "items": [{"id": "A1"}]}})",
        R"({"data": {"items": [)" "\0"s R"({"id": "A1"}]}})",
        whole + "\0garbage"s,                 // the parser's input ends at the NUL
        whole + " \0[[["s,
        R"({"data": {"items": [1e5, -0.5E-3, null, false]}})",
        R"({"data": {"items": [1x]}})",
        R"({"data": {"items": [01]}})",
        R"({"data": {"items": [nul]}})",
    };
    for (const std::string &text : cases) {
        SCOPED_TRACE(::testing::PrintToString(text));
        const Json parsed = Json::parse(text, nullptr, false);
        if (parsed.is_discarded()) {
            EXPECT_THROW(readItems(text), Unreadable);
            continue;
        }
        const Read read = readItems(text);
        Json without = parsed;
        without["data"].erase("items");
        EXPECT_EQ(read.result.envelope.dump(), without.dump());
        // parsed is const, so these lookups need existing keys; the cases the parser accepts do
        // have an array at data.items.
        EXPECT_EQ(Json(read.elements).dump(), parsed["data"]["items"].dump());
    }
}

TEST_P(StreamedEnvelopeReading, AReplyNestedDeeperThanTheLimitIsUnreadableWhereverItNests) {
    const auto nested = [](int levels) { return std::string(std::size_t(levels), '[') + std::string(std::size_t(levels), ']'); };
    // Levels of the whole reply: the envelope, its data and the array hold an element three deep.
    const int limit = StreamedEnvelope::kMaxDepth;
    // Each builder subtracts the levels already open around its brackets. For levels 8, inItem has
    // four open (envelope, data, array, element) and adds 4; asItem adds 5, inData 6 and atTop 7.
    const auto inItem = [&](int levels) { return R"({"data": {"items": [{"id": "1", "name": )" + nested(levels - 4) + "}]}}"; };
    const auto asItem = [&](int levels) { return R"({"data": {"items": [)" + nested(levels - 3) + "]}}"; };
    const auto inData = [&](int levels) { return R"({"data": {"settings": )" + nested(levels - 2) + R"(, "items": []}})"; };
    const auto atTop = [&](int levels) { return R"({"data": {}, "x": )" + nested(levels - 1) + "}"; };
    for (const auto &reply : {std::function<std::string(int)>(inItem), std::function<std::string(int)>(asItem),
                              std::function<std::string(int)>(inData), std::function<std::string(int)>(atTop)}) {
        EXPECT_NO_THROW(readItems(reply(limit))) << reply(8);
        EXPECT_THROW(readItems(reply(limit + 1)), Unreadable) << reply(8);
        // A reader that called itself for each bracket without a bound would run out of stack here
        // instead of throwing.
        EXPECT_THROW(readItems(reply(1'000'000)), Unreadable) << reply(8);
    }
    // Brackets inside texts are no levels.
    EXPECT_NO_THROW(readItems(R"({"data": {"items": [")" + std::string(2000, '[') + R"("]}})"));
}

TEST(StreamedEnvelopeTexts, EachElementIsHandedOnAsItStandsAndTheMemberLeavesTheEnvelopeWhereverItStands) {
    std::vector<std::string> texts;
    // Clears texts first, so that after a call they belong to that reply alone.
    const auto read = [&](const std::string &text) {
        texts.clear();
        return StreamedEnvelope::readTexts(text, "items", {}, [&](std::string_view element) { texts.emplace_back(element); });
    };
    // Blanks around an element go, those inside it stay, and -1.50e3 is not rewritten. The ]}
    // within the first element's text must not end the array.
    const auto envelope = read(R"({"data": { "items" : [ {"a" : [1, "]}\"" ]} ,"x\"y", -1.50e3 ,[{}] ], "b": 1}})");
    EXPECT_EQ(texts, (std::vector<std::string>{R"({"a" : [1, "]}\"" ]})", R"("x\"y")", "-1.50e3", "[{}]"}));
    EXPECT_EQ(envelope.envelope, Json::parse(R"({"data": {"b": 1}})"));
    for (const char *text : {R"({"data": {"items": [1], "b": 1}})", R"({"data": {"b": 1, "items": [1]}})",
                             R"({"data": {"a": 0, "items": [1], "b": 1, "items": [2]}})",
                             R"({"data": {"items": [1], "b": 1, "it\u0065ms": [2]}})", R"({"data":{"items":[1]}})"}) {
        const Json expected = Json::parse(text);
        Json without = expected;
        without["data"].erase("items");
        EXPECT_EQ(read(text).envelope.dump(), without.dump()) << text;
        EXPECT_EQ(texts.front(), "1") << text;
    }
    // Bytes cut inside an element, or an element missing between commas.
    for (const char *text : {R"({"data": {"items": [{"a": "b)", R"({"data": {"items": [1,,2]}})", R"({"data": {"items": [1,]}})",
                             R"({"data": {"items": [1 2]}})"}) {
        EXPECT_THROW(read(text), StreamedEnvelope::Unreadable) << text;
    }
}

TEST(StreamedEnvelopeTexts, AStreamReadsAsTheWholeText) {
    struct Read {
        StreamedEnvelope result;
        std::vector<std::string> elements;
    };
    const auto readFrom = [](StreamedEnvelope::Source source) {
        Read out;
        out.result = StreamedEnvelope::readTexts(source, "items", {}, [&](std::string_view element) { out.elements.emplace_back(element); });
        return out;
    };
    std::string text = R"({"success": true, "data": {"items": [)";
    // The comma goes before each element but the first. The text reaches nearly 629,000 bytes,
    // with two-byte letters that a read boundary may split.
    for (int n = 0; n < 20000; ++n) text += (n ? ",{\"id\": " : "{\"id\": ") + std::to_string(n) + ", \"name\": \"صنف\"}";
    text += R"(], "groups": [1, 2]}})";
    std::istringstream stream(text);
    const Read whole = readFrom(text);
    const Read streamed = readFrom(StreamedEnvelope::Source(stream));
    EXPECT_EQ(streamed.result.envelope, whole.result.envelope);
    ASSERT_EQ(streamed.elements.size(), 20000u);
    EXPECT_EQ(streamed.elements, whole.elements);

    // A stream that hands over a few bytes at a time: most elements are cut across its reads.
    class Trickle : public std::streambuf {
    public:
        explicit Trickle(const std::string &bytes) : _bytes(bytes) {}

    protected:
        // A short count is not the end: a request for 4096 bytes gets 7, and 0 comes after the
        // last byte.
        std::streamsize xsgetn(char *out, std::streamsize wanted) override {
            const std::size_t n = std::min({std::size_t(wanted), std::size_t(7), _bytes.size() - _at});
            std::copy_n(_bytes.data() + _at, n, out);
            _at += n;
            return std::streamsize(n);
        }

    private:
        // Refers to the caller's string, which must outlive the buffer unchanged.
        const std::string &_bytes;
        // Never passes the size, since n is limited to the rest, so the unsigned subtraction above
        // cannot wrap.
        std::size_t _at = 0;
    };
    Trickle trickle(text);
    std::istream trickling(&trickle);
    const Read cut = readFrom(StreamedEnvelope::Source(trickling));
    EXPECT_EQ(cut.result.envelope, whole.result.envelope);
    EXPECT_EQ(cut.elements, whole.elements);
}

// From a pipe its chunks are read where they lie: whatever the chunks' sizes, elements and
// envelope members cut across them read as from the whole text, and a body cut short is unreadable.
TEST(StreamedEnvelopeTexts, APipesChunksReadAsTheWholeText) {
    // In name the two backslashes form one escape, so the next quote ends the text; in note the
    // third backslash escapes the quote, so the text goes on. Looking back a single byte could not
    // tell them apart.
    std::string text = R"({"success": true, "data": {"groups": [{"id": 1}], "items": [)";
    for (int n = 0; n < 3000; ++n)
        text += (n ? ",{\"id\": " : "{\"id\": ") + std::to_string(n) +
                R"(, "name": "صنف \"ب\" ]} \\", "note": "{[\\\"", "units": [{"u": [1, {}]}]})";
    text += R"(], "customers": [{"id": 7}]}, "message": "ok"})";
    std::vector<std::string> wholeElements;
    const StreamedEnvelope whole =
        StreamedEnvelope::readTexts(text, "items", {}, [&](std::string_view element) { wholeElements.emplace_back(element); });
    ASSERT_EQ(wholeElements.size(), 3000u);
    // Each element whole, its escaped quotes and backslashes and the brackets in its texts
    // passed over as texts.
    for (std::size_t n = 0; n < wholeElements.size(); ++n) {
        const Json element = Json::parse(wholeElements[n]);
        ASSERT_EQ(element.at("id"), n);
        ASSERT_EQ(element.at("name"), "صنف \"ب\" ]} \\");
        ASSERT_EQ(element.at("note"), "{[\\\"");
    }

    struct Case {
        std::size_t chunk;
        bool cut;  // the body ends early: the pipe fails past its middle
    };
    for (const Case c : {Case{1, false}, Case{7, false}, Case{4096, false}, Case{text.size(), false}, Case{4096, true}}) {
        SCOPED_TRACE(testing::Message() << "chunk " << c.chunk << (c.cut ? ", cut" : ""));
        BytePipe pipe;
        std::thread producer([&] {
            const std::size_t end = c.cut ? text.size() / 2 : text.size();
            for (std::size_t at = 0; at < end; at += c.chunk) {
                auto bytes = std::make_shared<const std::string>(text.substr(at, std::min(c.chunk, end - at)));
                // Taken before the move, as the order in which arguments are evaluated is
                // unspecified. Moving the pointer leaves the string at its address, so the view
                // stays valid while the new owner holds it.
                const std::string_view view(*bytes);
                pipe.push(view, std::move(bytes));
            }
            if (c.cut) pipe.fail("connection reset");
            else pipe.finish();
        });
        std::vector<std::string> elements;
        const auto read = [&] {
            return StreamedEnvelope::readTexts(StreamedEnvelope::Source(pipe), "items", {},
                                               [&](std::string_view element) { elements.emplace_back(element); });
        };
        if (c.cut) {
            EXPECT_THROW(read(), StreamedEnvelope::Unreadable);
            // Needed on this path as well as the normal one: destroying a std::thread that is
            // still joinable ends the program.
            producer.join();
            // Elements handed on before the failure are not taken back, so the sink is left with a
            // correct beginning of the list.
            EXPECT_LT(elements.size(), wholeElements.size());
            EXPECT_TRUE(std::equal(elements.begin(), elements.end(), wholeElements.begin()));
            continue;
        }
        const StreamedEnvelope streamed = read();
        producer.join();
        EXPECT_EQ(streamed.envelope, whole.envelope);
        EXPECT_EQ(elements, wholeElements);
        EXPECT_EQ(streamed.elements, 3000);
    }
}

}  // namespace kelu

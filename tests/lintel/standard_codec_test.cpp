// The standard message and method codecs: every value kind survives a round trip with its kind
// intact, and malformed bytes give CodecError, never a crash or a half-read value.
#include "runner/standard_message_codec.h"
#include "runner/standard_method_codec.h"

#include <gtest/gtest.h>

#include <limits>

namespace kelu {

using namespace kelu::runner;

namespace {

// A list that holds a bool, a map and a byte list, so containers inside containers are covered.
// The map mixes key kinds, has a null value and holds 2^40, which does not fit in an int32.
EncodableValue nestedSample() {
    EncodableMap inner{{EncodableValue("k"), EncodableValue(int64_t(1) << 40)},
                       {EncodableValue(int32_t(7)), EncodableValue()}};
    return EncodableValue(EncodableList{EncodableValue(true), EncodableValue(std::move(inner)),
                                        EncodableValue(std::vector<uint8_t>{0, 255, 10})});
}

}  // namespace

TEST(StandardMessageCodec, RoundTripsEveryKind) {
    // The limits and empty containers are here on purpose, as are sizes on both sides of the
    // length encodings: 300 does not fit in one byte, and 70000 is above the two-byte limit of
    // 65535.
    const std::vector<EncodableValue> values = {
        EncodableValue(),
        EncodableValue(true),
        EncodableValue(false),
        EncodableValue(int32_t(0)),
        EncodableValue(std::numeric_limits<int32_t>::min()),
        EncodableValue(std::numeric_limits<int64_t>::max()),
        EncodableValue(int64_t(3)),  // stays int64, not int32
        EncodableValue(3.1496062992125986),
        EncodableValue(-0.0),
        EncodableValue(std::numeric_limits<double>::infinity()),
        EncodableValue(""),
        EncodableValue("<p dir=\"rtl\">مرحبا بالعالم</p>"),
        EncodableValue(std::string(300, 'x')),     // two-byte size
        EncodableValue(std::string(70000, 'y')),   // four-byte size
        EncodableValue(std::vector<uint8_t>{}),
        EncodableValue(std::vector<uint8_t>{1, 2, 3}),
        EncodableValue(std::vector<int32_t>{-1, 0, 1}),
        EncodableValue(std::vector<int64_t>{std::numeric_limits<int64_t>::min()}),
        EncodableValue(std::vector<double>{0.5, 1e300}),
        EncodableValue(EncodableList{}),
        EncodableValue(EncodableMap{}),
        nestedSample(),
    };
    for (const EncodableValue &value : values) {
        const std::vector<uint8_t> bytes = StandardMessageCodec::encode(value);
        const EncodableValue back = StandardMessageCodec::decode(bytes.data(), bytes.size());
        // The index is the kind held by the value. Checking it apart from equality makes a changed
        // kind show up as its own failure.
        EXPECT_EQ(back.index(), value.index());
        EXPECT_TRUE(back == value) << "kind " << value.index();
    }
}

TEST(StandardMessageCodec, IntegersKeepTheirWidth) {
    const auto small = StandardMessageCodec::encode(EncodableValue(int32_t(3)));
    const auto wide = StandardMessageCodec::encode(EncodableValue(int64_t(3)));
    // One type byte and four bytes of value; the int64 below takes one and eight. The width comes
    // from the C++ type, not from the size of the number, as 3 would fit in either.
    EXPECT_EQ(small.size(), 5u);
    EXPECT_EQ(wide.size(), 9u);
    EXPECT_TRUE(StandardMessageCodec::decode(small.data(), small.size()).is<int32_t>());
    EXPECT_TRUE(StandardMessageCodec::decode(wide.data(), wide.size()).is<int64_t>());
}

TEST(StandardMessageCodec, RefusesMalformedBytes) {
    // Every proper prefix of a well-formed message is truncated.
    const std::vector<uint8_t> whole = StandardMessageCodec::encode(nestedSample());
    // Starts at length 0, so an empty message is refused too. The printed length tells which cut
    // was wrongly accepted.
    for (size_t length = 0; length < whole.size(); ++length)
        EXPECT_THROW(StandardMessageCodec::decode(whole.data(), length), CodecError) << length;

    std::vector<uint8_t> stray = whole;
    // The value before the extra byte is complete, so this fails only if the decoder checks that
    // it has used up the whole message.
    stray.push_back(0);
    EXPECT_THROW(StandardMessageCodec::decode(stray.data(), stray.size()), CodecError);

    // Sizes and counts here promise more than the bytes that follow. A size byte of 255 announces
    // a four-byte size: the string claims 2147483647 bytes and has one, and the list claims
    // 4294967295 elements and has none. The int64 list needs 16 bytes for its two elements and has
    // three. A decoder must compare such counts with what is left before it relies on them.
    const std::vector<std::vector<uint8_t>> bad = {
        {5},                          // unknown type
        {99, 0},                      // unknown type
        {7, 255, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},  // string longer than the message
        {12, 255, 0xFF, 0xFF, 0xFF, 0xFF},      // list count far beyond the data
        {13, 3, 0, 0},                // map of three pairs with one pair's bytes
        {10, 2, 1, 2, 3},             // int64 list cut short
        {3, 1, 2},                    // int32 cut short
    };
    for (const auto &bytes : bad)
        EXPECT_THROW(StandardMessageCodec::decode(bytes.data(), bytes.size()), CodecError);

    // Nesting deeper than the limit is refused rather than exhausting the stack.
    std::vector<uint8_t> deep;
    // Each round opens a list of one element inside the last, giving 100000 levels in 200001 bytes
    // with the closing element. No count is wrong and nothing is cut short, so depth is the only
    // ground for refusal.
    for (int i = 0; i < 100000; ++i) {
        deep.push_back(12);
        deep.push_back(1);
    }
    deep.push_back(0);
    EXPECT_THROW(StandardMessageCodec::decode(deep.data(), deep.size()), CodecError);
}

TEST(StandardMethodCodec, CallsAndEnvelopesRoundTrip) {
    const StandardMethodCodec &codec = StandardMethodCodec::instance();
    const EncodableMap arguments{{EncodableValue("html"), EncodableValue("<b>x</b>")},
                                 {EncodableValue("widthInches"), EncodableValue(2.0)}};
    // Encoding and decoding go through the same codec instance, so this shows that the two
    // directions agree, not what the bytes are.
    const auto callBytes = codec.encodeMethodCall({"renderToPdf", EncodableValue(arguments)});
    const MethodCall call = codec.decodeMethodCall(callBytes.data(), callBytes.size());
    EXPECT_EQ(call.method, "renderToPdf");
    EXPECT_TRUE(call.arguments == EncodableValue(arguments));

    const auto noArgs = codec.encodeMethodCall({"ping", EncodableValue()});
    // A call without arguments comes back with a null value, not with an empty map or list.
    EXPECT_TRUE(codec.decodeMethodCall(noArgs.data(), noArgs.size()).arguments.isNull());

    const auto ok = codec.encodeSuccessEnvelope(EncodableValue("/tmp/a.pdf"));
    const MethodReply success = codec.decodeEnvelope(ok.data(), ok.size());
    ASSERT_TRUE(success.isSuccess());
    EXPECT_EQ(*success.value.getIf<std::string>(), "/tmp/a.pdf");

    // The message holds non-ASCII text, which must come back byte for byte. Null details stay
    // null.
    const auto failed = codec.encodeErrorEnvelope("args", "html مفقود", EncodableValue());
    const MethodReply error = codec.decodeEnvelope(failed.data(), failed.size());
    ASSERT_TRUE(error.isError());
    EXPECT_EQ(error.code, "args");
    EXPECT_EQ(error.message, "html مفقود");
    EXPECT_TRUE(error.details.isNull());

    // A reply of no bytes at all is how "not implemented" travels, so an empty envelope is not
    // malformed.
    EXPECT_TRUE(codec.decodeEnvelope(nullptr, 0).isNotImplemented());
}

TEST(StandardMethodCodec, RefusesMalformedCallsAndReplies) {
    const StandardMethodCodec &codec = StandardMethodCodec::instance();
    // A well-formed int32, but a call must begin with the method name as a string. The bytes
    // decode as a message and are still refused as a call.
    const std::vector<uint8_t> nameNotString = {3, 1, 0, 0, 0};
    EXPECT_THROW(codec.decodeMethodCall(nameNotString.data(), nameNotString.size()), CodecError);
    // The first byte of an envelope tells success from error, and 2 is neither.
    const std::vector<uint8_t> unknownEnvelope = {2, 0};
    EXPECT_THROW(codec.decodeEnvelope(unknownEnvelope.data(), unknownEnvelope.size()), CodecError);
    // Marked as an error, but what follows is not a string where the error code must be one.
    const std::vector<uint8_t> codeNotString = {1, 0, 0, 0};
    EXPECT_THROW(codec.decodeEnvelope(codeNotString.data(), codeNotString.size()), CodecError);
}

}  // namespace kelu

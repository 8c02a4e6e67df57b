// The table of restaurant error codes: the wire strings peers and stored rows rely on, and a
// peer's code kept as it came.
#include "restaurant/domain/rst_exception.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace kelu {

namespace {

// Checks that error codes and their wire texts map one to one in both directions, and that an
// exception built from a peer's text keeps that text. A few codes are pinned to literal texts,
// while the general rules run over kAll. This macro takes only the name from each row of the
// table, so a code added to the table joins those loops without a change here.
#define KELU_RST_ERROR_CODE_(name, wire, ar, en, he) RstError::name,
const RstError kAll[] = {KELU_RST_ERRORS(KELU_RST_ERROR_CODE_)};
#undef KELU_RST_ERROR_CODE_

} // namespace

TEST(RstError, WireStringsStayAsPeersSendThem) {
    const std::vector<std::pair<RstError, const char *>> cases = {
        {RstError::validationFailed, "VALIDATION_FAILED"},
        {RstError::invalidTransition, "INVALID_TRANSITION"},
        {RstError::discountLimitExceeded, "DISCOUNT_LIMIT_EXCEEDED"},
        {RstError::pinLocked, "PIN_LOCKED"},
        {RstError::hubUnavailable, "HUB_UNAVAILABLE"},
        {RstError::protocolVersionUnsupported, "PROTOCOL_VERSION_UNSUPPORTED"},
        {RstError::pairingCodeInvalid, "PAIRING_CODE_INVALID"},
    };
    for (const auto &[code, wire] : cases) {
        EXPECT_EQ(rstErrorWire(code), wire);
        EXPECT_EQ(RstException(code).code(), wire);
    }
    std::set<std::string_view> seen;
    for (RstError code : kAll) {
        const std::string_view wire = rstErrorWire(code);
        // insert reports false for a text already seen, so two codes sharing one wire text fail
        // here; the reverse lookup on the next line could not tell them apart.
        EXPECT_TRUE(seen.insert(wire).second) << wire;
        EXPECT_EQ(rstErrorOfWire(wire), code) << wire;
        EXPECT_EQ(wire.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_"), std::string_view::npos) << wire;
    }
    // The lookup is case-sensitive, and an unknown text gives no code instead of a default one.
    EXPECT_EQ(rstErrorOfWire("pin_locked"), std::nullopt);
    EXPECT_EQ(rstErrorOfWire(""), std::nullopt);
}

TEST(RstError, APeersCodeIsKeptAsItCame) {
    const RstException known = RstException::fromWire("PIN_INVALID", std::nullopt, {{"remaining", 3}});
    EXPECT_TRUE(known.is(RstError::pinInvalid));
    EXPECT_EQ(known.details()["remaining"], 3);
    // With no matching code, error() is empty while code() and toString() still carry the peer's
    // text, so callers must not assume that error() holds a value.
    const RstException unknown = RstException::fromWire("SOMETHING_NEW", "later");
    EXPECT_EQ(unknown.error(), std::nullopt);
    EXPECT_EQ(unknown.code(), "SOMETHING_NEW");
    EXPECT_EQ(unknown.toString(), "RstException(SOMETHING_NEW: later)");
}

}  // namespace kelu

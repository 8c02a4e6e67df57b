// The account ID as it is typed: the characters the field lets in and the ID a store name
// suggests.
#include "base/text/subdomain_text.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

TEST(SubdomainText, OnlyLowerCaseLatinDigitsAndHyphensGetIn) {
    struct Case {
        const char *typed;
        const char *kept;
    };
    const Case cases[] = {
        {"My Store.1", "ytore1"},  // capitals, the space and the dot are dropped, not converted
        {"my-store-1", "my-store-1"},
        {"-store-", "-store-"},    // hyphens at the ends get in; the check at submit refuses them
        {"\xd9\x85\xd8\xaa\xd8\xac\xd8\xb1", ""},  // Arabic letters
        {"a_b@c!", "abc"},
        {"", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SubdomainText::allowedOnly(c.typed), c.kept) << c.typed;
    }
}

TEST(SubdomainText, StoreNameSuggestsAnId) {
    struct Case {
        const char *name;
        const char *suggested;
    };
    const Case cases[] = {
        {"My Shop 1", "my-shop-1"},
        {"  Corner -- Shop!  ", "corner-shop"},        // runs become one hyphen, none at the ends
        {"\xd9\x85\xd8\xaa\xd8\xac\xd8\xb1 \xd8\xa7\xd9\x84\xd9\x86\xd9\x88\xd8\xb1", ""},  // Arabic only
        {"\xd9\x85\xd8\xaa\xd8\xac\xd8\xb1 Nour 24", "nour-24"},
        {"ABC", "abc"},
        {"", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SubdomainText::suggestFromName(c.name), c.suggested) << c.name;
    }
}

}  // namespace

}  // namespace kelu

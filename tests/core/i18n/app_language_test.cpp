/*
 * Checks which language a code leads to and what each language says about itself. The lookup goes
 * through the offered list, Arabic and English, and falls back to Arabic, while Hebrew has a code,
 * name, direction and locale of its own but stays outside that list.
 */
#include "core/i18n/app_language.h"

#include <gtest/gtest.h>

namespace kelu {

TEST(AppLanguageTest, FromCodeLooksOnlyAmongTheOfferedLanguagesExactly) {
    struct Case {
        const char *code;
        AppLanguage expected;
    };
    // Codes are not trimmed, folded to lower case or cut at the country: "en_US" gives Arabic
    // although "en" gives English.
    const Case cases[] = {
        {"ar", AppLanguage::ar}, {"en", AppLanguage::en},
        // Hebrew has a table but is never produced from a code, nor is anything unknown.
        {"he", AppLanguage::ar}, {"EN", AppLanguage::ar}, {"fr", AppLanguage::ar},
        {"", AppLanguage::ar},   {" en", AppLanguage::ar}, {"en_US", AppLanguage::ar},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AppLanguage::fromCode(QString::fromUtf8(c.code)), c.expected) << c.code;
    }
}

TEST(AppLanguageTest, OffersArabicThenEnglishWithTheirOwnNamesAndDirections) {
    // This must stop the test on failure, since the next lines index the list.
    ASSERT_EQ(AppLanguage::supported.size(), 2u);
    EXPECT_EQ(AppLanguage::supported[0], AppLanguage::ar);
    EXPECT_EQ(AppLanguage::supported[1], AppLanguage::en);

    const AppLanguage ar = AppLanguage::ar, en = AppLanguage::en, he = AppLanguage::he;
    EXPECT_EQ(ar.code(), "ar");
    EXPECT_EQ(en.code(), "en");
    EXPECT_EQ(he.code(), "he");
    EXPECT_EQ(ar.label(), QStringLiteral("العربية"));
    EXPECT_EQ(en.label(), QStringLiteral("English"));
    EXPECT_EQ(he.label(), QStringLiteral("עברית"));
    EXPECT_TRUE(ar.isRtl());
    EXPECT_FALSE(en.isRtl());
    EXPECT_TRUE(he.isRtl());
    EXPECT_EQ(ar.locale().language(), QLocale::Arabic);
    EXPECT_EQ(en.locale().language(), QLocale::English);
    EXPECT_EQ(he.locale().language(), QLocale::Hebrew);
}

}  // namespace kelu

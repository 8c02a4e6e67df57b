/*
 * Checks the LAN text tables: how a language code picks one, what a lookup gives for an unknown
 * key or error code, and whether the three translations are complete. LanStrings::of hands out a
 * table by code or by AppLanguage, and the text is then read with the index operator or with
 * error(). An unknown key comes back as itself, while an unknown error code gives the generic
 * message. The last test walks the whole key list and uses the script of each text to catch one
 * left untranslated or put in the wrong table.
 */
#include "core/l10n/lan_strings.h"

#include <QSet>
#include <gtest/gtest.h>

namespace kelu {

namespace {

// True when at least one UTF-16 unit lies in the range, both ends included, so a text that mixes
// scripts still counts.
bool hasScript(const QString &text, char16_t first, char16_t last) {
    for (QChar c : text) {
        if (c.unicode() >= first && c.unicode() <= last) return true;
    }
    return false;
}

}  // namespace

TEST(LanStringsTest, OfPicksEnglishOrHebrewByExactCodeAndArabicOtherwise) {
    EXPECT_EQ(LanStrings::of("en").language(), AppLanguage::en);
    EXPECT_EQ(LanStrings::of("he").language(), AppLanguage::he);
    // Matching is exact: neither another case ("EN"), a region suffix ("en_US") nor the older
    // Hebrew code "iw" is mapped to its language.
    for (const char *code : {"ar", "", "EN", "fr", "en_US", "iw"}) {
        EXPECT_EQ(LanStrings::of(QString::fromLatin1(code)).language(), AppLanguage::ar) << code;
    }
    // Compares addresses: both overloads give the same table object, not an equal copy.
    EXPECT_EQ(&LanStrings::of("en"), &LanStrings::of(AppLanguage::en));
}

TEST(LanStringsTest, LookupGivesTheTextOrTheKeyItself) {
    const LanStrings &en = LanStrings::of("en");
    EXPECT_EQ(en["rsv.NO_SHOW"], "No-show");
    EXPECT_EQ(en["role.queue_display"], "Queue display");
    EXPECT_EQ(en["rep.kitchen-performance"], "Kitchen performance (minutes)");
    EXPECT_EQ(en["no.such_key"], "no.such_key");
    EXPECT_EQ(LanStrings::of("ar")["no.such_key"], "no.such_key");
    EXPECT_EQ(en[""], "");
    EXPECT_EQ(LanStrings::of("ar")["seconds"], QStringLiteral("ث"));
    EXPECT_EQ(LanStrings::of("he")["seconds"], QStringLiteral("ש׳"));
}

TEST(LanStringsTest, ErrorsFallBackToTheGenericMessage) {
    const LanStrings &en = LanStrings::of("en");
    EXPECT_EQ(en.error("PIN_LOCKED"), "Account temporarily locked. Try again shortly");
    EXPECT_EQ(en.error("NO_SUCH_CODE"), "Could not complete the operation. Try again");
    EXPECT_EQ(en.error(""), "Could not complete the operation. Try again");
    // "generic" passed as a code ends at the same text as an unknown code.
    EXPECT_EQ(en.error("generic"), "Could not complete the operation. Try again");
    EXPECT_EQ(LanStrings::of("ar").error("TABLE_OCCUPIED"), QStringLiteral("الطاولة مشغولة"));
    EXPECT_EQ(LanStrings::of("he").error("NO_SUCH_CODE"),
              QStringLiteral("לא ניתן להשלים את הפעולה. נסה שוב"));
    // The wrong PIN and the wrong pairing code read alike outside English.
    for (const char *code : {"ar", "he"}) {
        const LanStrings &table = LanStrings::of(QString::fromLatin1(code));
        EXPECT_EQ(table.error("PIN_INVALID"), table.error("PAIRING_CODE_INVALID")) << code;
    }
}

TEST(LanStringsTest, EveryTableHoldsEveryKeyInItsOwnScript) {
    const QStringList keys = LanStrings::keys();
    // The exact count means that adding or removing a key has to be matched by a change here.
    EXPECT_EQ(keys.size(), 186);
    // A set drops repeats, so a key listed twice makes it smaller than the list.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << "duplicate keys";
    const LanStrings &ar = LanStrings::of(AppLanguage::ar);
    const LanStrings &en = LanStrings::of(AppLanguage::en);
    const LanStrings &he = LanStrings::of(AppLanguage::he);
    for (const QString &key : keys) {
        const std::string k = key.toStdString();
        for (const LanStrings *table : {&ar, &en, &he}) {
            EXPECT_TRUE(table->contains(key)) << k;
            EXPECT_FALSE((*table)[key].trimmed().isEmpty()) << k;
            EXPECT_FALSE((*table)[key].contains('\n')) << k;
        }
        // One Arabic character is enough, which leaves room for Latin words or digits within a
        // translation.
        EXPECT_TRUE(hasScript(ar[key], 0x0600, 0x06FF)) << k << ": " << ar[key].toStdString();
        // The range runs from alef to tav, so vowel points or punctuation alone would not pass as
        // Hebrew.
        EXPECT_TRUE(hasScript(he[key], 0x05D0, 0x05EA)) << k << ": " << he[key].toStdString();
        // This range spans the Hebrew and the Arabic block together, so one check keeps both
        // scripts out of the English table.
        EXPECT_FALSE(hasScript(en[key], 0x0590, 0x06FF)) << k;
    }
}

}  // namespace kelu

// The restaurant screens' text table: the choice by language code, the fall-backs to Arabic and
// to the key, and the refusal texts.
#include "core/l10n/rst_strings.h"

#include <gtest/gtest.h>

namespace kelu {

TEST(RstStrings, PicksByCodeAndFallsBackToArabicThenTheKey) {
    EXPECT_EQ(RstStrings::of("en").language(), AppLanguage::en);
    EXPECT_EQ(RstStrings::of("he").language(), AppLanguage::he);
    EXPECT_EQ(RstStrings::of("fr").language(), AppLanguage::ar);
    EXPECT_EQ(RstStrings::of("").language(), AppLanguage::ar);
    EXPECT_EQ(RstStrings::of("en")[QStringLiteral("retry")], QStringLiteral("Retry"));
    EXPECT_EQ(RstStrings::of("ar")[QStringLiteral("retry")], QStringLiteral("إعادة المحاولة"));
    EXPECT_EQ(RstStrings::of("en")[QStringLiteral("no.such.key")], QStringLiteral("no.such.key"));
    EXPECT_EQ(RstStrings::of("en").tableStatus(QStringLiteral("AVAILABLE")), QStringLiteral("Available"));
    EXPECT_EQ(RstStrings::of("ar").orderType(QStringLiteral("DINE_IN_TAKEAWAY")), QStringLiteral("سفري من الطاولة"));
    EXPECT_EQ(RstStrings::of("en").method(QStringLiteral("wallet")), QStringLiteral("Wallet"));
    EXPECT_EQ(RstStrings::of("en").withCount(QStringLiteral("q_pending"), 3), QStringLiteral("3 waiting to send"));
    // Every table holds every key, with a text of its own.
    for (const QString &key : RstStrings::keys())
        for (const char *code : {"ar", "en", "he"}) {
            EXPECT_TRUE(RstStrings::of(QString::fromLatin1(code)).contains(key)) << key.toStdString() << code;
            EXPECT_FALSE(RstStrings::of(QString::fromLatin1(code))[key].isEmpty()) << key.toStdString() << code;
        }
}

TEST(RstStrings, RefusalTexts) {
    const RstStrings &en = RstStrings::of("en");
    EXPECT_EQ(en.error(QStringLiteral("NOT_AUTHORIZED")), QStringLiteral("You are not allowed to do this."));
    EXPECT_EQ(en.error(QStringLiteral("NO_SUCH_CODE")), en[QStringLiteral("err.generic")]);
    EXPECT_EQ(RstStrings::of("ar").error(QStringLiteral("NO_SUCH_CODE")), RstStrings::of("ar")[QStringLiteral("err.generic")]);
    EXPECT_EQ(en.error(QStringLiteral("PIN_INVALID"), {{"remaining", 2}}), QStringLiteral("Wrong manager PIN. Tries left: 2"));
    // A text that needs the tries is never shown without them.
    EXPECT_EQ(en.error(QStringLiteral("PIN_INVALID")), en[QStringLiteral("err.generic")]);
    // The lost-connection text never claims that nothing was applied.
    EXPECT_TRUE(en[QStringLiteral("conn.lost_body")].contains(QStringLiteral("result is unknown")));
}

}  // namespace kelu

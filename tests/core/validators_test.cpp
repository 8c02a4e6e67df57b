// Form validators.
#include "core/utils/validators.h"

#include "core/l10n/account_setup_texts.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

TEST(Validators, SubdomainRule) {
    // A hyphen is fine between other characters, and a single letter or digit is already long
    // enough.
    for (const char *ok : {"shop", "my-store-1", "a", "1", "a-b-c", "store2024"})
        EXPECT_TRUE(Validators::isValidSubdomain(QString::fromUtf8(ok))) << ok;
    // The value is judged as it stands, with no trimming, so a space at either end or a final
    // newline is refused. The last entry is an Arabic word written as code points.
    for (const char *bad : {"", "my--store", "-shop", "shop-", "Shop", "my.store", "my_store",
                            " shop", "shop ", "shop\n", "sh op", "\u0645\u062A\u062C\u0631"})
        EXPECT_FALSE(Validators::isValidSubdomain(QString::fromUtf8(bad))) << bad;
}

TEST(Validators, Required) {
    const QString message = QStringLiteral("needed");
    EXPECT_EQ(Validators::required(QStringLiteral(" x "), message), std::nullopt);
    // Blanks alone count as nothing entered, while " x " above passes because something is left
    // after trimming.
    EXPECT_EQ(Validators::required(QStringLiteral("   "), message), message);
    EXPECT_EQ(Validators::required(std::nullopt, message), message);
}

TEST(Validators, SubdomainErrorTrimsButNeverLowerCases) {
    // Here the outer spaces are removed before the rule is applied, unlike in isValidSubdomain.
    // Capitals are not repaired: "Shop" is refused.
    EXPECT_EQ(Validators::subdomainError(QStringLiteral("  my-store-1 ")), std::nullopt);
    EXPECT_EQ(Validators::subdomainError(QStringLiteral("shop")), std::nullopt);
    for (const char *bad : {"my--store", "-shop", "shop-", "Shop", "my.store", "my_store"}) {
        EXPECT_EQ(Validators::subdomainError(QString::fromUtf8(bad)), AccountSetupTexts::subdomainInvalid())
            << bad;
    }
    // Null, blank and missing input get the "required" message, so emptiness is decided after
    // trimming and before the rule.
    EXPECT_EQ(Validators::subdomainError(QString()), AccountSetupTexts::subdomainRequired());
    EXPECT_EQ(Validators::subdomainError(QStringLiteral("   ")), AccountSetupTexts::subdomainRequired());
    EXPECT_EQ(Validators::subdomainError(std::nullopt), AccountSetupTexts::subdomainRequired());
}

}  // namespace

}  // namespace kelu

/*
 * Checks the app's texts in Arabic, English and Hebrew: the language in force before any switch,
 * the switch itself, and the ways values are put into a text. The language is one process-wide
 * setting shared by AppStrings, TextTable and the per-area tables, so a switch made through one is
 * seen by the others. Because tests share that setting, the fixture puts Arabic back after each
 * one. Values reach a text by three routes: the caller replaces a mark, a getter takes arguments,
 * or outcomeText fills the mark.
 */
#include "core/l10n/app_strings.h"
#include "core/l10n/outcome_text.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

// Read during static initialisation, before main and so before anything calls use().
const QString kNameBeforeAnyUse = AppStrings::appName();
// Captured here and not in a test body, since by then an earlier test may have switched the
// language.
const AppLanguage kLanguageBeforeAnyUse = AppStrings::current();

// Restores the Arabic default after each test, whatever it switched to.
class AppStringsTest : public ::testing::Test {
protected:
    // Tests that read Arabic texts without calling use() first, such as the one for outcomeText,
    // depend on this reset.
    void TearDown() override { AppStrings::use(AppLanguage::ar); }
};

}  // namespace

TEST_F(AppStringsTest, TextsAreArabicBeforeAnyUse) {
    // Both sides are plain comparisons with values taken before main, so the result does not
    // depend on the order in which the tests run.
    EXPECT_EQ(kLanguageBeforeAnyUse, AppLanguage::ar);
    EXPECT_EQ(kNameBeforeAnyUse, QStringLiteral("قيلو"));
}

TEST_F(AppStringsTest, UseSwitchesWholeTablesBackAndForth) {
    AppStrings::use(AppLanguage::en);
    EXPECT_EQ(AppStrings::appName(), "Kelu");
    EXPECT_EQ(AppStrings::servicePos(), "Point of Sale");
    EXPECT_EQ(AppStrings::save(), "Save changes");
    EXPECT_EQ(AppStrings::stockOutWarning(), "This item is out of stock");
    AppStrings::use(AppLanguage::ar);
    EXPECT_EQ(AppStrings::appName(), QStringLiteral("قيلو"));
    EXPECT_EQ(AppStrings::stockOutWarning(), QStringLiteral("رصيد هذا الصنف صفر أو سالب"));
    AppStrings::use(AppLanguage::he);
    EXPECT_EQ(AppStrings::appName(), QStringLiteral("קלואה"));
    EXPECT_EQ(AppStrings::serviceRestaurant(), QStringLiteral("מסעדה"));
    // The getters read the row of their own key in the current language, whichever area's
    // table holds it, and the one switch moves every area.
    const auto indexOf = [](const TextTable &table, const char *key) {
        // Walks the table's keys in order and gives the row of the first match, or -1 when the key
        // is missing.
        for (int i = 0; i < table.keyCount(); ++i) {
            if (table.keyAt(i) == QLatin1String(key)) return i;
        }
        return -1;
    };
    const int first = indexOf(HomeTexts::table(), "appName");
    const int last = indexOf(ShiftTexts::table(), "invoiceNotLocal");
    const int printing = indexOf(PrintTexts::table(), "printBtOff");
    // A missing key would pass -1 to textAt as a row, so the test stops here instead.
    ASSERT_GE(first, 0);
    ASSERT_GE(last, 0);
    ASSERT_GE(printing, 0);
    for (AppLanguage language : {AppLanguage::ar, AppLanguage::en, AppLanguage::he}) {
        // Switches through TextTable and not AppStrings, then expects AppStrings::current() to
        // follow, which shows that both work on the same setting.
        TextTable::use(language);
        EXPECT_EQ(AppStrings::current(), language);
        // The getter and the raw row are read by different paths, so a getter tied to a
        // neighbouring row would differ here.
        EXPECT_EQ(HomeTexts::appName(), HomeTexts::table().textAt(language, first));
        EXPECT_EQ(ShiftTexts::invoiceNotLocal(), ShiftTexts::table().textAt(language, last));
        EXPECT_EQ(PrintTexts::printBtOff(), PrintTexts::table().textAt(language, printing));
        // The name over every area reads the same rows.
        EXPECT_EQ(AppStrings::appName(), HomeTexts::appName());
        EXPECT_EQ(AppStrings::printBtOff(), PrintTexts::printBtOff());
    }
}

TEST_F(AppStringsTest, PlaceholdersAreReplacedByTheScreensValue) {
    for (AppLanguage language : {AppLanguage::ar, AppLanguage::en, AppLanguage::he}) {
        AppStrings::use(language);
        // This text leaves its mark {a} for the caller to replace.
        const QString shown = AppStrings::delConfirmLabel().replace("{a}", "my-store-1");
        // A translation that spells the mark differently would keep its braces after the
        // replacement and fail here.
        EXPECT_FALSE(shown.contains('{') || shown.contains('}')) << shown.toStdString();
        // Either pair of quotation marks is accepted, as the translations need not use the same
        // kind.
        const bool quoted = shown.contains(QStringLiteral("“my-store-1”")) ||
                            shown.contains(QStringLiteral("«my-store-1»"));
        EXPECT_TRUE(quoted) << shown.toStdString();
    }
}

TEST_F(AppStringsTest, FormattedTextsPlaceTheirArgumentsAsTheLanguageWants) {
    AppStrings::use(AppLanguage::en);
    EXPECT_EQ(AppStrings::invoiceSavedNumber("INV-7"), "Invoice INV-7 saved");
    EXPECT_EQ(AppStrings::unknownBarcode("629100"), "Unknown barcode: 629100");
    EXPECT_EQ(AppStrings::updBody("2.1.0", "2.0.3"),
              "Version 2.1.0 of the app is available (you have 2.0.3). Install it now?");
    // Arguments go in unchanged, even when they look like placeholders.
    EXPECT_EQ(AppStrings::invoiceSavedNumber("%1"), "Invoice %1 saved");
    // With numbered marks filled one at a time, the "%2" put in first would itself be replaced by
    // the second argument, and "%1" would show in both places. Both have to be filled in one pass.
    EXPECT_EQ(AppStrings::updBody("%2", "%1"),
              "Version %2 of the app is available (you have %1). Install it now?");

    AppStrings::use(AppLanguage::ar);
    EXPECT_EQ(AppStrings::invoiceSavedNumber("INV-7"), QStringLiteral("تم حفظ الفاتورة INV-7"));
    EXPECT_EQ(AppStrings::unknownBarcode("629100"), QStringLiteral("باركود غير معرّف: 629100"));
    EXPECT_EQ(AppStrings::updBody("2.1.0", "2.0.3"),
              QStringLiteral("يتوفر الإصدار 2.1.0 من التطبيق (المثبَّت لديك 2.0.3). هل تريد تثبيته الآن؟"));

    AppStrings::use(AppLanguage::he);
    EXPECT_EQ(AppStrings::invoiceSavedNumber("INV-7"), QStringLiteral("חשבונית INV-7 נשמרה"));
    EXPECT_EQ(AppStrings::unknownBarcode("629100"), QStringLiteral("ברקוד לא מזוהה: 629100"));
    EXPECT_EQ(AppStrings::updBody("2.1.0", "2.0.3"),
              QStringLiteral("גרסה 2.1.0 של האפליקציה זמינה (מותקנת אצלך 2.0.3). להתקין עכשיו?"));
}

TEST_F(AppStringsTest, SiteAndStatusNamesAreWovenIntoTheirSentences) {
    // Read once, before the loop switches languages, so each language has to show this same
    // spelling of the site.
    const QString site = AppStrings::vendorSite();
    // Every string ends with and contains the empty string, so an empty site would let the checks
    // below pass without testing anything.
    ASSERT_FALSE(site.isEmpty());
    for (AppLanguage language : {AppLanguage::ar, AppLanguage::en, AppLanguage::he}) {
        AppStrings::use(language);
        EXPECT_TRUE(AppStrings::suVisitSite().endsWith(site)) << language.code().toStdString();
        EXPECT_TRUE(AppStrings::updOpenFailed().endsWith(site)) << language.code().toStdString();
        EXPECT_TRUE(AppStrings::suOpenFailed().contains(site)) << language.code().toStdString();
        // The hint names the two statuses as the list shows them.
        EXPECT_TRUE(AppStrings::unsyncedHint().contains(AppStrings::unsyncedWaiting()));
        EXPECT_TRUE(AppStrings::unsyncedHint().contains(AppStrings::unsyncedFailed()));
    }
    AppStrings::use(AppLanguage::en);
    // Pins the English quotation marks around the status name, which the contains checks above do
    // not look at.
    EXPECT_TRUE(AppStrings::unsyncedHint().startsWith("\"Waiting to sync\" documents are retried"));
}

TEST_F(AppStringsTest, AnOutcomesTextTakesItsArgumentInPlaceOfTheMark) {
    // No language is chosen first, so the Arabic text is expected, with the argument standing
    // where the mark was.
    EXPECT_EQ(outcomeText(PrintTexts::printUsbFailed(), {"device gone"}), QStringLiteral("خطأ في طباعة USB: device gone"));
    // An argument that looks like a mark goes in unchanged; a text without a mark ignores it.
    EXPECT_EQ(outcomeText(QStringLiteral("A: {e}"), {"{e} %1"}), QStringLiteral("A: {e} %1"));
    EXPECT_EQ(outcomeText(PrintTexts::printBtOff(), {"ignored"}), PrintTexts::printBtOff());
    // No argument leaves the text's own words only.
    EXPECT_EQ(outcomeText(QStringLiteral("A: {e}"), {}), QStringLiteral("A: "));
    AppStrings::use(AppLanguage::en);
    EXPECT_EQ(outcomeText(PrintTexts::printNetworkFailed(), {"refused"}),
              QStringLiteral("Network printing error: refused"));
}

}  // namespace kelu

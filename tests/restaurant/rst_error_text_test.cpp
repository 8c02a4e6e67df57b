// The texts a person reads for the restaurant's error codes, in each language, as the screens
// get them.
#include "restaurant/domain/rst_exception.h"
#include "restaurant/rst_error_text.h"

#include "core/l10n/text_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelu {

namespace {

// Tests UTF-16 units against an inclusive range and returns at the first hit, so one letter of the
// script is enough. An empty text gives false.
bool hasScript(const QString &text, char16_t first, char16_t last) {
    for (QChar c : text)
        if (c.unicode() >= first && c.unicode() <= last) return true;
    return false;
}

class RstErrorTextTest : public ::testing::Test {
protected:
    // The language is shared by the process, so it goes back to Arabic for the tests that follow.
    void TearDown() override { TextTable::use(AppLanguage::ar); }
};

// Turns each entry of the list into its enum value, so a code added to KELU_RST_ERRORS is tested
// without a change here.
#define KELU_RST_ERROR_CODE_(name, wire, ar, en, he) RstError::name,
const RstError kAll[] = {KELU_RST_ERRORS(KELU_RST_ERROR_CODE_)};
#undef KELU_RST_ERROR_CODE_

} // namespace

TEST_F(RstErrorTextTest, EveryCodeHasATextInEveryLanguage) {
    const RstErrorTexts general = rstGeneralErrorTexts();
    for (RstError code : kAll) {
        const RstErrorTexts texts = rstErrorTexts(code);
        const std::string where(rstErrorWire(code));
        ASSERT_TRUE(texts.ar && texts.en && texts.he) << where;
        EXPECT_TRUE(hasScript(QString::fromUtf8(texts.ar), 0x0600, 0x06FF)) << where;
        EXPECT_TRUE(hasScript(QString::fromUtf8(texts.he), 0x05D0, 0x05EA)) << where;
        const QString en = QString::fromUtf8(texts.en);
        // 0x0590 to 0x06FF spans the Hebrew and Arabic blocks together, so a translation put in
        // the English column is caught.
        EXPECT_FALSE(en.trimmed().isEmpty() || hasScript(en, 0x0590, 0x06FF)) << where;
    }
    // The PIN codes have no text of their own: a person reads the general text.
    EXPECT_STREQ(rstErrorTexts(RstError::pinInvalid).en, general.en);
    // Without this, a table that gave every code the general text would pass.
    EXPECT_STRNE(rstErrorTexts(RstError::tableOccupied).en, general.en);
}

TEST_F(RstErrorTextTest, TheScreenEdgeGivesTheCurrentLanguage) {
    struct Case {
        AppLanguage language;
        const char *occupied;
    };
    const std::vector<Case> cases = {
        {AppLanguage::ar, "الطاولة مشغولة."},
        {AppLanguage::en, "The table is occupied."},
        {AppLanguage::he, "השולחן תפוס."},
    };
    for (const Case &c : cases) {
        TextTable::use(c.language);
        EXPECT_EQ(rstErrorText(RstError::tableOccupied), QString::fromUtf8(c.occupied));
        // The exception's own message, here "3", must not reach the screen.
        EXPECT_EQ(rstErrorText(RstException(RstError::tableOccupied, "3")), QString::fromUtf8(c.occupied));
    }
    TextTable::use(AppLanguage::en);
    const QString general = QStringLiteral("Unable to complete the operation. Nothing was changed. Please try again.");
    // A wire code that has no RstError of its own falls back to the general text.
    EXPECT_EQ(rstErrorText(RstException::fromWire("SOMETHING_NEW")), general);
    EXPECT_EQ(rstErrorText(RstError::pinLocked), general);
}

}  // namespace kelu

// Every text of the program, in every table the shared areas and the feature folders hold.
#include "core/l10n/app_strings.h"
#include "shell/feature_pages.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <vector>

namespace kelu {

namespace {

bool hasScript(const QString &text, char16_t first, char16_t last) {
    for (QChar c : text) {
        if (c.unicode() >= first && c.unicode() <= last) return true;
    }
    return false;
}
bool hasArabic(const QString &text) { return hasScript(text, 0x0600, 0x06FF); }
bool hasHebrew(const QString &text) { return hasScript(text, 0x05D0, 0x05EA); }

QSet<QString> placeholders(const QString &text) {
    static const QRegularExpression pattern(QStringLiteral("\\{[a-z]+\\}"));
    QSet<QString> out;
    for (const auto &match : pattern.globalMatch(text)) out.insert(match.captured());
    return out;
}

}  // namespace

TEST(ProgramTexts, EveryKeyOfEveryAreaHasItsOwnTextInEveryLanguage) {
    QSet<QString> keys;
    // Names of things that are written the same in every script.
    const QSet<QString> sameInArabic = {"printerUsb", "none", "iban", "roleCount", "dash", "customerNone", "accountingNone"};
    const QSet<QString> sameInHebrew = {"printerUsb", "printerBluetooth", "none", "deleteQuestionEnd", "askEnd", "iban",
                                          "roleCount", "dash", "valuesSeparator", "customerNone", "accountingNone"};
    const std::vector<AppStrings::Area> areas = programTextAreas();
    // The feature folders' own tables are among them.
    EXPECT_GT(areas.size(), AppStrings::areas().size());
    for (const AppStrings::Area &area : areas) {
        const TextTable &table = *area.table;
        EXPECT_GT(table.keyCount(), 0) << area.name;
        for (int i = 0; i < table.keyCount(); ++i) {
            const QString key = table.keyAt(i);
            const std::string where = std::string(area.name) + "." + key.toStdString();
            // One key names one text wherever it is read.
            EXPECT_FALSE(keys.contains(key)) << "duplicate key " << where;
            keys.insert(key);
            const QString ar = table.textAt(AppLanguage::ar, i);
            const QString en = table.textAt(AppLanguage::en, i);
            const QString he = table.textAt(AppLanguage::he, i);
            for (const QString *text : {&ar, &en, &he}) {
                EXPECT_FALSE(text->trimmed().isEmpty()) << where;
                EXPECT_FALSE(text->contains('\n')) << where;
                EXPECT_FALSE(text->contains("{site}")) << where;
                // The same placeholders as the English text, braces included.
                EXPECT_EQ(placeholders(*text), placeholders(en)) << where;
                EXPECT_EQ(text->count("%1"), en.count("%1")) << where;
                EXPECT_EQ(text->count("%2"), en.count("%2")) << where;
            }
            if (!sameInArabic.contains(key)) {
                EXPECT_TRUE(hasArabic(ar)) << where << " is not Arabic: " << ar.toStdString();
            }
            if (!sameInHebrew.contains(key)) {
                EXPECT_TRUE(hasHebrew(he)) << where << " is not Hebrew: " << he.toStdString();
            }
            EXPECT_FALSE(hasArabic(en) || hasHebrew(en)) << where;
        }
        // Outside the rows there is no text, in no language.
        EXPECT_TRUE(table.keyAt(-1).isEmpty()) << area.name;
        EXPECT_TRUE(table.keyAt(table.keyCount()).isEmpty()) << area.name;
        EXPECT_TRUE(table.textAt(AppLanguage::en, table.keyCount()).isEmpty()) << area.name;
    }
}

}  // namespace kelu

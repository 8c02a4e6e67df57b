/*
 * Checks which stored print template is chosen for a document kind, a language and a paper size.
 * The tests insert rows directly and ask the repository for the best one, comparing only its id.
 * The kind must match; then language counts before paper, and among equals the default flag counts
 * before the higher id.
 */
#include "catalog_fixture.h"

#include "data/repositories/print_template_repository.h"

namespace kelu {

namespace {

class PrintTemplateRepositoryTest : public DbTest {
protected:
    // Takes one or more bracketed rows in the column order of the INSERT and pastes them into it
    // as they stand.
    void templates(const QString &values) {
        execSql(db(), QStringLiteral("INSERT INTO print_templates (id, doc_type, paper_size, lang, is_default) VALUES ") +
                          values);
    }
    // No value means that no template of the kind was found.
    std::optional<std::int64_t> best(const char *doc, const char *lang, const char *paper) {
        PrintTemplateRepository repo(db());
        const auto found = await(repo.bestFor(QLatin1String(doc), QLatin1String(lang), QLatin1String(paper)));
        if (!found) return std::nullopt;
        return found->id;
    }
};

TEST_F(PrintTemplateRepositoryTest, LanguageOutranksPaperAndKindIsNeverRelaxed) {
    EXPECT_EQ(best("invoice", "ar", "80mm"), std::nullopt);
    EXPECT_EQ(await(PrintTemplateRepository(db()).count()), 0);

    // Neither row matches both the language and the paper asked for next, so each answer shows
    // which of the two counts more.
    templates(QStringLiteral("(1, 'invoice', '58mm', 'ar', 0), (2, 'invoice', '80mm', 'en', 0)"));
    EXPECT_EQ(best("invoice", "ar", "80mm"), 1);  // right language, other paper
    EXPECT_EQ(best("invoice", "he", "80mm"), 2);  // right paper
    EXPECT_EQ(best("invoice", "he", "57mm"), 2);  // any of the kind: the highest id
    EXPECT_EQ(best("invoice", "he", "58MM"), 2);  // exact text: "58MM" is not "58mm"
    EXPECT_EQ(best("invoice", "AR", "80mm"), 2);  // paper only: "AR" is not "ar"
    EXPECT_EQ(best("return", "ar", "58mm"), std::nullopt);
    EXPECT_EQ(await(PrintTemplateRepository(db()).count()), 2);
}

TEST_F(PrintTemplateRepositoryTest, DefaultBeatsNewerThenHigherIdWins) {
    // Rows 3 and 9 differ only in the default flag, which lets the lower id win. Neither 4 nor 7
    // is a default, so the higher id decides.
    templates(QStringLiteral("(3, 'kitchen_ticket', '80mm', 'ar', 1), (9, 'kitchen_ticket', '80mm', 'ar', 0),"
                             "(4, 'table_bill', '58mm', 'en', 0), (7, 'table_bill', '58mm', 'en', 0)"));
    EXPECT_EQ(best("kitchen_ticket", "ar", "80mm"), 3);
    EXPECT_EQ(best("table_bill", "en", "58mm"), 7);
}

} // namespace

}  // namespace kelu

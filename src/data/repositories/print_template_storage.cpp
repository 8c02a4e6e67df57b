/*
 * Chooses a template by asking the table up to four times, from the narrowest condition to the
 * widest, and counts the stored ones.
 */
#include "data/repositories/print_template_storage.h"

#include "data/db/db_connection.h"

namespace kelu {

std::optional<PrintTemplate> PrintTemplateStorage::bestFor(DbConnection &c, const QString &docType, const QString &lang,
                                                           const QString &paperSize) {
    const auto &t = PrintTemplatesTable::instance();
    // The order is the preference: a template matching only the language beats one matching only
    // the paper. The empty last expression adds no condition.
    const db::Expr lookups[] = {t.paperSize.eq(paperSize) && t.lang.eq(lang), t.lang.eq(lang), t.paperSize.eq(paperSize),
                                db::Expr{}};
    for (const db::Expr &extra : lookups) {
        auto rows = t.select(c, t.docType.eq(docType) && extra, {t.isDefault.desc(), t.id.desc()}, 1);
        if (!rows.empty()) return std::move(rows.front());
    }
    return std::nullopt;
}

std::int64_t PrintTemplateStorage::count(DbConnection &c) { return PrintTemplatesTable::instance().count(c); }

}  // namespace kelu

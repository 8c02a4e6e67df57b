/*
 * Posts the template lookups of PrintTemplateStorage as jobs to the database and returns their
 * tasks.
 */
#include "data/repositories/print_template_repository.h"

#include "data/db/app_database.h"
#include "data/repositories/print_template_storage.h"

namespace kelu {

QCoro::Task<std::optional<PrintTemplate>> PrintTemplateRepository::bestFor(QString docType, QString lang,
                                                                           QString paperSize) {
    // The texts are moved into the job, which owns them when it runs, possibly after the caller's
    // own are gone.
    return _db.run([docType = std::move(docType), lang = std::move(lang), paperSize = std::move(paperSize)](DbConnection &c) {
        return PrintTemplateStorage::bestFor(c, docType, lang, paperSize);
    });
}

QCoro::Task<std::int64_t> PrintTemplateRepository::count() {
    return _db.run([](DbConnection &c) { return PrintTemplateStorage::count(c); });
}

}  // namespace kelu

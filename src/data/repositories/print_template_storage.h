// The choice of a stored print template, synchronous over the connection
// (PrintTemplateRepository posts it as a job).
#pragma once

#include "data/db/tables/print_templates.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kelu {

class DbConnection;

struct PrintTemplateStorage {
    // Among the templates of the document kind: the one for the language and paper, else for
    // the language, else for the paper, else any; within each, default first, then the highest
    // id. None when no template of that kind is stored. Comparisons are exact.
    static std::optional<PrintTemplate> bestFor(DbConnection &c, const QString &docType, const QString &lang,
                                                const QString &paperSize);
    static std::int64_t count(DbConnection &c);
};

}  // namespace kelu

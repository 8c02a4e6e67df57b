// PrintTemplateRepository: the one place that chooses a stored print template (bestFor), for the
// sale-invoice printing and the restaurant layouts, and the number of stored templates. It holds
// only the database; any number of instances behave the same.
#pragma once

#include "data/db/tables/print_templates.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <optional>

namespace kelu {

class AppDatabase;

class PrintTemplateRepository {
public:
    explicit PrintTemplateRepository(AppDatabase &db) : _db(db) {}

    // Document kind, language, paper size (in this order).
    QCoro::Task<std::optional<PrintTemplate>> bestFor(QString docType, QString lang, QString paperSize);
    QCoro::Task<std::int64_t> count();

private:
    AppDatabase &_db;
};

}  // namespace kelu

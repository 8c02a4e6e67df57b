// syncMetaReader: a reader of the sync-metadata entries over the database, each read one job on
// its worker; the form the till's controller and the upload take them in.
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kelu {

class AppDatabase;

std::function<QCoro::Task<std::optional<QString>>(QString key)> syncMetaReader(std::shared_ptr<AppDatabase> database);

}  // namespace kelu

// A secure store that keeps its secrets in memory only, for the tests and for runs that must
// leave nothing behind.
#pragma once

#include "core/services/secure_store.h"

#include <QHash>

namespace kelu {

class MemorySecureStore : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    bool contains(const QString &key) const { return _values.contains(key); }

private:
    QHash<QString, QString> _values;
};

}  // namespace kelu

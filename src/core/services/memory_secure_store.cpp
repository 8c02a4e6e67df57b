/*
 * Keeps the secrets in one hash that lives as long as the object; a second write to a key replaces
 * the first.
 */
#include "core/services/memory_secure_store.h"

namespace kelu {

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key) {
    const auto it = _values.constFind(key);
    // An absent key gives none, so a stored empty text stays distinct from it.
    if (it == _values.constEnd()) co_return std::nullopt;
    co_return *it;
}

QCoro::Task<void> MemorySecureStore::write(QString key, QString value) {
    _values.insert(key, value);
    co_return;
}

QCoro::Task<void> MemorySecureStore::remove(QString key) {
    _values.remove(key);
    co_return;
}

}  // namespace kelu

// A secure store that passes every call on to a MemorySecureStore it does not own, so that a
// storage opened again (as a restart does) finds the secrets of the one before.
#pragma once

#include "core/services/memory_secure_store.h"

namespace kelu {

class SharedSecureStore : public SecureStore {
public:
    explicit SharedSecureStore(MemorySecureStore *inner) : _inner(inner) {}
    QCoro::Task<std::optional<QString>> read(QString key) override { return _inner->read(key); }
    QCoro::Task<void> write(QString key, QString value) override { return _inner->write(key, value); }
    QCoro::Task<void> remove(QString key) override { return _inner->remove(key); }

private:
    MemorySecureStore *_inner;
};

}  // namespace kelu

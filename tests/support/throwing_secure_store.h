// A secure store whose every call fails, as a desktop without a secret service (or with a locked
// one) answers.
#pragma once

#include "core/services/secure_store.h"

namespace kelu {

class ThrowingSecureStore : public SecureStore {
public:
    int calls = 0;
    QCoro::Task<std::optional<QString>> read(QString) override {
        ++calls;
        throw SecureStoreError("The name org.freedesktop.secrets was not provided by any .service files");
        co_return std::nullopt;
    }
    QCoro::Task<void> write(QString, QString) override {
        ++calls;
        throw SecureStoreError("no secret service");
        co_return;
    }
    QCoro::Task<void> remove(QString) override {
        ++calls;
        throw SecureStoreError("no secret service");
        co_return;
    }
};

}  // namespace kelu

// The secure store the program runs on: the platform's credential store while it answers. A
// desktop without a secret service, or with a locked or refusing one, must not stop a sign-in:
// at the first failure the store logs it once and, for the rest of the run, keeps the secrets in
// memory only. Nothing is ever written to plain storage, so the next start asks to sign in again.
#pragma once

#include "core/services/memory_secure_store.h"
#include "core/services/secure_store.h"

#include <memory>

namespace kelu {

class AppLogger;

class FallbackSecureStore : public SecureStore {
public:
    // logger: where the failure is told (the program's logger when null).
    explicit FallbackSecureStore(std::unique_ptr<SecureStore> platform, AppLogger *logger = nullptr);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;
    bool persistent() const override { return !_fellBack; }

private:
    void _fallBack(const char *what, const std::exception_ptr &failure);

    std::unique_ptr<SecureStore> _platform;
    AppLogger *_logger;
    MemorySecureStore _memory;
    bool _fellBack = false;
};

}  // namespace kelu

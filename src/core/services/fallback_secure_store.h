// The secure store the program runs on: the platform's credential store while it answers. A
// desktop without a secret service, or with a locked or refusing one, must not stop a sign-in:
// at the first failure the store logs it once and, for the rest of the run, keeps the secrets in
// memory only, so the next start asks to sign in again. Only the keys a fallback file is given
// for (a device's pairing, which no one can type in again at a kitchen display) go to that file
// instead, readable by the user alone; a key the platform store lacks is looked for there too,
// so what a run without a secret service kept is found once the service is back.
#pragma once

#include "core/services/memory_secure_store.h"
#include "core/services/secure_store.h"

#include <functional>
#include <memory>

namespace kelu {

class AppLogger;

// The file a fallback store keeps some keys in, and which keys.
struct SecureFallbackFile {
    std::unique_ptr<SecureStore> store;
    std::function<bool(const QString &key)> holds;
};

class FallbackSecureStore : public SecureStore {
public:
    // logger: where the failure is told (the program's logger when null).
    explicit FallbackSecureStore(std::unique_ptr<SecureStore> platform, AppLogger *logger = nullptr,
                                 SecureFallbackFile file = {});

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;
    bool persistent() const override { return !_fellBack; }

private:
    void _fallBack(const char *what, const std::exception_ptr &failure);
    // The file's store when it holds this key, else none.
    SecureStore *_fileFor(const QString &key) const;

    std::unique_ptr<SecureStore> _platform;
    AppLogger *_logger;
    SecureFallbackFile _file;
    MemorySecureStore _memory;
    bool _fellBack = false;
};

}  // namespace kelu

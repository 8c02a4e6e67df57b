// The secure store over the platform's credential store (the desktop keychain). It never falls
// back to plain storage: when the platform store is missing or refuses, every call fails with
// SecureStoreError.
#pragma once

#include "core/services/secure_store.h"

namespace kelu {

class KeychainSecureStore : public SecureStore {
public:
    // service: the name the entries are filed under in the platform store.
    explicit KeychainSecureStore(QString service);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    QString _service;
};

}  // namespace kelu

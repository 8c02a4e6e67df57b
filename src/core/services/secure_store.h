// The secure credential store: secrets that must never sit in the plain preferences. An
// implementation that cannot keep a secret safely fails with SecureStoreError; it never falls
// back to plain text.
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

namespace kelu {

class SecureStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SecureStore {
public:
    virtual ~SecureStore() = default;

    // The stored secret, or none when the key holds nothing.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    // Removing a key that holds nothing is no error.
    virtual QCoro::Task<void> remove(QString key) = 0;
    // False once the store keeps its secrets for this run only (the platform store failed).
    virtual bool persistent() const { return true; }
};

}  // namespace kelu

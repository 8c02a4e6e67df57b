/*
 * Tries the platform store first and, once a call to it has thrown, sends later calls to the file
 * or to memory, depending on the key. _fellBack is a one-way switch: nothing resets it, so a
 * platform store that recovers is not asked again in this run. Failures of the file store reach
 * the caller, except while a write clears an older copy.
 */
#include "core/services/fallback_secure_store.h"

#include "core/logging/app_logger.h"

namespace kelu {

namespace {

// An exception_ptr cannot be inspected directly, so it is rethrown here to reach its message.
std::string textOf(const std::exception_ptr &failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return error.what();
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace

FallbackSecureStore::FallbackSecureStore(std::unique_ptr<SecureStore> platform, AppLogger *logger, SecureFallbackFile file)
    : _platform(std::move(platform)), _logger(logger ? logger : &AppLogger::instance()), _file(std::move(file)) {}

SecureStore *FallbackSecureStore::_fileFor(const QString &key) const {
    // The predicate is tested before it is called, since calling an empty std::function throws.
    return _file.store && _file.holds && _file.holds(key) ? _file.store.get() : nullptr;
}

void FallbackSecureStore::_fallBack(const char *what, const std::exception_ptr &failure) {
    // Calls already waiting on the platform when it first failed can also end here; only the first
    // one logs.
    if (_fellBack) return;
    _fellBack = true;
    LogDetails details;
    details.error = textOf(failure);
    details.data = nlohmann::ordered_json{{"operation", what}};
    _logger->warn(LogCategory::app, "secure store unavailable: secrets are kept for this run only", std::move(details));
}

QCoro::Task<std::optional<QString>> FallbackSecureStore::read(QString key) {
    SecureStore *file = _fileFor(key);
    if (!_fellBack) {
        std::exception_ptr failure;
        try {
            std::optional<QString> value = co_await _platform->read(key);
            // A miss is not a failure: it leaves _fellBack alone and is final unless the file
            // holds this key.
            if (value || !file) co_return value;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) _fallBack("read", failure);
    }
    if (file) {
        std::optional<QString> filed = co_await file->read(key);
        co_return filed;
    }
    // Memory receives nothing before the fallback, so a secret the platform took earlier in the
    // run reads as none here.
    std::optional<QString> kept = co_await _memory.read(key);
    co_return kept;
}

QCoro::Task<void> FallbackSecureStore::write(QString key, QString value) {
    SecureStore *file = _fileFor(key);
    if (!_fellBack) {
        std::exception_ptr failure;
        try {
            co_await _platform->write(key, value);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            // The platform store has it now: no older copy stays behind in the file (a file that
            // cannot be changed keeps it; the platform's copy is read first).
            if (file) {
                try {
                    co_await file->remove(key);
                } catch (const SecureStoreError &) {
                }
            }
            co_return;
        }
        // The value the platform refused is not dropped: control goes on to store it in the file
        // or in memory.
        _fallBack("write", failure);
    }
    if (file) {
        co_await file->write(key, value);
        co_return;
    }
    co_await _memory.write(key, value);
}

QCoro::Task<void> FallbackSecureStore::remove(QString key) {
    SecureStore *file = _fileFor(key);
    if (!_fellBack) {
        std::exception_ptr failure;
        try {
            co_await _platform->remove(key);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) _fallBack("remove", failure);
    }
    // Done even when the platform removed the key, because read() turns to the file on a platform
    // miss and would bring the old secret back.
    if (file) co_await file->remove(key);
    if (_fellBack) co_await _memory.remove(key);
}

}  // namespace kelu

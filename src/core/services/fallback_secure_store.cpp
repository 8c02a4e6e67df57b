#include "core/services/fallback_secure_store.h"

#include "core/logging/app_logger.h"

namespace kelu {

namespace {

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

FallbackSecureStore::FallbackSecureStore(std::unique_ptr<SecureStore> platform, AppLogger *logger)
    : _platform(std::move(platform)), _logger(logger ? logger : &AppLogger::instance()) {}

void FallbackSecureStore::_fallBack(const char *what, const std::exception_ptr &failure) {
    if (_fellBack) return;
    _fellBack = true;
    LogDetails details;
    details.error = textOf(failure);
    details.data = nlohmann::ordered_json{{"operation", what}};
    _logger->warn(LogCategory::app, "secure store unavailable: secrets are kept for this run only", std::move(details));
}

QCoro::Task<std::optional<QString>> FallbackSecureStore::read(QString key) {
    if (!_fellBack) {
        std::exception_ptr failure;
        try {
            std::optional<QString> value = co_await _platform->read(key);
            co_return value;
        } catch (...) {
            failure = std::current_exception();
        }
        _fallBack("read", failure);
    }
    std::optional<QString> kept = co_await _memory.read(key);
    co_return kept;
}

QCoro::Task<void> FallbackSecureStore::write(QString key, QString value) {
    if (!_fellBack) {
        std::exception_ptr failure;
        try {
            co_await _platform->write(key, value);
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
        _fallBack("write", failure);
    }
    co_await _memory.write(key, value);
}

QCoro::Task<void> FallbackSecureStore::remove(QString key) {
    if (!_fellBack) {
        std::exception_ptr failure;
        try {
            co_await _platform->remove(key);
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
        _fallBack("remove", failure);
    }
    co_await _memory.remove(key);
}

}  // namespace kelu

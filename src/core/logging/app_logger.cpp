/*
 * Turns each logging call into one LogRecord and passes it to the sinks one after another, on the
 * caller's own thread. The calls named after a level only pick that level and shape the details;
 * log does the work for them. The sink list is read without a lock, so it must be complete before
 * logging starts.
 */
#include "core/logging/app_logger.h"

#include "core/logging/console_log_sink.h"

namespace kelu {

AppLogger::AppLogger() { _sinks.push_back(std::make_unique<ConsoleLogSink>()); }

AppLogger::~AppLogger() = default;

AppLogger &AppLogger::instance() {
    static AppLogger logger;
    return logger;
}

void AppLogger::addSink(std::unique_ptr<LogSink> sink) {
    // A null sink is dropped here, which lets log use each stored pointer without a check.
    if (sink) _sinks.push_back(std::move(sink));
}

void AppLogger::log(LogLevel level, LogCategory category, std::string msg, LogDetails details) {
    // The outer try covers the work outside the sinks: if building the record throws, that record
    // is lost and the caller goes on.
    try {
        const auto now = std::chrono::time_point_cast<std::chrono::microseconds>(
            std::chrono::system_clock::now());
        // The time is taken once, so every sink shows the same timestamp for one event.
        const LogRecord record(now, level, category, std::move(msg), std::move(details));
        for (const auto &sink : _sinks) {
            try {
                sink->write(record);
            } catch (...) {
                // One sink's failure neither reaches the caller nor stops the other sinks.
            }
        }
    } catch (...) {
    }
}

void AppLogger::error(LogCategory category, std::string msg, std::optional<std::string> error,
                      std::optional<std::string> stackTrace,
                      std::optional<nlohmann::ordered_json> entityId) {
    log(LogLevel::error, category, std::move(msg),
        {.entityId = std::move(entityId), .error = std::move(error),
         .stackTrace = std::move(stackTrace)});
}

void AppLogger::warn(LogCategory category, std::string msg, LogDetails details) {
    // A warning never carries a "stack" entry, even when the caller fills one in.
    details.stackTrace.reset();
    log(LogLevel::warn, category, std::move(msg), std::move(details));
}

void AppLogger::info(LogCategory category, std::string msg, LogDetails details) {
    log(LogLevel::info, category, std::move(msg), std::move(details));
}

void AppLogger::debug(LogCategory category, std::string msg) {
    log(LogLevel::debug, category, std::move(msg));
}

}  // namespace kelu

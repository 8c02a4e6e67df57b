// The program's one structured logger: each call becomes a LogRecord handed to every sink in the
// order the sinks were added. It starts with a console sink; start-up adds the file sink.
// Logging never throws into its callers.
#pragma once

#include "core/logging/log_record.h"
#include "core/logging/log_sink.h"

#include <memory>
#include <string>
#include <vector>

namespace kelu {

class AppLogger {
public:
    // A logger with the console sink only. Tests make their own; the program uses instance().
    AppLogger();
    ~AppLogger();
    AppLogger(const AppLogger &) = delete;
    AppLogger &operator=(const AppLogger &) = delete;

    // The process-wide logger, made on first use.
    static AppLogger &instance();

    // Appends a sink. Only start-up does this, before anything logs.
    void addSink(std::unique_ptr<LogSink> sink);

    void log(LogLevel level, LogCategory category, std::string msg, LogDetails details = {});

    void error(LogCategory category, std::string msg, std::optional<std::string> error = {},
               std::optional<std::string> stackTrace = {},
               std::optional<nlohmann::ordered_json> entityId = {});
    // Only data, entityId and error of the details are used.
    void warn(LogCategory category, std::string msg, LogDetails details = {});
    void info(LogCategory category, std::string msg, LogDetails details = {});
    void debug(LogCategory category, std::string msg);

private:
    std::vector<std::unique_ptr<LogSink>> _sinks;
};

}  // namespace kelu

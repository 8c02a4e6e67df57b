// One logged event, immutable once made, and its JSON line form.
#pragma once

#include "core/logging/log_level.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>

namespace kelu {

using LogTime = std::chrono::sys_time<std::chrono::microseconds>;

// The optional parts of a record, given by name at the call site:
//   logger.warn(LogCategory::sync, "outbox flush stopped", {.data = {{"attempt", 3}}});
struct LogDetails {
    std::optional<nlohmann::ordered_json> data = {};     // a JSON object of structured details
    std::optional<nlohmann::ordered_json> entityId = {}; // number or text
    std::optional<std::string> error = {};               // the error's text form
    std::optional<std::string> stackTrace = {};
};

class LogRecord {
public:
    LogRecord(LogTime ts, LogLevel level, LogCategory category, std::string msg,
              LogDetails details = {});

    LogTime ts() const { return _ts; }
    LogLevel level() const { return _level; }
    LogCategory category() const { return _category; }
    const std::string &msg() const { return _msg; }
    const std::optional<nlohmann::ordered_json> &data() const { return _details.data; }
    const std::optional<nlohmann::ordered_json> &entityId() const { return _details.entityId; }
    const std::optional<std::string> &error() const { return _details.error; }
    const std::optional<std::string> &stackTrace() const { return _details.stackTrace; }

    // "ts", "level", "cat", "msg", then "entity_id", "data" (redacted), "error" and "stack" when
    // present, in that order. Credentials in the message, the error and the stack are masked.
    nlohmann::ordered_json toJson() const;

    // The record's line: compact JSON without the line feed. Throws nlohmann::json::exception
    // when a value cannot be written (text that is not UTF-8).
    std::string toJsonLine() const;

    // A copy of the value in which every map value under a key that names a secret ("token",
    // "pin", "password", "secret", "authorization", any case, as a substring) is "***"; lists
    // and nested maps are redacted in turn. A text holding a JSON map or list is redacted as that
    // structure (and written back as compact JSON text); any other text has its credentials
    // masked (`logmask::maskCredentials`).
    static nlohmann::ordered_json redact(const nlohmann::ordered_json &value);

    // ISO-8601 in UTC with milliseconds and "Z"; the microseconds follow when they are not zero.
    static std::string formatTimestamp(LogTime ts);

private:
    LogTime _ts;
    LogLevel _level;
    LogCategory _category;
    std::string _msg;
    LogDetails _details;
};

}  // namespace kelu

/*
 * Builds the JSON form of a logged event and masks secrets while doing so. The record keeps its
 * message and details as they were given; masking happens in toJson, so the accessors return
 * unmasked values. redact walks structured values by recursion, and leaves plain text to
 * logmask::maskCredentials. Text that holds JSON is parsed first, so that its keys are judged like
 * those of any other structure.
 */
#include "core/logging/log_record.h"

#include "core/logging/credential_mask.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// JSON carried as text ("{…}" or "[…]" once trimmed) read as the structure it is; null otherwise.
Json embeddedJson(const std::string &text) {
    // The first character that is not white space decides, which spares ordinary messages a parse.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || (text[first] != '{' && text[first] != '[')) return nullptr;
    // With exceptions turned off, malformed JSON gives a discarded value instead of a throw. The
    // caller then gets null and treats the text as plain.
    Json parsed = Json::parse(text, nullptr, false);
    return parsed.is_discarded() || !parsed.is_structured() ? Json(nullptr) : parsed;
}

} // namespace

LogRecord::LogRecord(LogTime ts, LogLevel level, LogCategory category, std::string msg,
                     LogDetails details)
    : _ts(ts), _level(level), _category(category), _msg(std::move(msg)),
      _details(std::move(details)) {}

nlohmann::ordered_json LogRecord::redact(const nlohmann::ordered_json &value) {
    if (value.is_object()) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            // The whole value goes, whatever its type: {"token": {"a": 1}} becomes {"token":
            // "***"}.
            out[it.key()] = logmask::isSecretKey(it.key()) ? nlohmann::ordered_json("***")
                                                           : redact(it.value());
        }
        return out;
    }
    if (value.is_array()) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const auto &element : value) out.push_back(redact(element));
        return out;
    }
    if (value.is_string()) {
        const auto &text = value.get_ref<const std::string &>();
        // The text {"pin": 1234} comes back as the text {"pin":"***"}; it stays a string in the
        // outer JSON, but its original spacing is lost.
        const Json embedded = embeddedJson(text);
        if (!embedded.is_null())
            return redact(embedded).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        return logmask::maskCredentials(text);
    }
    // Numbers, booleans and null hold no text to mask; a secret number is caught only through its
    // key.
    return value;
}

std::string LogRecord::formatTimestamp(LogTime ts) {
    using namespace std::chrono;
    // floor goes to the earlier day even for times before 1970, so the time of day is never
    // negative.
    const auto day = floor<days>(ts);
    const year_month_day ymd{day};
    const hh_mm_ss<microseconds> tod{ts - day};
    const long long micros = tod.subseconds().count();
    std::array<char, 48> buf{};
    int n = std::snprintf(buf.data(), buf.size(), "%04d-%02u-%02uT%02d:%02d:%02d.%03lld",
                          static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                          static_cast<unsigned>(ymd.day()), static_cast<int>(tod.hours().count()),
                          static_cast<int>(tod.minutes().count()),
                          static_cast<int>(tod.seconds().count()), micros / 1000);
    std::string out(buf.data(), static_cast<size_t>(n));
    // A fraction of 123456 microseconds is written as ".123" above and gets "456" here, giving
    // ".123456Z"; 123000 stays ".123Z".
    if (micros % 1000 != 0) {
        n = std::snprintf(buf.data(), buf.size(), "%03lld", micros % 1000);
        out.append(buf.data(), static_cast<size_t>(n));
    }
    out.push_back('Z');
    return out;
}

nlohmann::ordered_json LogRecord::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["ts"] = formatTimestamp(_ts);
    json["level"] = logLevelName(_level);
    json["cat"] = logCategoryName(_category);
    json["msg"] = logmask::maskCredentials(_msg);
    // A JSON null is treated like an absent value, so the key is left out in both cases.
    if (_details.entityId && !_details.entityId->is_null()) json["entity_id"] = redact(*_details.entityId);
    if (_details.data && !_details.data->is_null()) json["data"] = redact(*_details.data);
    if (_details.error) json["error"] = logmask::maskCredentials(*_details.error);
    if (_details.stackTrace) json["stack"] = logmask::maskCredentials(*_details.stackTrace);
    return json;
}

std::string LogRecord::toJsonLine() const {
    // The strict handler makes bad UTF-8 throw, unlike the replace handler used in redact for
    // embedded JSON.
    return toJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
}

}  // namespace kelu

#include "core/logging/console_log_sink.h"

#include "core/logging/log_record.h"

#include <cstdio>

namespace kelu {

void ConsoleLogSink::write(const LogRecord &record) {
    // The same redacted JSON as the file, tolerant of text that is not UTF-8.
    const std::string line =
        record.toJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace kelu

// Appends records of a minimum level as JSON lines to "app.log" in a folder, rotating the file
// into app.1.log (newest) … app.N-1.log (oldest) once it reaches a size. Never throws.
#pragma once

#include "core/logging/log_level.h"
#include "core/logging/log_sink.h"

#include <cstdint>
#include <filesystem>

namespace kelu {

class FileLogSink : public LogSink {
public:
    static constexpr std::uintmax_t defaultMaxBytes = 2 * 1024 * 1024;
    static constexpr int defaultMaxFiles = 5;

    explicit FileLogSink(std::filesystem::path directory,
                         std::uintmax_t maxBytes = defaultMaxBytes,
                         int maxFiles = defaultMaxFiles, LogLevel minLevel = LogLevel::info);

    void write(const LogRecord &record) override;

    const std::filesystem::path &directory() const { return _directory; }
    std::uintmax_t maxBytes() const { return _maxBytes; }
    int maxFiles() const { return _maxFiles; }
    LogLevel minLevel() const { return _minLevel; }

private:
    void _rotate() const;
    std::filesystem::path _fileName(int index) const;

    const std::filesystem::path _directory;
    const std::uintmax_t _maxBytes;
    const int _maxFiles;
    const LogLevel _minLevel;
};

}  // namespace kelu

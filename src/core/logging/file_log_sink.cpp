#include "core/logging/file_log_sink.h"

#include "core/logging/log_record.h"

#include <cstdio>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// Appends the bytes in one write and closes the file; flushes to the disk when asked.
bool appendLine(const fs::path &file, const std::string &line, bool syncToDisk) {
    std::FILE *out = std::fopen(file.string().c_str(), "ab");
    if (!out) return false;
    bool ok = std::fwrite(line.data(), 1, line.size(), out) == line.size();
    ok = std::fflush(out) == 0 && ok;
    if (ok && syncToDisk) {
#ifdef _WIN32
        _commit(_fileno(out));
#else
        ::fsync(fileno(out));
#endif
    }
    return std::fclose(out) == 0 && ok;
}

} // namespace

FileLogSink::FileLogSink(fs::path directory, std::uintmax_t maxBytes, int maxFiles,
                         LogLevel minLevel)
    : _directory(std::move(directory)), _maxBytes(maxBytes), _maxFiles(maxFiles),
      _minLevel(minLevel) {}

fs::path FileLogSink::_fileName(int index) const {
    if (index == 0) return _directory / "app.log";
    return _directory / ("app." + std::to_string(index) + ".log");
}

void FileLogSink::write(const LogRecord &record) {
    if (record.level() < _minLevel) return;
    try {
        std::string line = record.toJsonLine();
        line.push_back('\n');

        std::error_code ec;
        if (!fs::is_directory(_directory, ec)) {
            fs::create_directories(_directory, ec);
            if (ec) return;
        }
        const fs::path current = _fileName(0);
        const std::uintmax_t size = fs::file_size(current, ec);
        if (!ec && size >= _maxBytes) _rotate();

        appendLine(current, line, record.level() == LogLevel::error);
    } catch (...) {
        // The record is lost for the file; logging never fails its caller.
    }
}

void FileLogSink::_rotate() const {
    std::error_code ec;
    if (_maxFiles <= 1) {
        fs::remove(_fileName(0), ec);
        return;
    }
    fs::remove(_fileName(_maxFiles - 1), ec);
    for (int n = _maxFiles - 2; n >= 1; --n) {
        const fs::path from = _fileName(n);
        if (fs::exists(from, ec)) fs::rename(from, _fileName(n + 1), ec);
    }
    fs::rename(_fileName(0), _fileName(1), ec);
}

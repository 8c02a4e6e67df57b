#include "core/logging/file_log_sink.h"

#include "core/logging/log_record.h"
#include "core/utils/owner_only_files.h"

#include <cerrno>

#include <cstdio>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kelu {

namespace fs = std::filesystem;

namespace {

// Appends the bytes in one write and closes the file; flushes to the disk when asked. A new file
// is readable by its owner only.
bool appendLine(const fs::path &file, const std::string &line, bool syncToDisk) {
#ifdef _WIN32
    std::FILE *out = std::fopen(file.string().c_str(), "ab");
    if (!out) return false;
    bool ok = std::fwrite(line.data(), 1, line.size(), out) == line.size();
    ok = std::fflush(out) == 0 && ok;
    if (ok && syncToDisk) _commit(_fileno(out));
    return std::fclose(out) == 0 && ok;
#else
    const int fd = ownerOnly::openForAppend(file);
    if (fd < 0) return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < line.size();) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n > 0) done += static_cast<std::size_t>(n);
        else ok = n < 0 && errno == EINTR;
    }
    if (ok && syncToDisk) ::fsync(fd);
    return ::close(fd) == 0 && ok;
#endif
}

} // namespace

FileLogSink::FileLogSink(fs::path directory, std::uintmax_t maxBytes, int maxFiles,
                         LogLevel minLevel)
    : _directory(std::move(directory)), _maxBytes(maxBytes), _maxFiles(maxFiles),
      _minLevel(minLevel) {
    // Logs written by an older version, or under another umask, become the user's alone.
    ownerOnly::tightenFolder(_directory);
}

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
        if (!fs::is_directory(_directory, ec) && !ownerOnly::makeFolder(_directory)) return;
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

}  // namespace kelu

/*
 * Keeps folders and files private to their owner on POSIX systems. The folder functions pass paths
 * to tighten, which corrects modes that already exist, while createFile and openForAppend ask for
 * 0600 at creation.
 */
#include "core/utils/owner_only_files.h"

#include <system_error>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kelu {

namespace fs = std::filesystem;

namespace ownerOnly {

bool makeFolder(const fs::path &folder) {
    std::error_code ec;
    std::vector<fs::path> missing;
    // Missing levels are noted before creation, since afterwards they look like old ones. If only
    // /a exists, /a/b/c notes /a/b/c and /a/b, and /a keeps its mode.
    for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        // A root is its own parent; without this the walk would not end.
        if (p == p.parent_path()) break;
    }
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return false;
    for (const auto &made : missing) tighten(made);
    tighten(folder);
    return true;
}

void tighten(const fs::path &path) {
#ifndef _WIN32
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return;
    mode_t wanted;
    // Special bits stay, as does a file's owner execute bit: file 0755 becomes 0700, 0644 becomes
    // 0600.
    if (S_ISDIR(st.st_mode)) wanted = (st.st_mode & 07777 & ~mode_t{077}) | S_IRWXU;
    else if (S_ISREG(st.st_mode)) wanted = (st.st_mode & 07777 & ~mode_t{077}) | S_IRUSR | S_IWUSR;
    else return;
    if ((st.st_mode & 07777) != wanted) ::chmod(path.c_str(), wanted);
#else
    (void)path;
#endif
}

void tightenFolder(const fs::path &folder) {
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(folder, ec))) return;
    tighten(folder);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) tighten(it->path());
}

void createFile(const fs::path &file) {
#ifndef _WIN32
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
#else
    (void)file;
#endif
}

int openForAppend(const fs::path &file) {
#ifndef _WIN32
    return ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
#else
    (void)file;
    return -1;
#endif
}

}  // namespace ownerOnly

}  // namespace kelu

// Files that hold the user's data (preferences, the database, the logs) are the user's alone:
// folders 0700, files 0600. On systems without POSIX permissions every call does nothing.
#pragma once

#include <filesystem>
#include <string>

namespace kelu {

namespace ownerOnly {

// Creates the folder and any missing parents; each folder made here, and the folder itself, is
// made owner-only. False when the folder cannot be made.
bool makeFolder(const std::filesystem::path &folder);

// An existing folder becomes 0700, an existing regular file 0600 (group and others lose every
// right; the owner keeps read and write). Missing paths and symbolic links are left alone.
// Never throws.
void tighten(const std::filesystem::path &path);

// `tighten` on the folder and on every regular file directly inside it.
void tightenFolder(const std::filesystem::path &folder);

// Creates an empty file with mode 0600 when none exists (an existing one is left as it is).
void createFile(const std::filesystem::path &file);

// Opens the file for appending, creating it with mode 0600; -1 on failure. POSIX descriptor.
int openForAppend(const std::filesystem::path &file);

}  // namespace ownerOnly

}  // namespace kelu

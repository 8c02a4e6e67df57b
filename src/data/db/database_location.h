// Where the database file lies. The portable edition keeps "data/db.sqlite" beside the
// executable, chosen by a file "kelu.portable" there; the installed edition keeps "db.sqlite"
// in the per-user application-support folder, carrying over an older "data/db.sqlite" from
// beside the executable once, while no per-user file exists.
//
// A carry-over that fails is logged as an error and removes its partial copies; the program then
// works on the older file where it lies for this run, so no sale is left behind in a file that
// the next start would no longer read, and the next start tries the copy again.
#pragma once

#include <QString>

namespace kelu {

class DatabaseLocation {
public:
    DatabaseLocation(QString executableDir, QString userDataDir);
    // The running program's folders; either is empty when the platform cannot tell it.
    static DatabaseLocation forThisProgram();

    static constexpr const char *kFileName = "db.sqlite";
    static constexpr const char *kPortableMarker = "kelu.portable";

    QString portablePath() const;
    QString installedPath() const;
    bool isPortable() const;

    // The main file to open, after the carry-over where it applies. Throws DbError (Open) when
    // a folder it needs cannot be determined.
    QString resolve() const;

    // Copies the file set (main file, "-wal", "-shm") of `source` to `target`. Each file is
    // copied beside its target under a temporary name and then renamed into place, the main file
    // last, so a target main file exists only when every copy succeeded. The source files are
    // never changed. Returns the error's text, or an empty text on success; on failure no file
    // of the target set is left.
    static QString copyDatabase(const QString &source, const QString &target);

private:
    QString _executableDir;
    QString _userDataDir;
};

}  // namespace kelu

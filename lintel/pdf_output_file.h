// The file a render job prints to.
//
// Files live in the user's own render folder: "lintel" in the per-user runtime folder when the
// session has one that is the user's alone, else "lintel-" and the user id in the temporary
// folder (mode 0700); when that name is taken by a link or by someone else's entry, a fresh
// folder of the user's own ("lintel-<uid>-" and random letters, mode 0700) serves the run
// instead, so nobody can stop printing by taking the name first. Files are created exclusively,
// mode 0600, under a name nobody can guess: "kupdf_" + process id + "_" + milliseconds since
// system start + "_" + a per-process counter + "_" + random letters + ".pdf". Until kept, the file
// is removed when this object goes, so a failed job leaves nothing behind.
#pragma once

#include <QtCore/QString>
#include <QtCore/QTemporaryFile>

#include <memory>

namespace lintel {

class PdfOutputFile {
public:
    // A new empty file, or null when the folder or the file cannot be made.
    static std::unique_ptr<PdfOutputFile> create();

    QString path() const { return _file.fileName(); }
    // Writes the whole PDF and keeps the file; false (file removed) when writing fails.
    bool writeAndKeep(const QByteArray &pdf);

    // The user's render folder, made when missing; empty only when no folder can be made.
    static QString privateFolder();

private:
    // A real folder (not a link) of this user that only the user can enter (tightened if not).
    static bool isOwnPrivateFolder(const QString &path);
    explicit PdfOutputFile(const QString &nameTemplate) : _file(nameTemplate) {}

    QTemporaryFile _file;
};

}  // namespace lintel

// The file a render job prints to.
//
// Files live in the user's own render folder inside the temporary folder ("lintel-" and the
// user id, mode 0700, refused when it is a link or someone else's) and are created exclusively,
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

    // The user's render folder, made when missing; empty when it cannot be trusted.
    static QString privateFolder();

private:
    explicit PdfOutputFile(const QString &nameTemplate) : _file(nameTemplate) {}

    QTemporaryFile _file;
};

}  // namespace lintel

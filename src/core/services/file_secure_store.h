// A secure store in a file of its own that only its user may read or write (mode 0600), as ssh
// keeps its keys: the secrets that must outlive a run on a desktop without a secret service. The
// file is one JSON object of keys and texts, replaced whole on every change (written beside it,
// flushed to the disk and renamed over it), so a process killed mid-write leaves the old file or
// the new one. A file that does not read as such an object holds nothing; one found open to
// others is closed to them before it is read.
#pragma once

#include "core/services/secure_store.h"

namespace kelu {

class FileSecureStore : public SecureStore {
public:
    explicit FileSecureStore(QString path);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    const QString &path() const { return _path; }

private:
    QString _path;
};

}  // namespace kelu

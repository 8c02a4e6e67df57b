/*
 * Parses the file once into _values; after that, reads touch only _values, while set and remove
 * change it and call persist(). The coroutines await nothing, so the file is written before the
 * call returns its task, and calls on one thread cannot overlap. Because persist() writes all of
 * _values, a change that failed to save goes out with the next save that succeeds.
 */
#include "core/services/preference_store.h"

#include "core/utils/owner_only_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kelu {

std::unique_ptr<PreferenceStore> PreferenceStore::open(const QString &filePath) {
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(filePath));
    // The preferences hold the cashier and the customers' details: the user's alone, also when
    // an older version left them readable to others.
    ownerOnly::tighten(QFileInfo(filePath).absolutePath().toStdU16String());
    ownerOnly::tighten(filePath.toStdU16String());
    // A file set aside by an earlier run holds the same kind of details.
    ownerOnly::tighten((filePath + QStringLiteral(".unreadable")).toStdU16String());
    QFile file(filePath);
    if (!file.exists()) return store;
    if (!file.open(QIODevice::ReadOnly)) {
        throw PreferenceStoreError("cannot open preferences " + filePath.toStdString() + ": " +
                                   file.errorString().toStdString());
    }
    const QByteArray bytes = file.readAll();
    // Closed before the rename below, which some platforms refuse while a file is open.
    file.close();
    // With exceptions switched off, broken text yields a discarded value; is_object() turns that
    // away together with an empty file or valid JSON such as [].
    Json parsed = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (parsed.is_object()) {
        store->_values = std::move(parsed);
        return store;
    }
    // Keep the unreadable file for inspection instead of overwriting it with the next write.
    const QString aside = filePath + QStringLiteral(".unreadable");
    // QFile::rename does not overwrite, so an earlier set-aside file must go first; only the
    // latest one is kept.
    QFile::remove(aside);
    if (!QFile::rename(filePath, aside)) {
        throw PreferenceStoreError("preferences " + filePath.toStdString() +
                                   " are unreadable and cannot be moved aside");
    }
    return store;
}

const Json &PreferenceStore::value(const std::string &key) const {
    return jsonField(_values, key);
}

bool PreferenceStore::contains(const std::string &key) const { return jsonHas(_values, key); }

QCoro::Task<void> PreferenceStore::set(std::string key, Json value) {
    _values[key] = std::move(value);
    persist();
    co_return;
}

QCoro::Task<void> PreferenceStore::remove(std::string key) {
    // erase() returns the number of entries removed, so an absent key costs no disk write.
    if (_values.erase(key) > 0) persist();
    co_return;
}

void PreferenceStore::persist() const {
    const QFileInfo info(_filePath);
    // The folder must exist first, because QSaveFile creates its temporary file beside the target.
    if (!ownerOnly::makeFolder(info.absolutePath().toStdU16String())) {
        throw PreferenceStoreError("cannot create the folder of " + _filePath.toStdString());
    }
    QSaveFile file(_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        throw PreferenceStoreError("cannot write preferences " + _filePath.toStdString() + ": " +
                                   file.errorString().toStdString());
    }
    const std::string text = _values.dump(2);
    // A short write or a failed commit throws and leaves the previous file in place.
    if (file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        throw PreferenceStoreError("cannot write preferences " + _filePath.toStdString() + ": " +
                                   file.errorString().toStdString());
    }
    // The commit put a new file at this path, so access is narrowed again after each save.
    ownerOnly::tighten(_filePath.toStdU16String());
}

}  // namespace kelu

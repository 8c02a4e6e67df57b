/*
 * Keeps no copy in memory: each call loads the whole JSON object from the path, and a change edits
 * that object and writes all of it back. The coroutines await nothing, so one call's load, edit
 * and save cannot interleave with another call on the same thread. File failures surface as
 * SecureStoreError.
 */
#include "core/services/file_secure_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace kelu {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A mask for testing: a single shared bit is enough to match, so mode 0644 does and 0600 does not.
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

QJsonObject readAll(const QString &path) {
    QFile file(path);
    // A missing file is an empty store and not an error, which lets the first write start from
    // nothing.
    if (!file.exists()) return {};
    if ((file.permissions() & kOthers) && !file.setPermissions(kOwnerOnly))
        throw SecureStoreError("the secrets file is open to others and cannot be closed: " + path.toStdString());
    if (!file.open(QIODevice::ReadOnly))
        throw SecureStoreError("the secrets file cannot be read: " + file.errorString().toStdString());
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isObject() ? document.object() : QJsonObject();
}

void writeAll(const QString &path, const QJsonObject &values) {
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw SecureStoreError("the folder of the secrets file cannot be made: " + path.toStdString());
    QSaveFile file(path);
    // The new file is closed to others before a byte is written to it.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kOwnerOnly))
        throw SecureStoreError("the secrets file cannot be written: " + file.errorString().toStdString());
    const QByteArray bytes = QJsonDocument(values).toJson(QJsonDocument::Compact);
    // The old file stands until commit() renames the new one over it; a throw before that discards
    // the temporary file along with the QSaveFile.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw SecureStoreError("the secrets file cannot be written: " + file.errorString().toStdString());
}

}  // namespace

FileSecureStore::FileSecureStore(QString path) : _path(std::move(path)) {}

QCoro::Task<std::optional<QString>> FileSecureStore::read(QString key) {
    const QJsonObject values = readAll(_path);
    const auto it = values.find(key);
    // An entry that is not text counts as absent, so it is not mistaken for an empty secret.
    if (it == values.end() || !it->isString()) co_return std::nullopt;
    co_return it->toString();
}

QCoro::Task<void> FileSecureStore::write(QString key, QString value) {
    QJsonObject values = readAll(_path);
    values.insert(key, value);
    writeAll(_path, values);
    co_return;
}

QCoro::Task<void> FileSecureStore::remove(QString key) {
    QJsonObject values = readAll(_path);
    // Removing an absent key neither rewrites the file nor creates one.
    if (!values.contains(key)) co_return;
    values.remove(key);
    writeAll(_path, values);
}

}  // namespace kelu

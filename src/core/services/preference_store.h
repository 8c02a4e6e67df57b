// The preferences: plain values (text, numbers, flags) kept in a JSON file. All values are read
// from a copy held in memory; a write updates that copy at once and then persists the whole
// file atomically (it is replaced whole, never left half-written).
#pragma once

#include "base/json/json_utils.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <stdexcept>
#include <string>

namespace kelu {

class PreferenceStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PreferenceStore {
public:
    // Loads the file at `filePath` (none yet is an empty store). A file that cannot be read as a
    // JSON object is kept aside as "<file>.unreadable" and the store starts empty; a file that
    // exists but cannot be opened throws PreferenceStoreError.
    static std::unique_ptr<PreferenceStore> open(const QString &filePath);

    // The stored value, or a JSON null when the key is absent.
    const Json &value(const std::string &key) const;
    bool contains(const std::string &key) const;

    // Throw PreferenceStoreError when the file cannot be written; the in-memory copy already
    // holds the change.
    QCoro::Task<void> set(std::string key, Json value);
    QCoro::Task<void> remove(std::string key);

    const QString &filePath() const { return _filePath; }

private:
    explicit PreferenceStore(QString filePath) : _filePath(std::move(filePath)) {}
    void persist() const;

    QString _filePath;
    Json _values = Json::object();
};

}  // namespace kelu

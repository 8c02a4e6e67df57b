#include "data/db/wal_checkpointer.h"

#include "data/db/wal_gathering_vfs.h"

#include <sqlite3.h>

namespace kelu {

WalCheckpointer::WalCheckpointer(QByteArray path) : _path(std::move(path)), _thread([this] { loop(); }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _thread.join();
}

void WalCheckpointer::request() {
    {
        std::lock_guard lock(_mutex);
        _requested = true;
    }
    _wake.notify_one();
}

bool WalCheckpointer::busy() const {
    std::lock_guard lock(_mutex);
    return _requested || _copying;
}

bool WalCheckpointer::failed() const {
    std::lock_guard lock(_mutex);
    return _failed;
}

void WalCheckpointer::loop() {
    sqlite3 *db = nullptr;
    // The file exists and is in write-ahead mode: it is opened as it is, never created. Reading
    // the schema once makes the connection take up the log, which a copy needs.
    const bool opened =
        sqlite3_open_v2(_path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, walGatheringVfsName()) ==
            SQLITE_OK &&
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!opened) {
        sqlite3_close_v2(db);
        db = nullptr;
        std::lock_guard lock(_mutex);
        _failed = true;
    }
    for (;;) {
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return _requested || _stopping; });
            if (_stopping) break;
            _requested = false;
            _copying = true;
        }
        // A copy that cannot start (another one under way) or cannot finish (a reader still on
        // older frames) leaves the rest for the next request.
        if (db) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        std::lock_guard lock(_mutex);
        _copying = false;
    }
    sqlite3_close_v2(db);
}

}  // namespace kelu

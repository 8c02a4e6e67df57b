// Copies the write-ahead log back into the database file on a thread of its own, over a
// connection of its own, so that no commit waits for the copy and the two syncs it takes. The
// copy is the engine's passive one: it never blocks the writer, and takes only what every reader
// has moved past; the writer starts the log again from its beginning once all of it is copied.
#pragma once

#include <QByteArray>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

struct sqlite3;

namespace kelu {

class WalCheckpointer {
public:
    // `path`: the database's main file, already in write-ahead mode.
    explicit WalCheckpointer(QByteArray path);
    // Finishes a copy under way, then closes its connection and stops.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer &) = delete;
    WalCheckpointer &operator=(const WalCheckpointer &) = delete;

    // Asks for a copy; returns at once. Requests made during a copy are answered by one more.
    void request();
    // Whether the thread could not open its connection (the caller then copies by itself).
    bool failed() const;
    // Whether a copy is asked for or under way (the thread has not caught up).
    bool busy() const;

private:
    void loop();

    QByteArray _path;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    bool _requested = false;
    bool _copying = false;
    bool _stopping = false;
    bool _failed = false;
    std::thread _thread;
};

}  // namespace kelu

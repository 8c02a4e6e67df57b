// A file layer of the tests that sits under the engine, or under another layer, and passes every
// call on to the layer beneath it, counting the writes, syncs and locks on the way. Armed, it makes
// one of them fail with the code it is given, once; or it keeps what the disk would hold if the
// power failed right after a given write (a copy of the files at that moment); or, stacked above
// another layer, it points the failure at wherever the bytes of one of the engine's writes to the
// log reach the disk beneath that layer.
#pragma once

#include <sqlite3.h>

#include <mutex>
#include <string>
#include <vector>

namespace kelu {

class FaultVfs {
public:
    enum class Call { LogWrite, Write, Sync, Lock };
    struct Write {
        sqlite3_int64 offset;
        int amount;
    };

    // What becomes of a sync once it is counted (and did not fail): passed on to the layer
    // beneath, or answered done at once. A layer right above the platform's may answer them: the
    // copies the tests take are of what the writes left in the files, which a sync of the
    // platform does not change, so there it adds only its time.
    enum class Syncs { passedOn, answered };

    // Registers a layer over `underName` (none: the default layer); unregisters at the end.
    explicit FaultVfs(const char *underName = nullptr, Syncs syncs = Syncs::passedOn);
    ~FaultVfs();
    FaultVfs(const FaultVfs &) = delete;
    FaultVfs &operator=(const FaultVfs &) = delete;

    const char *name() const { return _name.c_str(); }

    // Each of these starts the counts again from zero and replaces what was armed before.
    // The nth call of that kind from now (1: the next) fails with `code`. Locks count the file
    // locks and the shared-index locks taken (never an unlock); writes count every file.
    void failNth(Call call, int n, int code);
    // The nth write to a log from now fails at `disk`, a layer beneath this one: the first write
    // that reaches `disk` carrying any of its bytes fails with `code` (with nothing between the
    // two layers, that is the very same write).
    void failWhereItLands(int n, FaultVfs &disk, int code);
    // Right after the nth write from now (any file), the database file and its log are copied
    // into `folder`, as the power cut would leave them.
    void cutPowerAfter(int n, std::string folder);
    // Nothing armed; the counts start again.
    void clear();

    // Since the counts last started.
    int count(Call call) const;
    std::vector<Write> logWrites() const;
    // Whether what was armed has happened (the failure given, the copy made).
    bool fired() const;

    struct File;  // a file opened through this layer

private:
    friend struct FaultVfsIo;

    // Called by the files: whether this call fails, and with what (SQLITE_OK: it goes on).
    int beforeWrite(File &file, sqlite3_int64 offset, int amount);
    void afterWrite(File &file);
    int beforeSync();
    int beforeLock();
    void opened(File &file);
    void closed(File &file);
    void armBytes(sqlite3_int64 offset, int amount, int code);
    void reset();

    std::string _name;
    sqlite3_vfs _vfs{};
    sqlite3_vfs *_under = nullptr;
    Syncs _syncs = Syncs::passedOn;

    mutable std::recursive_mutex _mutex;
    enum class Armed { Nothing, Nth, Landing, Bytes, Cut } _armed = Armed::Nothing;
    Call _call = Call::Write;
    int _n = 0;
    int _code = SQLITE_OK;
    FaultVfs *_disk = nullptr;
    sqlite3_int64 _bytesFrom = 0;
    sqlite3_int64 _bytesTo = 0;
    std::string _folder;
    bool _fired = false;
    int _writes = 0;
    int _logWrites = 0;
    int _syncCount = 0;
    int _locks = 0;
    std::vector<Write> _logWriteList;
    std::vector<std::string> _mains;  // the main files open through this layer
};

}  // namespace kelu

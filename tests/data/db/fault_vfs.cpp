/*
 * Wraps another SQLite VFS: opening a file builds a wrapper whose method table points at the
 * static functions here, and these forward to the file beneath. Writes, syncs and lock requests
 * first pass a hook that counts them and may return an error code in their place; a write that
 * succeeds passes a second hook, where the simulated power cut copies the files. The armed fault,
 * the counters and the list of open main files belong to the layer object, shared by its
 * connections and guarded by a recursive mutex. That object must outlive every connection opened
 * through it.
 */
#include "fault_vfs.h"

#include <atomic>
#include <filesystem>

namespace kelu {

// The engine allocates this together with the file beneath, which starts right after it. `base`
// has to stay the first member, because the engine's sqlite3_file pointer is cast straight to this
// type.
struct FaultVfs::File {
    sqlite3_file base;
    sqlite3_file *real;
    FaultVfs *owner;
    const char *name;
    bool log;
    bool main;
};

namespace {

FaultVfs *owner(sqlite3_vfs *vfs) { return static_cast<FaultVfs *>(vfs->pAppData); }

}  // namespace

// The file calls: each asks its layer first, then passes the call on.
struct FaultVfsIo {
    using File = FaultVfs::File;
    static File *file(sqlite3_file *f) { return reinterpret_cast<File *>(f); }
    static const sqlite3_io_methods &io(sqlite3_file *f) { return *file(f)->real->pMethods; }
    static sqlite3_file *real(sqlite3_file *f) { return file(f)->real; }

    static int close(sqlite3_file *f) {
        // The main file is taken off the list while its name pointer is still valid; SQLite keeps
        // it only until the close returns.
        file(f)->owner->closed(*file(f));
        const int rc = io(f).xClose(real(f));
        file(f)->base.pMethods = nullptr;
        return rc;
    }
    static int read(sqlite3_file *f, void *data, int amount, sqlite3_int64 offset) {
        return io(f).xRead(real(f), data, amount, offset);
    }
    static int write(sqlite3_file *f, const void *data, int amount, sqlite3_int64 offset) {
        FaultVfs &vfs = *file(f)->owner;
        // Held across the check, the real write and the copy, so no other write through this layer
        // can slip in between and a power-cut copy ends exactly at the nth write. The hooks lock
        // the same mutex again, hence a recursive one.
        std::lock_guard lock(vfs._mutex);
        if (const int rc = vfs.beforeWrite(*file(f), offset, amount); rc != SQLITE_OK) return rc;
        const int rc = io(f).xWrite(real(f), data, amount, offset);
        if (rc == SQLITE_OK) vfs.afterWrite(*file(f));
        return rc;
    }
    static int truncate(sqlite3_file *f, sqlite3_int64 size) { return io(f).xTruncate(real(f), size); }
    static int sync(sqlite3_file *f, int flags) {
        // Counted before the sync may be answered here, so the counts and armed failures work the
        // same in both sync modes.
        if (const int rc = file(f)->owner->beforeSync(); rc != SQLITE_OK) return rc;
        if (file(f)->owner->_syncs == FaultVfs::Syncs::answered) return SQLITE_OK;
        return io(f).xSync(real(f), flags);
    }
    static int size(sqlite3_file *f, sqlite3_int64 *out) { return io(f).xFileSize(real(f), out); }
    static int lock(sqlite3_file *f, int level) {
        if (const int rc = file(f)->owner->beforeLock(); rc != SQLITE_OK) return rc;
        return io(f).xLock(real(f), level);
    }
    static int unlock(sqlite3_file *f, int level) { return io(f).xUnlock(real(f), level); }
    static int checkReserved(sqlite3_file *f, int *out) { return io(f).xCheckReservedLock(real(f), out); }
    static int control(sqlite3_file *f, int op, void *arg) { return io(f).xFileControl(real(f), op, arg); }
    static int sectorSize(sqlite3_file *f) { return io(f).xSectorSize(real(f)); }
    static int characteristics(sqlite3_file *f) { return io(f).xDeviceCharacteristics(real(f)); }
    static int shmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out) {
        return io(f).xShmMap(real(f), region, size, extend, out);
    }
    static int shmLock(sqlite3_file *f, int offset, int n, int flags) {
        // The engine uses this one call to take and to release shared-index locks; only taking
        // counts and can fail.
        if (flags & SQLITE_SHM_LOCK) {
            if (const int rc = file(f)->owner->beforeLock(); rc != SQLITE_OK) return rc;
        }
        return io(f).xShmLock(real(f), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file *f) { io(f).xShmBarrier(real(f)); }
    static int shmUnmap(sqlite3_file *f, int deleteFlag) { return io(f).xShmUnmap(real(f), deleteFlag); }
    static int fetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out) {
        *out = nullptr;
        // The method table claims version 3, but the file beneath may be older and lack memory
        // mapping. A null page with SQLITE_OK makes the engine fall back to an ordinary read.
        if (io(f).iVersion < 3) return SQLITE_OK;
        return io(f).xFetch(real(f), offset, amount, out);
    }
    static int unfetch(sqlite3_file *f, sqlite3_int64 offset, void *page) {
        if (io(f).iVersion < 3) return SQLITE_OK;
        return io(f).xUnfetch(real(f), offset, page);
    }

    static const sqlite3_io_methods methods;

    static int open(sqlite3_vfs *vfs, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags) {
        FaultVfs &self = *owner(vfs);
        File *ours = file(f);
        // The engine calls close after a failed open if the method table is set, so it stays null
        // until the open has succeeded.
        ours->base.pMethods = nullptr;
        ours->real = reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(f) + sizeof(File));
        ours->real->pMethods = nullptr;
        ours->owner = &self;
        ours->name = name;
        ours->log = (flags & SQLITE_OPEN_WAL) != 0;
        // Temporary files come without a name, and `opened` builds a string from it, so a null
        // name never counts as a main file.
        ours->main = (flags & SQLITE_OPEN_MAIN_DB) != 0 && name;
        const int rc = self._under->xOpen(self._under, name, ours->real, flags, outFlags);
        if (rc != SQLITE_OK) {
            // The file beneath may want a close even though its open failed. The engine sees only
            // the null table of the wrapper, so it has to be done here.
            if (ours->real->pMethods) ours->real->pMethods->xClose(ours->real);
            return rc;
        }
        ours->base.pMethods = &methods;
        self.opened(*ours);
        return SQLITE_OK;
    }
};

// On a usual 64-bit build the four pointers take 32 bytes and the two flags are padded out to 40,
// so the file beneath starts at a multiple of 8.
static_assert(sizeof(FaultVfs::File) % 8 == 0, "the file beneath follows, aligned");

const sqlite3_io_methods FaultVfsIo::methods = {
    3,
    FaultVfsIo::close,
    FaultVfsIo::read,
    FaultVfsIo::write,
    FaultVfsIo::truncate,
    FaultVfsIo::sync,
    FaultVfsIo::size,
    FaultVfsIo::lock,
    FaultVfsIo::unlock,
    FaultVfsIo::checkReserved,
    FaultVfsIo::control,
    FaultVfsIo::sectorSize,
    FaultVfsIo::characteristics,
    FaultVfsIo::shmMap,
    FaultVfsIo::shmLock,
    FaultVfsIo::shmBarrier,
    FaultVfsIo::shmUnmap,
    FaultVfsIo::fetch,
    FaultVfsIo::unfetch,
};

FaultVfs::FaultVfs(const char *underName, Syncs syncs) : _syncs(syncs) {
    static std::atomic<int> made = 0;
    _under = sqlite3_vfs_find(underName);
    // The counter gives each layer its own name ("kelu-test-faults-1", then 2), so several can be
    // registered at once and stacked.
    _name = "kelu-test-faults-" + std::to_string(++made);
    _vfs = *_under;  // the layer beneath answers everything but the opening of files
    // Version 2 ends at xCurrentTimeInt64, so the engine ignores the system-call entries of
    // version 3 copied from beneath.
    _vfs.iVersion = 2;
    _vfs.pNext = nullptr;
    // Room for both parts of the allocation: the wrapper and, behind it, whatever the layer
    // beneath needs for its own file.
    _vfs.szOsFile = int(sizeof(File)) + _under->szOsFile;
    _vfs.zName = _name.c_str();
    _vfs.pAppData = this;
    _vfs.xOpen = FaultVfsIo::open;
    // This and the forwards below exist because a layer's functions receive their own sqlite3_vfs;
    // the copied pointers would otherwise be handed this one instead of the one beneath. Where
    // syncs are answered, the folder sync after a delete is dropped too.
    _vfs.xDelete = [](sqlite3_vfs *vfs, const char *name, int syncDir) {
        FaultVfs &self = *owner(vfs);
        return self._under->xDelete(self._under, name, self._syncs == Syncs::answered ? 0 : syncDir);
    };
    _vfs.xAccess = [](sqlite3_vfs *vfs, const char *name, int flags, int *out) {
        return owner(vfs)->_under->xAccess(owner(vfs)->_under, name, flags, out);
    };
    _vfs.xFullPathname = [](sqlite3_vfs *vfs, const char *name, int size, char *out) {
        return owner(vfs)->_under->xFullPathname(owner(vfs)->_under, name, size, out);
    };
    _vfs.xDlOpen = [](sqlite3_vfs *vfs, const char *name) { return owner(vfs)->_under->xDlOpen(owner(vfs)->_under, name); };
    _vfs.xDlError = [](sqlite3_vfs *vfs, int size, char *out) { owner(vfs)->_under->xDlError(owner(vfs)->_under, size, out); };
    _vfs.xDlSym = [](sqlite3_vfs *vfs, void *handle, const char *symbol) {
        return owner(vfs)->_under->xDlSym(owner(vfs)->_under, handle, symbol);
    };
    _vfs.xDlClose = [](sqlite3_vfs *vfs, void *handle) { owner(vfs)->_under->xDlClose(owner(vfs)->_under, handle); };
    _vfs.xRandomness = [](sqlite3_vfs *vfs, int size, char *out) {
        return owner(vfs)->_under->xRandomness(owner(vfs)->_under, size, out);
    };
    _vfs.xSleep = [](sqlite3_vfs *vfs, int us) { return owner(vfs)->_under->xSleep(owner(vfs)->_under, us); };
    _vfs.xCurrentTime = [](sqlite3_vfs *vfs, double *out) {
        return owner(vfs)->_under->xCurrentTime(owner(vfs)->_under, out);
    };
    _vfs.xGetLastError = [](sqlite3_vfs *vfs, int size, char *out) {
        return owner(vfs)->_under->xGetLastError(owner(vfs)->_under, size, out);
    };
    _vfs.xCurrentTimeInt64 = [](sqlite3_vfs *vfs, sqlite3_int64 *out) {
        sqlite3_vfs *under = owner(vfs)->_under;
        // Version 1 layers have only the floating-point clock in days, so it is turned into
        // milliseconds: 2440587.5 days become 210866760000000.
        if (under->iVersion >= 2 && under->xCurrentTimeInt64) return under->xCurrentTimeInt64(under, out);
        double days = 0;
        const int rc = under->xCurrentTime(under, &days);
        *out = sqlite3_int64(days * 86400000.0);
        return rc;
    };
    // Zero keeps the default layer as it was; only connections that ask for this name go through
    // here.
    sqlite3_vfs_register(&_vfs, 0);
}

FaultVfs::~FaultVfs() { sqlite3_vfs_unregister(&_vfs); }

// Expects the caller to hold the mutex. The list of open main files is kept, since those files
// stay open when a new fault is armed.
void FaultVfs::reset() {
    _armed = Armed::Nothing;
    _fired = false;
    _writes = _logWrites = _syncCount = _locks = 0;
    _logWriteList.clear();
    _disk = nullptr;
}

// Counting restarts at zero and each call is counted before it is compared: with n = 2 the first
// call makes 1 and goes on, the second makes 2 and fails. An n of 0 never matches.
void FaultVfs::failNth(Call call, int n, int code) {
    std::lock_guard lock(_mutex);
    reset();
    _armed = Armed::Nth;
    _call = call;
    _n = n;
    _code = code;
}

void FaultVfs::failWhereItLands(int n, FaultVfs &disk, int code) {
    std::lock_guard lock(_mutex);
    reset();
    // The lower layer loses its own fault and counts as well, so nothing armed there earlier can
    // fire before the chosen write arrives. Locks are taken from the upper layer down, here as in
    // `beforeWrite` and `fired`.
    disk.clear();
    _armed = Armed::Landing;
    _n = n;
    _code = code;
    _disk = &disk;
}

void FaultVfs::cutPowerAfter(int n, std::string folder) {
    std::lock_guard lock(_mutex);
    reset();
    _armed = Armed::Cut;
    _n = n;
    _folder = std::move(folder);
}

void FaultVfs::clear() {
    std::lock_guard lock(_mutex);
    reset();
}

// Called by the layer above in the middle of its write. The range is half open: offset 4096 with
// amount 100 covers 4096 up to but not including 4196. The counts of this layer run on.
void FaultVfs::armBytes(sqlite3_int64 offset, int amount, int code) {
    std::lock_guard lock(_mutex);
    _armed = Armed::Bytes;
    _bytesFrom = offset;
    _bytesTo = offset + amount;
    _code = code;
    _fired = false;
}

int FaultVfs::count(Call call) const {
    std::lock_guard lock(_mutex);
    switch (call) {
    case Call::LogWrite: return _logWrites;
    case Call::Write: return _writes;
    case Call::Sync: return _syncCount;
    case Call::Lock: return _locks;
    }
    return 0;
}

std::vector<FaultVfs::Write> FaultVfs::logWrites() const {
    std::lock_guard lock(_mutex);
    return _logWriteList;
}

bool FaultVfs::fired() const {
    std::lock_guard lock(_mutex);
    // The upper layer marks itself fired as soon as it has handed the range down, so the true
    // answer comes from the lower one.
    if (_armed == Armed::Landing && _disk) return _disk->fired();
    return _fired;
}

int FaultVfs::beforeWrite(File &file, sqlite3_int64 offset, int amount) {
    std::lock_guard lock(_mutex);
    ++_writes;
    if (file.log) {
        ++_logWrites;
        _logWriteList.push_back({offset, amount});
    }
    // Tested after the counting, so a fault happens once while the counts and the log list keep
    // growing.
    if (_fired) return SQLITE_OK;
    switch (_armed) {
    case Armed::Nth:
        if ((_call == Call::Write && _writes == _n) || (_call == Call::LogWrite && file.log && _logWrites == _n)) {
            _fired = true;
            return _code;
        }
        break;
    case Armed::Landing:
        if (file.log && _logWrites == _n) {
            _fired = true;  // from here on, the disk beneath decides
            _disk->armBytes(offset, amount, _code);
        }
        break;
    case Armed::Bytes:
        // Any overlap is enough, since a layer in between may move or resize writes. With 4096 to
        // 4196 armed, a write of 100 bytes at 4000 ends at 4100 and fails; one starting at 4196
        // goes on.
        if (file.log && offset < _bytesTo && offset + amount > _bytesFrom) {
            _fired = true;
            return _code;
        }
        break;
    case Armed::Nothing:
    case Armed::Cut: break;
    }
    return SQLITE_OK;
}

// Reached only when the write beneath succeeded. A failed nth write is still counted, so no later
// write matches and no copy is made until the cut is armed again.
void FaultVfs::afterWrite(File &) {
    std::lock_guard lock(_mutex);
    if (_armed != Armed::Cut || _fired || _writes != _n) return;
    _fired = true;
    namespace fs = std::filesystem;
    fs::create_directories(_folder);
    for (const std::string &main : _mains) {
        // The -shm file is left out because the engine rebuilds that index from the log. A missing
        // -wal is skipped, as there may be none yet.
        for (const char *suffix : {"", "-wal"}) {
            const fs::path from = main + suffix;
            std::error_code error;
            if (fs::exists(from, error))
                fs::copy_file(from, fs::path(_folder) / from.filename(), fs::copy_options::overwrite_existing, error);
        }
    }
}

int FaultVfs::beforeSync() {
    std::lock_guard lock(_mutex);
    ++_syncCount;
    if (_armed == Armed::Nth && !_fired && _call == Call::Sync && _syncCount == _n) {
        _fired = true;
        return _code;
    }
    return SQLITE_OK;
}

// File locks and shared-index locks share this counter, so the nth lock may be of either kind.
int FaultVfs::beforeLock() {
    std::lock_guard lock(_mutex);
    ++_locks;
    if (_armed == Armed::Nth && !_fired && _call == Call::Lock && _locks == _n) {
        _fired = true;
        return _code;
    }
    return SQLITE_OK;
}

void FaultVfs::opened(File &file) {
    if (!file.main) return;
    std::lock_guard lock(_mutex);
    _mains.emplace_back(file.name);
}

void FaultVfs::closed(File &file) {
    if (!file.main) return;
    std::lock_guard lock(_mutex);
    for (auto it = _mains.begin(); it != _mains.end(); ++it) {
        // One entry goes per close: two connections on the same database add its name twice, and
        // it must stay listed until the second closes.
        if (*it == file.name) {
            _mains.erase(it);
            break;
        }
    }
}

}  // namespace kelu

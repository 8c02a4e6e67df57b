#include "data/db/wal_gathering_vfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelu {

namespace {

constexpr int kFrameHeaderBytes = 24;
// What one log may hold back; a longer run of writes goes out in pieces of this size.
constexpr std::size_t kMaxGathered = std::size_t(4) << 20;
// The platform's layer takes at most 128 KiB less one byte in one write.
constexpr std::size_t kMaxWrite = 124 * 1024;


// The writes held back for one log: bytes from `start` on, as the plain layer would have written
// them, and the file offset of the page that completes a commit, once its frame header is seen
// (it stays known when the header goes out on its own, ahead of its page).
struct Gathered {
    std::vector<char> bytes;
    sqlite3_int64 start = 0;
    sqlite3_int64 commitPageAt = -1;
    // The offset of the last read, while no write has followed it: a write there rewrites what the
    // engine has just read back (the checksums of a commit's frames, after the commit's page).
    sqlite3_int64 readAt = -1;
    // A write-out that had no caller to hear of its failure: the next call that can fail reports
    // it, once.
    int pending = SQLITE_OK;
};

// The engine's file: ours in front, the platform's file right behind it in the same allocation.
struct LayerFile {
    sqlite3_file base;
    sqlite3_file *real;
    const char *name;      // a main database: the engine's name for it, which leads a log to it
    LayerFile *log;        // a main database: its open log, if any
    LayerFile *main;       // a log: the main database it belongs to, if found
    Gathered *gathered;    // a log only
};
static_assert(sizeof(LayerFile) % 8 == 0, "the platform's file follows, aligned");

LayerFile *layer(sqlite3_file *file) { return reinterpret_cast<LayerFile *>(file); }
const sqlite3_io_methods &io(const LayerFile *f) { return *f->real->pMethods; }

// The main databases open through this layer, by the engine's name pointer for each.
std::mutex mainsMutex;
std::unordered_map<const char *, LayerFile *> &mains() {
    static std::unordered_map<const char *, LayerFile *> map;
    return map;
}

int writeOut(LayerFile *f) {
    Gathered &g = *f->gathered;
    if (g.bytes.empty()) return SQLITE_OK;
    int rc = SQLITE_OK;
    for (std::size_t done = 0; done < g.bytes.size() && rc == SQLITE_OK; done += kMaxWrite) {
        const std::size_t piece = std::min(kMaxWrite, g.bytes.size() - done);
        rc = io(f).xWrite(f->real, g.bytes.data() + done, int(piece), g.start + sqlite3_int64(done));
    }
    // A commit's header that went out ahead of its page leaves the page still to come.
    if (g.commitPageAt >= 0 && g.commitPageAt < g.start + sqlite3_int64(g.bytes.size())) g.commitPageAt = -1;
    g.bytes.clear();
    return rc;
}

// A failure that reached nobody yet, handed to this call (and then forgotten).
int takePending(Gathered &g) { return std::exchange(g.pending, SQLITE_OK); }

// What a call that can report must do first: hand on an earlier failure, then write out.
int settle(LayerFile *f) {
    if (const int rc = takePending(*f->gathered); rc != SQLITE_OK) {
        f->gathered->bytes.clear();
        return rc;
    }
    return writeOut(f);
}

// Writes out a log's gathered bytes where no caller can hear of a failure; the next call that
// can fail reports it.
void writeOutNow(LayerFile *log) {
    if (!log) return;
    const int rc = writeOut(log);
    if (rc != SQLITE_OK && log->gathered->pending == SQLITE_OK) log->gathered->pending = rc;
}

int gather(LayerFile *f, const void *data, int amount, sqlite3_int64 offset) {
    Gathered &g = *f->gathered;
    const bool rewrite = offset == std::exchange(g.readAt, -1);
    if (const int rc = takePending(g); rc != SQLITE_OK) {
        g.bytes.clear();
        return rc;
    }
    const auto size = std::size_t(amount);
    if (!g.bytes.empty()) {
        const sqlite3_int64 end = g.start + sqlite3_int64(g.bytes.size());
        // Only a write inside or right after what is held joins it.
        if (offset < g.start || offset > end || std::size_t(offset - g.start) + size > kMaxGathered) {
            if (const int rc = writeOut(f); rc != SQLITE_OK) return rc;
        }
    }
    // What the engine rewrites after reading it back is the last write of its step: nothing
    // follows that would report on it, so it goes to the file now.
    if (rewrite || size > kMaxGathered) {
        if (const int rc = writeOut(f); rc != SQLITE_OK) return rc;
        return io(f).xWrite(f->real, data, amount, offset);
    }
    if (g.bytes.empty()) g.start = offset;
    // Bytes past the end are appended, not zero-filled first and then copied over: a commit's
    // pages pass through here once, and the held buffer keeps its room from one commit to the next.
    const std::size_t at = std::size_t(offset - g.start);
    const auto *bytes = static_cast<const char *>(data);
    const std::size_t inside = at < g.bytes.size() ? std::min(size, g.bytes.size() - at) : 0;
    if (inside) std::memcpy(g.bytes.data() + at, bytes, inside);
    g.bytes.insert(g.bytes.end(), bytes + inside, bytes + size);
    if (amount == kFrameHeaderBytes) {
        // A frame header; bytes 4 to 7 hold the database's size after a commit, zero otherwise.
        const auto *b = static_cast<const unsigned char *>(data);
        const std::uint32_t commitSize = (std::uint32_t(b[4]) << 24) | (std::uint32_t(b[5]) << 16) | (std::uint32_t(b[6]) << 8) | b[7];
        g.commitPageAt = commitSize != 0 ? offset + kFrameHeaderBytes : -1;
        return SQLITE_OK;
    }
    // The commit's last page: everything goes to the file now, and this write reports how it went.
    if (offset == g.commitPageAt) {
        g.commitPageAt = -1;
        return writeOut(f);
    }
    return SQLITE_OK;
}

int fileClose(sqlite3_file *file) {
    LayerFile *f = layer(file);
    int rc = SQLITE_OK;
    if (f->gathered) {
        rc = settle(f);
        if (f->main) f->main->log = nullptr;
        delete f->gathered;
        f->gathered = nullptr;
    }
    if (f->name) {
        std::lock_guard lock(mainsMutex);
        mains().erase(f->name);
        if (f->log) f->log->main = nullptr;
    }
    const int closed = io(f).xClose(f->real);
    f->base.pMethods = nullptr;
    return rc != SQLITE_OK ? rc : closed;
}

int fileRead(sqlite3_file *file, void *data, int amount, sqlite3_int64 offset) {
    LayerFile *f = layer(file);
    if (f->gathered) {
        if (const int rc = settle(f); rc != SQLITE_OK) return rc;
        f->gathered->readAt = offset;
    }
    return io(f).xRead(f->real, data, amount, offset);
}

int fileWrite(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset) {
    LayerFile *f = layer(file);
    if (f->gathered) return gather(f, data, amount, offset);
    return io(f).xWrite(f->real, data, amount, offset);
}

int fileTruncate(sqlite3_file *file, sqlite3_int64 size) {
    LayerFile *f = layer(file);
    if (f->gathered) {
        if (const int rc = settle(f); rc != SQLITE_OK) return rc;
    }
    return io(f).xTruncate(f->real, size);
}

int fileSync(sqlite3_file *file, int flags) {
    LayerFile *f = layer(file);
    if (f->gathered) {
        if (const int rc = settle(f); rc != SQLITE_OK) return rc;
    }
    return io(f).xSync(f->real, flags);
}

int fileSize(sqlite3_file *file, sqlite3_int64 *size) {
    LayerFile *f = layer(file);
    if (f->gathered) {
        if (const int rc = settle(f); rc != SQLITE_OK) return rc;
    }
    return io(f).xFileSize(f->real, size);
}

int fileLock(sqlite3_file *file, int level) { return io(layer(file)).xLock(layer(file)->real, level); }
int fileUnlock(sqlite3_file *file, int level) { return io(layer(file)).xUnlock(layer(file)->real, level); }
int fileCheckReservedLock(sqlite3_file *file, int *out) { return io(layer(file)).xCheckReservedLock(layer(file)->real, out); }

int fileControl(sqlite3_file *file, int op, void *arg) {
    LayerFile *f = layer(file);
    if (f->gathered) {
        if (const int rc = settle(f); rc != SQLITE_OK) return rc;
    }
    return io(f).xFileControl(f->real, op, arg);
}

int fileSectorSize(sqlite3_file *file) { return io(layer(file)).xSectorSize(layer(file)->real); }
int fileDeviceCharacteristics(sqlite3_file *file) { return io(layer(file)).xDeviceCharacteristics(layer(file)->real); }

int fileShmMap(sqlite3_file *file, int region, int size, int extend, void volatile **out) {
    LayerFile *f = layer(file);
    if (io(f).iVersion < 2) return SQLITE_IOERR_SHMMAP;
    return io(f).xShmMap(f->real, region, size, extend, out);
}

// Another connection learns of new frames only through the shared index, after a barrier or
// under a lock: the log's bytes reach the file before either. An unlock is always passed on, or
// the lock would stay held for every other connection; what it wrote out can only be frames of a
// transaction that did not commit (a commit's frames are out when its last write returns).
int fileShmLock(sqlite3_file *file, int offset, int n, int flags) {
    LayerFile *f = layer(file);
    if (io(f).iVersion < 2) return SQLITE_IOERR_SHMLOCK;
    if (f->log) {
        if (flags & SQLITE_SHM_UNLOCK) {
            writeOut(f->log);
            takePending(*f->log->gathered);
        } else if (const int rc = settle(f->log); rc != SQLITE_OK) {
            return rc;
        }
    }
    return io(f).xShmLock(f->real, offset, n, flags);
}

void fileShmBarrier(sqlite3_file *file) {
    LayerFile *f = layer(file);
    writeOutNow(f->log);
    if (io(f).iVersion >= 2) io(f).xShmBarrier(f->real);
}

int fileShmUnmap(sqlite3_file *file, int deleteFlag) {
    LayerFile *f = layer(file);
    if (io(f).iVersion < 2) return SQLITE_OK;
    return io(f).xShmUnmap(f->real, deleteFlag);
}

int fileFetch(sqlite3_file *file, sqlite3_int64 offset, int amount, void **out) {
    LayerFile *f = layer(file);
    *out = nullptr;
    if (f->gathered || io(f).iVersion < 3) return SQLITE_OK;
    return io(f).xFetch(f->real, offset, amount, out);
}

int fileUnfetch(sqlite3_file *file, sqlite3_int64 offset, void *page) {
    LayerFile *f = layer(file);
    if (f->gathered || io(f).iVersion < 3) return SQLITE_OK;
    return io(f).xUnfetch(f->real, offset, page);
}

const sqlite3_io_methods methods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

sqlite3_vfs *below(sqlite3_vfs *vfs) { return static_cast<sqlite3_vfs *>(vfs->pAppData); }

int layerOpen(sqlite3_vfs *vfs, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags) {
    LayerFile *f = layer(file);
    f->base.pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(file) + sizeof(LayerFile));
    f->real->pMethods = nullptr;
    f->name = nullptr;
    f->log = nullptr;
    f->main = nullptr;
    f->gathered = nullptr;
    sqlite3_vfs *under = below(vfs);
    const int rc = under->xOpen(under, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (f->real->pMethods) f->real->pMethods->xClose(f->real);
        return rc;
    }
    f->base.pMethods = &methods;
    if ((flags & SQLITE_OPEN_WAL) && name) {
        f->gathered = new Gathered;
        std::lock_guard lock(mainsMutex);
        // The engine names a log after its database, within one allocation: the database's name
        // found from the log's is the very pointer that database was opened with.
        const auto found = mains().find(sqlite3_filename_database(name));
        if (found != mains().end()) {
            f->main = found->second;
            found->second->log = f;
        }
    } else if ((flags & SQLITE_OPEN_MAIN_DB) && name) {
        f->name = name;
        std::lock_guard lock(mainsMutex);
        mains()[name] = f;
    }
    return SQLITE_OK;
}

int layerDelete(sqlite3_vfs *vfs, const char *name, int syncDir) { return below(vfs)->xDelete(below(vfs), name, syncDir); }
int layerAccess(sqlite3_vfs *vfs, const char *name, int flags, int *out) {
    return below(vfs)->xAccess(below(vfs), name, flags, out);
}
int layerFullPathname(sqlite3_vfs *vfs, const char *name, int size, char *out) {
    return below(vfs)->xFullPathname(below(vfs), name, size, out);
}
void *layerDlOpen(sqlite3_vfs *vfs, const char *name) { return below(vfs)->xDlOpen(below(vfs), name); }
void layerDlError(sqlite3_vfs *vfs, int size, char *out) { below(vfs)->xDlError(below(vfs), size, out); }
void (*layerDlSym(sqlite3_vfs *vfs, void *handle, const char *symbol))(void) {
    return below(vfs)->xDlSym(below(vfs), handle, symbol);
}
void layerDlClose(sqlite3_vfs *vfs, void *handle) { below(vfs)->xDlClose(below(vfs), handle); }
int layerRandomness(sqlite3_vfs *vfs, int size, char *out) { return below(vfs)->xRandomness(below(vfs), size, out); }
int layerSleep(sqlite3_vfs *vfs, int microseconds) { return below(vfs)->xSleep(below(vfs), microseconds); }
int layerCurrentTime(sqlite3_vfs *vfs, double *out) { return below(vfs)->xCurrentTime(below(vfs), out); }
int layerGetLastError(sqlite3_vfs *vfs, int size, char *out) { return below(vfs)->xGetLastError(below(vfs), size, out); }
int layerCurrentTimeInt64(sqlite3_vfs *vfs, sqlite3_int64 *out) {
    return below(vfs)->xCurrentTimeInt64(below(vfs), out);
}

// One layer per layer under it, registered once and kept for the life of the process.
struct Registered {
    std::string name;
    sqlite3_vfs vfs{};
};

}  // namespace

const char *walGatheringVfsOver(const char *underName) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Registered>> layers;
    sqlite3_vfs *under = sqlite3_vfs_find(underName);
    if (!under) return nullptr;
    std::lock_guard lock(mutex);
    std::unique_ptr<Registered> &entry = layers[under->zName];
    if (!entry) {
        entry = std::make_unique<Registered>();
        entry->name = underName ? std::string("kelu-wal-gathering-") + under->zName : "kelu-wal-gathering";
        sqlite3_vfs &vfs = entry->vfs;
        vfs.iVersion = 2;
        vfs.szOsFile = int(sizeof(LayerFile)) + under->szOsFile;
        vfs.mxPathname = under->mxPathname;
        vfs.zName = entry->name.c_str();
        vfs.pAppData = under;
        vfs.xOpen = layerOpen;
        vfs.xDelete = layerDelete;
        vfs.xAccess = layerAccess;
        vfs.xFullPathname = layerFullPathname;
        vfs.xDlOpen = layerDlOpen;
        vfs.xDlError = layerDlError;
        vfs.xDlSym = layerDlSym;
        vfs.xDlClose = layerDlClose;
        vfs.xRandomness = layerRandomness;
        vfs.xSleep = layerSleep;
        vfs.xCurrentTime = layerCurrentTime;
        vfs.xGetLastError = layerGetLastError;
        vfs.xCurrentTimeInt64 = under->iVersion >= 2 && under->xCurrentTimeInt64 ? layerCurrentTimeInt64 : nullptr;
        sqlite3_vfs_register(&vfs, 0);
    }
    return entry->vfs.zName;
}

const char *walGatheringVfsName() {
    static const char *const name = walGatheringVfsOver(nullptr);
    return name;
}

}  // namespace kelu

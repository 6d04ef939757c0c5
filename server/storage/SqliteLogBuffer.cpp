#include "server/storage/SqliteLogBuffer.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace server {
namespace {

constexpr const char* kName = "pokotama-buffered-log";
// A frame's header, written apart from its page; bytes 4 to 7 hold the file's size in pages
// after the commit for a commit's last frame, and zero for every other.
constexpr int kFrameHeader = 24;
// The most SQLite's own file system writes in one call: it passes on 17 bits of the length.
constexpr std::size_t kLargestWrite = 1 << 16;
// Written at once past this, so a large transaction holds no more than that in memory.
constexpr std::size_t kMostPending = 1 << 20;

sqlite3_vfs* gReal = nullptr;

// Placed in the memory SQLite gives each file; the file of the system below follows it.
struct BufferedFile {
    sqlite3_file base;  // first: SQLite sees this
    sqlite3_file* real = nullptr;
    bool isLog = false;
    // A database file's log of the same connection, while both are open, and the other way.
    BufferedFile* log = nullptr;
    BufferedFile* database = nullptr;
    // Appended to a log and not yet written, from pendingAt on.
    std::vector<char> pending;
    sqlite3_int64 pendingAt = 0;
    // The last write was the header of a commit's last frame: its page ends the commit.
    bool commitFrameNext = false;
};

constexpr std::size_t kRealAt = (sizeof(BufferedFile) + 15) / 16 * 16;

BufferedFile* self(sqlite3_file* file) { return reinterpret_cast<BufferedFile*>(file); }
sqlite3_file* real(sqlite3_file* file) { return self(file)->real; }
const sqlite3_io_methods& below(sqlite3_file* file) { return *real(file)->pMethods; }

// Writes what is pending; what failed to be written is dropped with the commit that fails.
int flush(BufferedFile* file) {
    if (!file || file->pending.empty()) return SQLITE_OK;
    int rc = SQLITE_OK;
    for (std::size_t from = 0; from < file->pending.size() && rc == SQLITE_OK; from += kLargestWrite) {
        const std::size_t amount = std::min(kLargestWrite, file->pending.size() - from);
        rc = file->real->pMethods->xWrite(file->real, file->pending.data() + from, static_cast<int>(amount),
                                          file->pendingAt + static_cast<sqlite3_int64>(from));
    }
    file->pending.clear();
    file->commitFrameNext = false;
    return rc;
}
// For the calls that read or measure a log, or make it durable: what was appended goes first.
int flushLog(sqlite3_file* file) { return self(file)->isLog ? flush(self(file)) : SQLITE_OK; }

int appendToLog(BufferedFile* file, const void* data, int amount, sqlite3_int64 offset) {
    if (!file->pending.empty() && offset != file->pendingAt + static_cast<sqlite3_int64>(file->pending.size())) {
        // Not an append (SQLite rewrites a frame of the transaction): what came before goes first.
        if (const int rc = flush(file); rc != SQLITE_OK) return rc;
    }
    if (file->pending.empty()) file->pendingAt = offset;
    const auto* bytes = static_cast<const char*>(data);
    file->pending.insert(file->pending.end(), bytes, bytes + amount);
    if (amount == kFrameHeader) {
        file->commitFrameNext = std::memcmp(bytes + 4, "\0\0\0\0", 4) != 0;
        return SQLITE_OK;
    }
    // The commit's last page: written before SQLite makes the commit visible, so that a failure
    // fails the commit.
    if (file->commitFrameNext || file->pending.size() >= kMostPending) return flush(file);
    return SQLITE_OK;
}

int fileClose(sqlite3_file* file) {
    BufferedFile* me = self(file);
    const int flushed = flushLog(file);
    if (me->database) me->database->log = nullptr;
    if (me->log) me->log->database = nullptr;
    const int closed = me->real->pMethods ? me->real->pMethods->xClose(me->real) : SQLITE_OK;
    me->~BufferedFile();
    return flushed != SQLITE_OK ? flushed : closed;
}
int fileRead(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
    if (const int rc = flushLog(file); rc != SQLITE_OK) return rc;
    return below(file).xRead(real(file), data, amount, offset);
}
int fileWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (self(file)->isLog) return appendToLog(self(file), data, amount, offset);
    return below(file).xWrite(real(file), data, amount, offset);
}
int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
    if (const int rc = flushLog(file); rc != SQLITE_OK) return rc;
    return below(file).xTruncate(real(file), size);
}
int fileSync(sqlite3_file* file, int flags) {
    if (const int rc = flushLog(file); rc != SQLITE_OK) return rc;
    return below(file).xSync(real(file), flags);
}
int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    if (const int rc = flushLog(file); rc != SQLITE_OK) return rc;
    return below(file).xFileSize(real(file), size);
}
int fileLock(sqlite3_file* file, int level) { return below(file).xLock(real(file), level); }
int fileUnlock(sqlite3_file* file, int level) { return below(file).xUnlock(real(file), level); }
int fileCheckReservedLock(sqlite3_file* file, int* out) { return below(file).xCheckReservedLock(real(file), out); }
int fileControl(sqlite3_file* file, int op, void* arg) {
    if (const int rc = flushLog(file); rc != SQLITE_OK) return rc;
    return below(file).xFileControl(real(file), op, arg);
}
int fileSectorSize(sqlite3_file* file) { return below(file).xSectorSize(real(file)); }
int fileDeviceCharacteristics(sqlite3_file* file) { return below(file).xDeviceCharacteristics(real(file)); }
// The shared index of the log, on the database file. Its locks and barriers order what
// other connections see: the log's appends are written before any of them.
int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return below(file).xShmMap(real(file), region, size, extend, out);
}
int fileShmLock(sqlite3_file* file, int offset, int n, int flags) {
    if (const int rc = flush(self(file)->log); rc != SQLITE_OK) return rc;
    return below(file).xShmLock(real(file), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* file) {
    // The commit's last page wrote what was pending, and reported a failure; this only keeps
    // the order should SQLite ever publish frames without one.
    static_cast<void>(flush(self(file)->log));
    below(file).xShmBarrier(real(file));
}
int fileShmUnmap(sqlite3_file* file, int deleteFlag) { return below(file).xShmUnmap(real(file), deleteFlag); }
int fileFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    if (const int rc = flushLog(file); rc != SQLITE_OK) return rc;
    return below(file).xFetch(real(file), offset, amount, out);
}
int fileUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return below(file).xUnfetch(real(file), offset, page);
}

const sqlite3_io_methods kMethods = {
    .iVersion = 3,
    .xClose = fileClose,
    .xRead = fileRead,
    .xWrite = fileWrite,
    .xTruncate = fileTruncate,
    .xSync = fileSync,
    .xFileSize = fileSize,
    .xLock = fileLock,
    .xUnlock = fileUnlock,
    .xCheckReservedLock = fileCheckReservedLock,
    .xFileControl = fileControl,
    .xSectorSize = fileSectorSize,
    .xDeviceCharacteristics = fileDeviceCharacteristics,
    .xShmMap = fileShmMap,
    .xShmLock = fileShmLock,
    .xShmBarrier = fileShmBarrier,
    .xShmUnmap = fileShmUnmap,
    .xFetch = fileFetch,
    .xUnfetch = fileUnfetch,
};

int fsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* me = new (file) BufferedFile{};
    me->base.pMethods = nullptr;
    me->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealAt);
    me->real->pMethods = nullptr;
    int rc = gReal->xOpen(gReal, name, me->real, flags, outFlags);
    // The shared index and the locks work through the third version's calls, which pass on.
    if (rc == SQLITE_OK && me->real->pMethods->iVersion < 3) rc = SQLITE_CANTOPEN;
    if (rc != SQLITE_OK) {
        if (me->real->pMethods) me->real->pMethods->xClose(me->real);
        me->~BufferedFile();
        file->pMethods = nullptr;
        return rc;
    }
    me->isLog = (flags & SQLITE_OPEN_WAL) != 0;
    if (me->isLog && name) {
        sqlite3_file* database = sqlite3_database_file_object(name);
        if (database && database->pMethods == &kMethods) {
            me->database = self(database);
            me->database->log = me;
        }
    }
    me->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int fsDelete(sqlite3_vfs*, const char* name, int syncDir) { return gReal->xDelete(gReal, name, syncDir); }
int fsAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return gReal->xAccess(gReal, name, flags, out); }
int fsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return gReal->xFullPathname(gReal, name, size, out);
}
void* fsDlOpen(sqlite3_vfs*, const char* name) { return gReal->xDlOpen(gReal, name); }
void fsDlError(sqlite3_vfs*, int size, char* out) { gReal->xDlError(gReal, size, out); }
void (*fsDlSym(sqlite3_vfs*, void* library, const char* symbol))(void) { return gReal->xDlSym(gReal, library, symbol); }
void fsDlClose(sqlite3_vfs*, void* library) { gReal->xDlClose(gReal, library); }
int fsRandomness(sqlite3_vfs*, int size, char* out) { return gReal->xRandomness(gReal, size, out); }
int fsSleep(sqlite3_vfs*, int micros) { return gReal->xSleep(gReal, micros); }
int fsCurrentTime(sqlite3_vfs*, double* out) { return gReal->xCurrentTime(gReal, out); }
int fsGetLastError(sqlite3_vfs*, int size, char* out) { return gReal->xGetLastError(gReal, size, out); }
int fsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return gReal->xCurrentTimeInt64(gReal, out); }

}  // namespace

const char* bufferedLogFileSystem() {
    static std::once_flag registered;
    static sqlite3_vfs vfs{};
    std::call_once(registered, [] {
        gReal = sqlite3_vfs_find(nullptr);
        vfs = {
            .iVersion = 2,
            .szOsFile = static_cast<int>(kRealAt) + gReal->szOsFile,
            .mxPathname = gReal->mxPathname,
            .pNext = nullptr,
            .zName = kName,
            .pAppData = nullptr,
            .xOpen = fsOpen,
            .xDelete = fsDelete,
            .xAccess = fsAccess,
            .xFullPathname = fsFullPathname,
            .xDlOpen = fsDlOpen,
            .xDlError = fsDlError,
            .xDlSym = fsDlSym,
            .xDlClose = fsDlClose,
            .xRandomness = fsRandomness,
            .xSleep = fsSleep,
            .xCurrentTime = fsCurrentTime,
            .xGetLastError = fsGetLastError,
            .xCurrentTimeInt64 = fsCurrentTimeInt64,
            // Version 2: no system calls to swap.
            .xSetSystemCall = nullptr,
            .xGetSystemCall = nullptr,
            .xNextSystemCall = nullptr,
        };
        sqlite3_vfs_register(&vfs, 0);
    });
    return kName;
}

}  // namespace server

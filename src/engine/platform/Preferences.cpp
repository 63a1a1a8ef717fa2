#include "engine/platform/Preferences.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <unordered_map>

#ifndef __EMSCRIPTEN__
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__
// The browser's file system has no shared memory for a WAL journal; the file
// lives in memory and the page copies it to IndexedDB after each commit.
constexpr const char* kJournalMode = "PRAGMA journal_mode=DELETE;";
void Persist() { EM_ASM(if (Module.persistSaved) Module.persistSaved();); }
#else
constexpr const char* kJournalMode = "PRAGMA journal_mode=WAL;";
void Persist() {}
#endif

#ifndef __EMSCRIPTEN__
// WAL pages after which the checkpointer copies the journal back: small, so
// that the WAL stays far below what a nearly full disk has room for.
constexpr int kCheckpointPages = 16;
// Copies in a row at most, while writes keep coming in during each.
constexpr int kCopyPasses = 8;
// The copy waits for a pause in the game's writes (it writes at most once a
// frame), or this long at most in an endless burst of them: a sync of the
// WAL while the game appends to it can hold up the game's write through the
// file system's journal. A copy that could not finish is tried again no
// sooner than kCopyGap.
constexpr std::chrono::milliseconds kQuiet{1}, kLongestWait{1000}, kCopyGap{50};
// What a WAL that started again is cut back to (by the game's connection:
// a truncation, no sync).
constexpr const char* kWalLimit = "PRAGMA journal_size_limit=65536;";

class Checkpointer {
public:
    explicit Checkpointer(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(_db);
            _db = nullptr;
            return;
        }
        // A connection learns that the file is in WAL mode on its first read;
        // until then a checkpoint does nothing. Read here, so that the thread
        // touches SQLite only when asked to copy.
        sqlite3_exec(_db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        _thread = std::thread([this] { Run(); });
    }
    ~Checkpointer() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stop = true;
        }
        _wake.notify_one();
        if (_thread.joinable()) _thread.join();
        if (_db) sqlite3_close(_db);
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    bool running() const { return _db != nullptr; }
    // After each commit on the game's thread: a WAL past kCheckpointPages is
    // copied back, again after every later commit until it starts over, so a
    // copy that failed (a full disk) is tried again.
    void Committed(int pages) {
        _lastCommit.store(std::chrono::steady_clock::now().time_since_epoch().count());
        if (pages >= kCheckpointPages) Request();
    }

private:
    void Request() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _due = true;
        }
        _wake.notify_one();
    }

    void Run() {
        std::unique_lock<std::mutex> lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stop || _due; });
            if (_stop) return;
            _due = false;
            // Frames written while it copies are not copied, and the WAL only
            // starts again once all are: while it stays long, copy again.
            for (int pass = 0; pass < kCopyPasses && !_stop; ++pass) {
                AwaitQuiet(lock);
                if (_stop) return;
                lock.unlock();
                int frames = 0;
                // Passive: never blocks the game's connection.
                const int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                         &frames, nullptr);
                lock.lock();
                if (rc != SQLITE_OK || frames < kCheckpointPages) break;
            }
            _wake.wait_for(lock, kCopyGap, [this] { return _stop; });
        }
    }

    void AwaitQuiet(std::unique_lock<std::mutex>& lock) {
        using Clock = std::chrono::steady_clock;
        const auto giveUp = Clock::now() + kLongestWait;
        for (;;) {
            const auto quietSince = Clock::time_point(Clock::duration(_lastCommit.load()));
            const auto now = Clock::now();
            if (now - quietSince >= kQuiet || now >= giveUp) return;
            if (_wake.wait_for(lock, kQuiet - (now - quietSince), [this] { return _stop; })) return;
        }
    }

    sqlite3* _db = nullptr;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stop = false, _due = false;
    std::atomic<std::chrono::steady_clock::rep> _lastCommit{0};
};

int OnCommit(void* checkpointer, sqlite3*, const char*, int pages) {
    static_cast<Checkpointer*>(checkpointer)->Committed(pages);
    return SQLITE_OK;
}
#endif

using SteadyClock = std::chrono::steady_clock;

// How long an open waits for another connection's lock at start-up, and a
// write during play (a frame must not stall on it).
constexpr int kStartWaitMs = 500, kPlayWaitMs = 20;
// A store that could not be written is tried again this often.
constexpr std::chrono::seconds kRetryEvery{1};

struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* putInt = nullptr;
    sqlite3_stmt* putText = nullptr;
    sqlite3_stmt* removeText = nullptr;
    std::string path;
    bool onDisk = false;
    std::unordered_map<std::string, int> ints;
    std::unordered_map<std::string, std::string> texts;
    // Written in the session and not yet committed; a text without a value
    // was removed.
    std::map<std::string, int> pendingInts;
    std::map<std::string, std::optional<std::string>> pendingTexts;
    int transactionDepth = 0;
    int failedWrites = 0;
    // False from a failed commit until one succeeds again.
    bool saving = true;
    SteadyClock::time_point nextRetry{};
    // A store locked by another program at start-up, or out of room, opened
    // once it is free.
    std::string waitingFor;
    bool waitingForRoom = false;
    // Why the last commit failed.
    std::string lastError;
    // A store found to refuse the game's writes; what it held, kept for the
    // new store.
    bool refusesWrites = false;
    // Locked when its writes were to be tried at open: tried before the next commit.
    bool probeDue = false, probeInts = false, probeTexts = false;
    std::unordered_map<std::string, int> carriedInts;
    std::unordered_map<std::string, std::string> carriedTexts;
    // Unreadable rows are told once a start, however often the file is read.
    bool quiet = false;
    // Why the session plays in memory though a store was meant, and whether
    // it has written anything since.
    std::string unsaved;
    bool wrote = false;
    // Held while the store is open: one copy of the game per store.
    int lockFd = -1;
#ifndef __EMSCRIPTEN__
    std::unique_ptr<Checkpointer> checkpointer;
#endif
};

Store g_store;

void Report(const char* what, const std::string& detail) {
    std::fprintf(stderr, "preferences: %s: %s\n", what, detail.c_str());
}

int Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    return rc;
}

// The name SQLite is given for a path: never read as a URI, whatever the
// library was built to accept ("file:x?mode=memory" is a file of that name).
std::string PlainName(const std::string& path) {
    if (path == ":memory:" || path.empty() || path.front() == '/') return path;
    return "./" + path;
}

// Only once every connection is closed: closing any descriptor of the file
// drops SQLite's own locks on it.
void Unlock(Store& s) {
    if (s.lockFd >= 0) close(s.lockFd);
    s.lockFd = -1;
}

void Finalize(Store& s) {
#ifndef __EMSCRIPTEN__
    // First, so that the game's connection is the last one: closing it
    // checkpoints and removes the WAL.
    s.checkpointer.reset();
#endif
    for (sqlite3_stmt** st : {&s.putInt, &s.putText, &s.removeText}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
    s.onDisk = false;
}

// Failures that say nothing about the file's content: a full disk, a
// read-only file or folder, no access, another process holding a lock. Such a
// store is left exactly as it is.
bool IsEnvironmentFailure(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_AUTH:
        case SQLITE_NOLFS:
            return true;
        default:
            return false;
    }
}

bool IsLocked(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// No room for the store or its side files (a write cut short, or the
// shared-memory file that cannot be made): room may come back, as a lock goes.
bool IsNoRoom(int rc) { return (rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR; }

// Result of taking the store's advisory lock.
enum class Lock { taken, heldByAnotherCopy, noFile };

// An advisory lock on the store file itself, held while it is open, so that
// a second copy of the game never writes over the first one's progress.
Lock TakeLock(Store& s, const std::string& path) {
#ifdef __EMSCRIPTEN__
    (void)s, (void)path;
    return Lock::taken;
#else
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Lock::noFile;  // opening it says why
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return errno == EWOULDBLOCK ? Lock::heldByAnotherCopy : Lock::noFile;
    }
    s.lockFd = fd;
    return Lock::taken;
#endif
}

std::string ColumnText(sqlite3_stmt* q, int column) {
    // By length, not up to the first NUL: a text may hold any bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q, column));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(q, column)));
}

constexpr const char* kPutInt =
    "INSERT INTO prefs(key,value) VALUES(?1,?2) ON CONFLICT(key) DO UPDATE SET "
    "value=excluded.value";
constexpr const char* kPutText =
    "INSERT INTO texts(key,value) VALUES(?1,?2) ON CONFLICT(key) DO UPDATE SET "
    "value=excluded.value";
constexpr const char* kRemoveText = "DELETE FROM texts WHERE key=?1";

// SQLITE_OK and whether the table is there, or why the schema cannot be read.
int HasTable(sqlite3* db, const char* name, bool& has) {
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE name=?1", -1, &q, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(q, 1, name, -1, SQLITE_STATIC);
        rc = sqlite3_step(q);
        has = rc == SQLITE_ROW;
        rc = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_finalize(q);
    return rc;
}

// Whether the statement compiles against the tables as they are.
int Compiles(sqlite3* db, const char* sql) {
    sqlite3_stmt* q = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &q, nullptr);
    sqlite3_finalize(q);
    return rc;
}

// Fills the read cache from the tables that are there. A row whose key is
// not a text, or whose value is NULL, of another type or beyond 32 bits,
// counts as missing.
int Load(Store& s, bool ints, bool texts) {
    int skipped = 0;
    sqlite3_stmt* q = nullptr;
    int rc;
    if (ints) {
        rc = sqlite3_prepare_v2(s.db, "SELECT key, value FROM prefs", -1, &q, nullptr);
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
            const sqlite3_int64 v = sqlite3_column_int64(q, 1);
            if (sqlite3_column_type(q, 0) != SQLITE_TEXT ||
                sqlite3_column_type(q, 1) != SQLITE_INTEGER || v < INT32_MIN || v > INT32_MAX) {
                ++skipped;
                continue;
            }
            s.ints[ColumnText(q, 0)] = static_cast<int>(v);
        }
        sqlite3_finalize(q);
        if (rc != SQLITE_DONE) return rc;
    }
    if (texts) {
        rc = sqlite3_prepare_v2(s.db, "SELECT key, value FROM texts", -1, &q, nullptr);
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
            if (sqlite3_column_type(q, 0) != SQLITE_TEXT ||
                sqlite3_column_type(q, 1) != SQLITE_TEXT) {
                ++skipped;
                continue;
            }
            s.texts[ColumnText(q, 0)] = ColumnText(q, 1);
        }
        sqlite3_finalize(q);
        if (rc != SQLITE_DONE) return rc;
    }
    if (skipped > 0 && !s.quiet) {
        Report("ignored unreadable entries (taken as missing)",
               std::to_string(skipped) + " in " + s.path);
        s.quiet = true;
    }
    return SQLITE_OK;
}

// Reads the file and checks that the game can write its tables before
// anything is written, so that a file found wanting is moved aside exactly
// as it was. SQLITE_OK, or the failing result code.
int Check(Store& s, bool& ints, bool& texts) {
    int rc = HasTable(s.db, "prefs", ints);
    if (rc == SQLITE_OK) rc = HasTable(s.db, "texts", texts);
    if (rc == SQLITE_OK && ints) rc = Compiles(s.db, kPutInt);
    if (rc == SQLITE_OK && texts) rc = Compiles(s.db, kPutText);
    if (rc == SQLITE_OK) rc = Load(s, ints, texts);
    return rc;
}

int Check(Store& s) {
    bool ints = false, texts = false;
    return Check(s, ints, texts);
}

// One step of a statement the game writes with, key and value bound.
int StepWith(sqlite3* db, const char* sql, const char* key, const char* text, int value) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        if (text)
            sqlite3_bind_text(st, 2, text, -1, SQLITE_STATIC);
        else
            sqlite3_bind_int(st, 2, value);
        rc = sqlite3_step(st);
        rc = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
    }
    sqlite3_finalize(st);
    return rc;
}

// Tables that are there are tried with a write of every kind the game makes
// (a new key, a changed one, a removed text), undone at once: a table that
// refuses them (a key of another type, a CHECK, a trigger) is found at open,
// not at every save of every later session. SQLITE_OK also when another
// program holds the store locked: its writes wait for the lock anyway.
int ProbeWrites(Store& s, bool ints, bool texts) {
    if (!ints && !texts) return SQLITE_OK;
    constexpr const char* kKey = "\x01probe";
    // Undone by a rollback: a released savepoint would still change the file.
    int rc = Exec(s.db, "BEGIN;");
    if (rc == SQLITE_OK && ints) rc = StepWith(s.db, kPutInt, kKey, nullptr, INT32_MAX);
    if (rc == SQLITE_OK && ints) rc = StepWith(s.db, kPutInt, kKey, nullptr, INT32_MIN);
    if (rc == SQLITE_OK && texts) rc = StepWith(s.db, kPutText, kKey, "a", 0);
    if (rc == SQLITE_OK && texts) rc = StepWith(s.db, kPutText, kKey, "", 0);
    if (rc == SQLITE_OK && texts) rc = StepWith(s.db, kRemoveText, kKey, nullptr, 0);
    if (!sqlite3_get_autocommit(s.db)) Exec(s.db, "ROLLBACK;");
    if (IsLocked(rc)) {
        // Tried again before the first commit once the lock goes.
        s.probeDue = true;
        s.probeInts = ints;
        s.probeTexts = texts;
        return SQLITE_OK;
    }
    if (rc != SQLITE_OK && !IsEnvironmentFailure(rc)) s.refusesWrites = true;
    return rc;
}

// Schema, statements and the read cache; the failing result code otherwise.
int Prepare(Store& s) {
    bool ints = false, texts = false;
    int rc = Check(s, ints, texts);
    // A file we may not write is no store to play on: its progress is kept
    // for the session only.
    if (rc == SQLITE_OK && sqlite3_db_readonly(s.db, "main") == 1) rc = SQLITE_READONLY;
    // In the file's own journal mode: a store that is moved aside keeps every byte.
    if (rc == SQLITE_OK) rc = ProbeWrites(s, ints, texts);
    if (rc == SQLITE_OK) rc = Exec(s.db, kJournalMode);
    if (rc == SQLITE_OK) rc = Exec(s.db, "PRAGMA synchronous=NORMAL;");
    // Tables already there need no write: a store another program holds
    // locked still opens, and its writes wait for the lock to go.
    if (rc == SQLITE_OK && !ints)
        rc = Exec(s.db,
                  "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) "
                  "WITHOUT ROWID;");
    if (rc == SQLITE_OK && !texts)
        rc = Exec(s.db,
                  "CREATE TABLE IF NOT EXISTS texts(key TEXT PRIMARY KEY, value TEXT NOT NULL) "
                  "WITHOUT ROWID;");
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(s.db, kPutInt, -1, &s.putInt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(s.db, kPutText, -1, &s.putText, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(s.db, kRemoveText, -1, &s.removeText, nullptr);
    return rc;
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The path as an SQLite file URI.
std::string FileUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : PlainName(path)) {
        if (c == '?' || c == '#' || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri;
}

bool WalHolds(const std::string& path) {
    struct stat wal;
    return stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0;
}

// The file read as SQLite reads it, without a write: with the commits its
// WAL holds (a writer killed while its checkpoint copied the WAL back leaves
// a file that is whole only with them), else the file alone, without locks
// or shared memory. A store found damaged is judged before anything may
// touch its side files. SQLITE_OK, or why it cannot be read.
int ReadFileAlone(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || st.st_size == 0) return SQLITE_OK;
    Store probe;
    probe.path = path;
    probe.quiet = true;
    const bool wal = WalHolds(path);
    int rc =
        wal ? sqlite3_open_v2(PlainName(path).c_str(), &probe.db, SQLITE_OPEN_READONLY, nullptr)
            : sqlite3_open_v2((FileUri(path) + "?immutable=1").c_str(), &probe.db,
                              SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(probe.db, kStartWaitMs);
        rc = Check(probe);
    }
    sqlite3_close(probe.db);
    return rc;
}

// SQLITE_OK, or why the file could not serve as the store (the cache is
// left empty then). SQLITE_BUSY with otherCopy set: another copy of the
// game has it open.
int TryOpen(Store& s, const std::string& path, int waitMs, bool& otherCopy) {
    otherCopy = false;
    s.probeDue = false;
    const bool onDisk = path != ":memory:";
    const bool hadLock = s.lockFd >= 0;
    if (onDisk && !hadLock && TakeLock(s, path) == Lock::heldByAnotherCopy) {
        otherCopy = true;
        return SQLITE_BUSY;
    }
    int rc = SQLITE_OK;
    // A file we may not write is never opened for writing: reading it so
    // would leave side files.
    if (onDisk && Exists(path) && access(path.c_str(), W_OK) != 0) rc = SQLITE_READONLY;
    if (rc == SQLITE_OK && onDisk) rc = ReadFileAlone(path);
    if (rc == SQLITE_OK)
        rc = sqlite3_open_v2(PlainName(path).c_str(), &s.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK && s.db) {
        // Until the store is found sound, closing it must leave its WAL as
        // it was: a file moved aside keeps every byte.
        sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(s.db, waitMs);
        rc = Prepare(s);
    }
    if (rc != SQLITE_OK) {
        Finalize(s);
        if (!hadLock) Unlock(s);
        if (s.refusesWrites) {
            s.carriedInts = std::move(s.ints);
            s.carriedTexts = std::move(s.texts);
        }
        s.ints.clear();
        s.texts.clear();
        return rc;
    }
    sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(s.db, kPlayWaitMs);
    s.onDisk = onDisk;
#ifndef __EMSCRIPTEN__
    if (s.onDisk) {
        auto checkpointer = std::make_unique<Checkpointer>(PlainName(path));
        if (checkpointer->running()) {
            s.checkpointer = std::move(checkpointer);
            sqlite3_wal_hook(s.db, OnCommit, s.checkpointer.get());
            Exec(s.db, kWalLimit);
        }
        // Without a second connection SQLite's own checkpoint stays on.
    }
#endif
    return SQLITE_OK;
}

int TryOpen(Store& s, const std::string& path, int waitMs) {
    bool otherCopy = false;
    return TryOpen(s, path, waitMs, otherCopy);
}

// The session goes on in memory; whatever the cache holds is kept. unsaved:
// why the store it was meant for cannot take its progress ("" when memory
// is what was asked for).
void OpenInMemory(Store& s, const std::string& unsaved) {
    auto ints = std::move(s.ints);
    auto texts = std::move(s.texts);
    TryOpen(s, ":memory:", 0);
    s.ints = std::move(ints);
    s.texts = std::move(texts);
    s.unsaved = unsaved;
}

// What a file we cannot write holds, read without writing anything; false
// when nothing could be read. A store in WAL mode needs its shared-memory
// file even to be read; where that cannot be made and no WAL holds later
// commits, the file is read as it lies.
bool LoadReadOnly(Store& s, const std::string& path) {
    // A file that is not there (or empty) holds nothing to lose.
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || st.st_size == 0) return true;
    auto load = [&s](const std::string& name, int flags) {
        const bool read = sqlite3_open_v2(name.c_str(), &s.db, flags, nullptr) == SQLITE_OK &&
                          Check(s) == SQLITE_OK;
        if (!read) {
            s.ints.clear();
            s.texts.clear();
        }
        sqlite3_close(s.db);
        s.db = nullptr;
        return read;
    };
    // With nothing in a WAL the file alone is the store: read as it lies,
    // no side file is made.
    const std::string immutable = FileUri(path) + "?immutable=1";
    if (!WalHolds(path)) return load(immutable, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    return load(PlainName(path), SQLITE_OPEN_READONLY);
}

// Renames from to to, failing with EEXIST rather than replacing anything.
int RenameNoReplace(const std::string& from, const std::string& to) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // A hard link fails on an existing name ...
    if (link(from.c_str(), to.c_str()) == 0) return unlink(from.c_str()) == 0 ? 0 : errno;
    if (errno == EEXIST || errno == ENOENT) return errno;
    // ... and where there are none, a name created exclusively is ours to replace.
    const int fd = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return errno;
    close(fd);
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Moves the unreadable store and its side files to a name no other file has;
// the name, or "" when the store is still where it was.
std::string MoveAside(const std::string& path) {
    const std::string stem = path + ".bad-" + std::to_string(std::time(nullptr)) + "-";
    std::string aside;
    int err = EEXIST;
    for (int n = 1; n < 1000 && err == EEXIST; ++n) {
        aside = stem + std::to_string(n);
        // The side files' names must be free as well.
        if (Exists(aside + "-wal") || Exists(aside + "-shm")) continue;
        err = RenameNoReplace(path, aside);
    }
    if (err != 0) {
        Report("could not move the unreadable store aside", path + ": " + std::strerror(err));
        return "";
    }
    bool all = true;
    // WAL side files belong to the bad file.
    for (const char* ext : {"-wal", "-shm"})
        if (Exists(path + ext) && RenameNoReplace(path + ext, aside + ext) != 0) all = false;
    if (!all) Report("could not move the unreadable store's side files aside", path);
    return all ? aside : "";
}

bool Step(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
}

// Every pending write in one transaction; false (and nothing written) when
// any part fails.
bool CommitPending(Store& s) {
    if (Exec(s.db, "BEGIN IMMEDIATE;") != SQLITE_OK) return false;
    bool ok = true;
    for (const auto& [key, value] : s.pendingInts) {
        if (!ok) break;
        sqlite3_bind_text(s.putInt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(s.putInt, 2, value);
        ok = Step(s.putInt);
    }
    for (const auto& [key, value] : s.pendingTexts) {
        if (!ok) break;
        sqlite3_stmt* st = value ? s.putText : s.removeText;
        sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value)
            sqlite3_bind_text(st, 2, value->c_str(), static_cast<int>(value->size()),
                              SQLITE_TRANSIENT);
        ok = Step(st);
    }
    if (ok && Exec(s.db, "COMMIT;") == SQLITE_OK) return true;
    if (!sqlite3_get_autocommit(s.db)) Exec(s.db, "ROLLBACK;");
    return false;
}

// Writes what the session holds and the store does not. A commit that fails
// (a full disk, a lock) is tried once more after the WAL is copied back and
// cut to nothing, which frees its room; then again every kRetryEvery. The
// player is told once when saving stops and once when it works again.
// A store locked at open that, once free, refuses the game's writes: moved
// aside whole as at open, and a new one made with all the session holds.
// False when the session goes on in memory.
bool ReplaceRefusing(Store& s, int rc) {
    s.refusesWrites = false;
    auto ints = s.ints;  // the cache: what was read and what was played since
    auto texts = s.texts;
    const std::string path = s.path;
    Finalize(s);
    Unlock(s);
    const std::string aside = MoveAside(path);
    const bool opened = !aside.empty() && TryOpen(s, path, kPlayWaitMs) == SQLITE_OK;
    s.ints = std::move(ints);
    s.texts = std::move(texts);
    if (!opened) {
        Report("cannot open the store, progress is kept for this session only",
               path + ": " + sqlite3_errstr(rc));
        OpenInMemory(s, sqlite3_errstr(rc));
        return false;
    }
    Report(
        "the store refuses the game's writes, moved it aside and made a new one with what it held",
        path + ": " + sqlite3_errstr(rc) + "; moved to " + aside);
    for (const auto& [key, value] : s.ints) s.pendingInts[key] = value;
    for (const auto& [key, value] : s.texts) s.pendingTexts[key] = value;
    return true;
}

void Flush(Store& s, bool now) {
    if (!s.db || (s.pendingInts.empty() && s.pendingTexts.empty())) return;
    if (!s.saving && !now && SteadyClock::now() < s.nextRetry) return;
    if (s.probeDue && s.onDisk) {
        s.probeDue = false;
        const int rc = ProbeWrites(s, s.probeInts, s.probeTexts);
        if (s.refusesWrites && !ReplaceRefusing(s, rc)) return;
    }
    bool ok = CommitPending(s);
    if (!ok && s.onDisk) {
        sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        ok = CommitPending(s);
    }
    if (!ok) {
        ++s.failedWrites;
        s.lastError = sqlite3_errmsg(s.db);
        s.nextRetry = SteadyClock::now() + kRetryEvery;
        if (s.saving)
            Report(
                "write failed, saving has stopped (progress is kept and saved once the store "
                "can be written again)",
                s.path + ": " + sqlite3_errmsg(s.db));
        s.saving = false;
        return;
    }
    s.pendingInts.clear();
    s.pendingTexts.clear();
    if (!s.saving) Report("saving works again, the progress is saved", s.path);
    s.saving = true;
    Persist();
}

void WriteOut(Store& s) {
    if (s.transactionDepth == 0) Flush(s, false);
}

// A store locked at start-up, tried again during play: once it opens, what
// the session played meanwhile goes into it.
void OpenWhenFree(Store& s, bool now) {
    if (s.waitingFor.empty() || (!now && SteadyClock::now() < s.nextRetry)) return;
    s.nextRetry = SteadyClock::now() + kRetryEvery;
    auto ints = std::move(s.ints);
    auto texts = std::move(s.texts);
    if (const int rc = TryOpen(s, s.waitingFor, 0); rc != SQLITE_OK) {
        s.ints = std::move(ints);
        s.texts = std::move(texts);
        if (!s.refusesWrites) return;
        // Free at last, and found to refuse the game's writes.
        s.carriedInts.clear();
        s.carriedTexts.clear();
        s.waitingFor.clear();
        s.waitingForRoom = false;
        if (ReplaceRefusing(s, rc)) {
            s.saving = true;
            Flush(s, true);
        }
        return;
    }
    for (const auto& [key, value] : s.pendingInts) s.ints[key] = value;
    for (const auto& [key, value] : s.pendingTexts)
        if (value)
            s.texts[key] = *value;
        else
            s.texts.erase(key);
    s.waitingFor.clear();
    Report(s.waitingForRoom ? "there is room for the store again, the progress is saved"
                            : "the store is free again, the progress is saved",
           s.path);
    s.waitingForRoom = false;
    s.saving = true;
    Flush(s, true);
}

// Locked by another program at start-up, or no room for it: its progress is
// read, and the store is opened as soon as the lock goes or room comes back.
// A store that could not even be read is never written: the session could
// only write it back.
void WaitForStore(Store& s, const std::string& path, bool forRoom, int rc) {
    Unlock(s);
    const bool read = LoadReadOnly(s, path);
    if (!read) {
        Report(forRoom ? "cannot read the store on a full disk, progress is kept for this session "
                         "only"
                       : "cannot read the locked store, progress is kept for this session only",
               path + ": " + sqlite3_errstr(rc));
        OpenInMemory(s, "the store could not be read");
        return;
    }
    // Held while waiting, so that no second copy of the game starts on it.
    if (TakeLock(s, path) != Lock::taken) {
        Report(
            "another copy of the game has this store open; this one plays in memory and "
            "never writes it",
            path);
        OpenInMemory(s, "another copy of the game has it open");
        return;
    }
    if (forRoom)
        Report("no room for the store on the disk; progress is kept and saved once there is room",
               path + ": " + sqlite3_errstr(rc));
    else
        Report("the store is locked by another program; progress is kept and saved once it is free",
               path);
    s.waitingFor = path;
    s.waitingForRoom = forRoom;
    s.nextRetry = SteadyClock::now() + kRetryEvery;
}

template <typename Value>
void Pend(std::map<std::string, Value>& pending, const std::string& key, Value value) {
    pending.insert_or_assign(key, std::move(value));
}

}  // namespace

std::string Preferences::DefaultPath() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            // No HOME: the account's own home folder, never the current one.
            const passwd* user = getpwuid(getuid());
            home = user && user->pw_dir && user->pw_dir[0] == '/' ? user->pw_dir : nullptr;
        }
        if (!home) return "";
        base = std::filesystem::path(home) / ".local" / "share";
    }
    return (base / "mazegame" / "prefs.db").string();
}

std::string Preferences::Unsuitable(const std::string& path) {
    if (path == ":memory:") return "";
    if (path.empty()) return "an empty path names no file";
    if (path.back() == '/') return path + " ends in '/': a folder, not a file";
    for (const char* ext : {"", "-wal", "-shm"}) {
        const std::string p = path + ext;
        struct stat st;
        if (stat(p.c_str(), &st) != 0) {
            // A link to nothing would create a file somewhere else.
            if (lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
                return p + " is a link to nothing, not a file";
            continue;  // absent or unreachable: opening it says why
        }
        if (S_ISDIR(st.st_mode)) return p + " is a folder, not a file";
        if (!S_ISREG(st.st_mode)) return p + " is a device or special file, not a regular file";
    }
    return "";
}

void Preferences::Open(const std::string& path) {
    Close();
    g_store.path = path;
    g_store.failedWrites = 0;
    g_store.saving = true;
    g_store.quiet = false;
    if (path == ":memory:") {
        OpenInMemory(g_store, "");
        return;
    }
    if (const std::string why = Unsuitable(path); !why.empty()) {
        Report("not a place for the store, progress is kept for this session only", why);
        OpenInMemory(g_store, why);
        return;
    }
    std::error_code ec;
    const auto dir = std::filesystem::path(path).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    bool otherCopy = false;
    int rc = TryOpen(g_store, path, kStartWaitMs, otherCopy);
    if (rc == SQLITE_OK) return;
    if (otherCopy) {
        Report(
            "another copy of the game has this store open; this one plays in memory and "
            "never writes it",
            path);
        LoadReadOnly(g_store, path);
        OpenInMemory(g_store, "another copy of the game has it open");
        return;
    }
    if (IsLocked(rc) || IsNoRoom(rc)) {
        WaitForStore(g_store, path, !IsLocked(rc), rc);
        return;
    }
    if (IsEnvironmentFailure(rc)) {
        // Full, read-only or out of reach: the file is not touched, and the
        // next start with room or access finds the progress again.
        Report(
            "cannot write the store (full disk, read-only or no access), progress is kept "
            "for this session only",
            path + ": " + sqlite3_errstr(rc));
        LoadReadOnly(g_store, path);
        OpenInMemory(g_store, sqlite3_errstr(rc));
        return;
    }
    // Damaged, or refusing the game's writes: moved aside whole, and a new
    // store made in its place. What a refusing store held is kept.
    const bool refuses = g_store.refusesWrites;
    g_store.refusesWrites = false;
    auto ints = std::move(g_store.carriedInts);
    auto texts = std::move(g_store.carriedTexts);
    const std::string aside = Exists(path) ? MoveAside(path) : "";
    const std::string told = path + ": " + sqlite3_errstr(rc) + "; moved to " + aside;
    if (!aside.empty() && TryOpen(g_store, path, kStartWaitMs) == SQLITE_OK) {
        Report(refuses ? "the store refuses the game's writes, moved it aside and made a new one "
                         "with what it held"
                       : "moved the unreadable store aside, starting on defaults",
               told);
        Transaction together;
        for (const auto& [key, value] : ints) WriteInt(key, value);
        for (const auto& [key, value] : texts) WriteText(key, value);
        return;
    }
    Report("cannot open the store, progress is kept for this session only",
           path + ": " + sqlite3_errstr(rc));
    // Nothing usable on disk: keep the session's progress in memory.
    g_store.ints = std::move(ints);
    g_store.texts = std::move(texts);
    OpenInMemory(g_store, sqlite3_errstr(rc));
}

void Preferences::OpenCopy(const std::string& path) {
    Close();
    g_store.path = path;
    g_store.failedWrites = 0;
    g_store.saving = true;
    g_store.quiet = false;
    if (Unsuitable(path).empty() && Exists(path)) LoadReadOnly(g_store, path);
    OpenInMemory(g_store, "");
}

bool Preferences::Close() {
    OpenWhenFree(g_store, true);
    Flush(g_store, true);
    // The last word on saving is a true one: what the session wrote is in
    // the store, or this says it is not.
    const bool pending = !g_store.pendingInts.empty() || !g_store.pendingTexts.empty();
    const bool unsaved = pending || (!g_store.unsaved.empty() && g_store.wrote);
    if (unsaved)
        Report("this session's progress could not be saved",
               !g_store.waitingFor.empty()
                   ? g_store.waitingFor + (g_store.waitingForRoom ? ": no room for the store"
                                                                  : ": the store stayed locked")
               : pending ? g_store.path + ": " + g_store.lastError
                         : g_store.path + ": " + g_store.unsaved);
    Finalize(g_store);
    Unlock(g_store);
    g_store.ints.clear();
    g_store.texts.clear();
    g_store.pendingInts.clear();
    g_store.pendingTexts.clear();
    g_store.waitingFor.clear();
    g_store.waitingForRoom = false;
    g_store.lastError.clear();
    g_store.unsaved.clear();
    g_store.wrote = false;
    g_store.transactionDepth = 0;
    return !unsaved;
}

void Preferences::Tick() {
    OpenWhenFree(g_store, false);
    WriteOut(g_store);
}

bool Preferences::IsOpen() { return g_store.db != nullptr || !g_store.waitingFor.empty(); }
bool Preferences::OnDisk() { return g_store.onDisk; }
const std::string& Preferences::Path() { return g_store.path; }
int Preferences::FailedWrites() { return g_store.failedWrites; }

int Preferences::ReadInt(const std::string& key, int defaultValue) {
    auto it = g_store.ints.find(key);
    return it == g_store.ints.end() ? defaultValue : it->second;
}

void Preferences::WriteInt(const std::string& key, int value) {
    g_store.ints[key] = value;
    g_store.wrote = true;
    Pend(g_store.pendingInts, key, value);
    WriteOut(g_store);
}

std::map<std::string, int> Preferences::AllInts() {
    return {g_store.ints.begin(), g_store.ints.end()};
}

std::map<std::string, std::string> Preferences::AllTexts() {
    return {g_store.texts.begin(), g_store.texts.end()};
}

std::optional<std::string> Preferences::ReadText(const std::string& key) {
    auto it = g_store.texts.find(key);
    if (it == g_store.texts.end()) return std::nullopt;
    return it->second;
}

void Preferences::WriteText(const std::string& key, const std::string& value) {
    g_store.texts[key] = value;
    g_store.wrote = true;
    Pend(g_store.pendingTexts, key, std::optional<std::string>(value));
    WriteOut(g_store);
}

void Preferences::RemoveText(const std::string& key) {
    g_store.texts.erase(key);
    g_store.wrote = true;
    Pend(g_store.pendingTexts, key, std::optional<std::string>());
    WriteOut(g_store);
}

Preferences::Transaction::Transaction() { ++g_store.transactionDepth; }

Preferences::Transaction::~Transaction() {
    if (g_store.transactionDepth > 0 && --g_store.transactionDepth == 0) Flush(g_store, false);
}

}  // namespace engine

#include "engine/platform/Preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <unordered_map>

#ifndef __EMSCRIPTEN__
#include <atomic>
#include <chrono>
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
// WAL pages after which the checkpointer copies the journal back.
constexpr int kCheckpointPages = 256;
// Copies in a row at most, while writes keep coming in during each.
constexpr int kCopyPasses = 8;
// The copy waits for a pause in the game's writes (it writes at most once a
// frame), or this long at most in an endless burst of them: a sync of the
// WAL while the game appends to it can hold up the game's write through the
// file system's journal.
constexpr std::chrono::milliseconds kQuiet{1}, kLongestWait{1000};
// What a WAL that started again is cut back to (by the game's connection:
// a truncation, no sync).
constexpr const char* kWalLimit = "PRAGMA journal_size_limit=4194304;";

// Copies the WAL back into the database on a thread of its own, with a
// connection of its own: a checkpoint syncs the disk, and no write on the
// game's thread may wait for that. A commit only appends to the WAL, which
// survives a killed process as it is.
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
    // After each commit on the game's thread: one request each time the WAL
    // grows by another kCheckpointPages, so a WAL that could not be copied
    // back at once is not checkpointed again on every commit.
    void Committed(int pages) {
        _lastCommit.store(std::chrono::steady_clock::now().time_since_epoch().count());
        const int step = pages / kCheckpointPages;
        if (step > _requestedStep) Request();
        _requestedStep = step;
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
    int _requestedStep = 0;  // the game's thread alone
    std::atomic<std::chrono::steady_clock::rep> _lastCommit{0};
};

int OnCommit(void* checkpointer, sqlite3*, const char*, int pages) {
    static_cast<Checkpointer*>(checkpointer)->Committed(pages);
    return SQLITE_OK;
}
#endif

struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* putInt = nullptr;
    sqlite3_stmt* putText = nullptr;
    std::string path;
    bool onDisk = false;
    std::unordered_map<std::string, int> ints;
    std::unordered_map<std::string, std::string> texts;
    int transactionDepth = 0;
    int failedWrites = 0;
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

void Finalize(Store& s) {
#ifndef __EMSCRIPTEN__
    // First, so that the game's connection is the last one: closing it
    // checkpoints and removes the WAL.
    s.checkpointer.reset();
#endif
    sqlite3_finalize(s.putInt);
    sqlite3_finalize(s.putText);
    s.putInt = s.putText = nullptr;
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
    if (skipped > 0)
        Report("ignored unreadable entries (taken as missing)",
               std::to_string(skipped) + " in " + s.path);
    return SQLITE_OK;
}

// Reads the file and checks that the game can write its tables before
// anything is written, so that a file found wanting is moved aside exactly
// as it was. SQLITE_OK, or the failing result code.
int Check(Store& s) {
    bool ints = false, texts = false;
    int rc = HasTable(s.db, "prefs", ints);
    if (rc == SQLITE_OK) rc = HasTable(s.db, "texts", texts);
    if (rc == SQLITE_OK && ints) rc = Compiles(s.db, kPutInt);
    if (rc == SQLITE_OK && texts) rc = Compiles(s.db, kPutText);
    if (rc == SQLITE_OK) rc = Load(s, ints, texts);
    return rc;
}

// Schema, statements and the read cache; the failing result code otherwise.
int Prepare(Store& s) {
    int rc = Check(s);
    // A file we may not write is no store to play on: its progress is kept
    // for the session only.
    if (rc == SQLITE_OK && sqlite3_db_readonly(s.db, "main") == 1) rc = SQLITE_READONLY;
    if (rc == SQLITE_OK) rc = Exec(s.db, kJournalMode);
    if (rc == SQLITE_OK) rc = Exec(s.db, "PRAGMA synchronous=NORMAL;");
    if (rc == SQLITE_OK)
        rc = Exec(s.db,
                  "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) "
                  "WITHOUT ROWID;"
                  "CREATE TABLE IF NOT EXISTS texts(key TEXT PRIMARY KEY, value TEXT NOT NULL) "
                  "WITHOUT ROWID;");
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(s.db, kPutInt, -1, &s.putInt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(s.db, kPutText, -1, &s.putText, nullptr);
    return rc;
}

// SQLITE_OK, or why the file could not serve as the store (the cache is
// left empty then).
int TryOpen(Store& s, const std::string& path) {
    int rc =
        sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(s.db, 2000);
        rc = Prepare(s);
    }
    if (rc != SQLITE_OK) {
        Finalize(s);
        s.ints.clear();
        s.texts.clear();
        return rc;
    }
    s.onDisk = path != ":memory:";
#ifndef __EMSCRIPTEN__
    if (s.onDisk) {
        auto checkpointer = std::make_unique<Checkpointer>(path);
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

// The session goes on in memory; whatever the cache holds is kept.
void OpenInMemory(Store& s) {
    auto ints = std::move(s.ints);
    auto texts = std::move(s.texts);
    TryOpen(s, ":memory:");
    s.ints = std::move(ints);
    s.texts = std::move(texts);
}

// The path as an SQLite file URI.
std::string FileUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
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

// What a file we cannot write holds, read without writing anything. A store
// in WAL mode needs its shared-memory file even to be read; where that cannot
// be made and no WAL holds later commits, the file is read as it lies.
void LoadReadOnly(Store& s, const std::string& path) {
    auto load = [&s](const std::string& name, int flags) {
        const bool read = sqlite3_open_v2(name.c_str(), &s.db, flags, nullptr) == SQLITE_OK &&
                          Check(s) == SQLITE_OK;
        if (!read) {
            s.ints.clear();
            s.texts.clear();
        }
        Finalize(s);
        return read;
    };
    if (load(path, SQLITE_OPEN_READONLY)) return;
    struct stat wal;
    if (stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0) return;
    load(FileUri(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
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

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Moves the unreadable store and its side files to a name no other file has;
// false when the store is still where it was.
bool MoveAside(const std::string& path) {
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
        return false;
    }
    bool all = true;
    // WAL side files belong to the bad file.
    for (const char* ext : {"-wal", "-shm"})
        if (Exists(path + ext) && RenameNoReplace(path + ext, aside + ext) != 0) all = false;
    Report("moved the unreadable store aside", aside);
    return all;
}

void StepWrite(sqlite3_stmt* st, const std::string& key) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) {
        ++g_store.failedWrites;
        Report("write failed", key + ": " + sqlite3_errmsg(g_store.db));
    } else if (g_store.transactionDepth == 0) {
        Persist();
    }
}

}  // namespace

std::string Preferences::DefaultPath() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        base = ".";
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
    if (path == ":memory:") {
        TryOpen(g_store, path);
        return;
    }
    if (const std::string why = Unsuitable(path); !why.empty()) {
        Report("not a place for the store, progress is kept for this session only", why);
        OpenInMemory(g_store);
        return;
    }
    std::error_code ec;
    const auto dir = std::filesystem::path(path).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    int rc = TryOpen(g_store, path);
    if (rc == SQLITE_OK) return;
    if (IsEnvironmentFailure(rc)) {
        // Full, read-only or out of reach: the file is not touched, and the
        // next start with room or access finds the progress again.
        Report(
            "cannot write the store (full disk, read-only or no access), progress is kept "
            "for this session only",
            path + ": " + sqlite3_errstr(rc));
        LoadReadOnly(g_store, path);
        OpenInMemory(g_store);
        return;
    }
    Report("cannot open the store, starting on defaults", path + ": " + sqlite3_errstr(rc));
    if (Exists(path) && MoveAside(path) && TryOpen(g_store, path) == SQLITE_OK) return;
    // Nothing usable on disk: keep the session's progress in memory.
    OpenInMemory(g_store);
}

void Preferences::Close() {
    Finalize(g_store);
    g_store.ints.clear();
    g_store.texts.clear();
    g_store.transactionDepth = 0;
}

bool Preferences::IsOpen() { return g_store.db != nullptr; }
bool Preferences::OnDisk() { return g_store.onDisk; }
const std::string& Preferences::Path() { return g_store.path; }
int Preferences::FailedWrites() { return g_store.failedWrites; }

int Preferences::ReadInt(const std::string& key, int defaultValue) {
    auto it = g_store.ints.find(key);
    return it == g_store.ints.end() ? defaultValue : it->second;
}

void Preferences::WriteInt(const std::string& key, int value) {
    g_store.ints[key] = value;
    if (!g_store.db) return;
    sqlite3_bind_text(g_store.putInt, 1, key.c_str(), static_cast<int>(key.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int(g_store.putInt, 2, value);
    StepWrite(g_store.putInt, key);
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
    if (!g_store.db) return;
    sqlite3_bind_text(g_store.putText, 1, key.c_str(), static_cast<int>(key.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_text(g_store.putText, 2, value.c_str(), static_cast<int>(value.size()),
                      SQLITE_TRANSIENT);
    StepWrite(g_store.putText, key);
}

void Preferences::RemoveText(const std::string& key) {
    g_store.texts.erase(key);
    if (!g_store.db) return;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(g_store.db, "DELETE FROM texts WHERE key=?1", -1, &st, nullptr) !=
        SQLITE_OK)
        return;
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    StepWrite(st, key);
    sqlite3_finalize(st);
}

Preferences::Transaction::Transaction() : _began(false) {
    if (!g_store.db) return;
    _began = g_store.transactionDepth > 0 || Exec(g_store.db, "BEGIN IMMEDIATE;") == SQLITE_OK;
    if (_began) ++g_store.transactionDepth;
}

Preferences::Transaction::~Transaction() {
    if (!g_store.db || !_began) return;
    if (--g_store.transactionDepth != 0) return;
    if (Exec(g_store.db, "COMMIT;") == SQLITE_OK) {
        Persist();
        return;
    }
    ++g_store.failedWrites;
    Report("commit failed", sqlite3_errmsg(g_store.db));
    Exec(g_store.db, "ROLLBACK;");
}

}  // namespace engine

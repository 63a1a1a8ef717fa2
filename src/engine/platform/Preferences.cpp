#include "engine/platform/Preferences.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <unordered_map>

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

struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* putInt = nullptr;
    sqlite3_stmt* putText = nullptr;
    std::string path;
    std::unordered_map<std::string, int> ints;
    std::unordered_map<std::string, std::string> texts;
    int transactionDepth = 0;
    int failedWrites = 0;
};

Store g_store;

void Report(const char* what, const std::string& detail) {
    std::fprintf(stderr, "preferences: %s: %s\n", what, detail.c_str());
}

bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    if (err) sqlite3_free(err);
    return false;
}

void Finalize(Store& s) {
    sqlite3_finalize(s.putInt);
    sqlite3_finalize(s.putText);
    s.putInt = s.putText = nullptr;
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
}

// Schema, statements and the read cache; false when the file is unusable.
bool Prepare(Store& s) {
    if (!Exec(s.db, kJournalMode) || !Exec(s.db, "PRAGMA synchronous=NORMAL;")) return false;
    if (!Exec(s.db,
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) "
              "WITHOUT ROWID;"
              "CREATE TABLE IF NOT EXISTS texts(key TEXT PRIMARY KEY, value TEXT NOT NULL) "
              "WITHOUT ROWID;"))
        return false;
    if (sqlite3_prepare_v2(s.db,
                           "INSERT INTO prefs(key,value) VALUES(?1,?2) "
                           "ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                           -1, &s.putInt, nullptr) != SQLITE_OK)
        return false;
    if (sqlite3_prepare_v2(s.db,
                           "INSERT INTO texts(key,value) VALUES(?1,?2) "
                           "ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                           -1, &s.putText, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(s.db, "SELECT key, value FROM prefs", -1, &q, nullptr) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW)
        s.ints[reinterpret_cast<const char*>(sqlite3_column_text(q, 0))] =
            static_cast<int>(sqlite3_column_int64(q, 1));
    sqlite3_finalize(q);
    if (rc != SQLITE_DONE) return false;
    if (sqlite3_prepare_v2(s.db, "SELECT key, value FROM texts", -1, &q, nullptr) != SQLITE_OK)
        return false;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        // By length, not up to the first NUL: a text may hold any bytes.
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
        s.texts[reinterpret_cast<const char*>(sqlite3_column_text(q, 0))] =
            std::string(value ? value : "", static_cast<size_t>(sqlite3_column_bytes(q, 1)));
    }
    sqlite3_finalize(q);
    return rc == SQLITE_DONE;
}

bool TryOpen(Store& s, const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        Finalize(s);
        return false;
    }
    sqlite3_busy_timeout(s.db, 2000);
    if (!Prepare(s)) {
        Finalize(s);
        s.ints.clear();
        s.texts.clear();
        return false;
    }
    return true;
}

void MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string aside = path + ".bad-" + std::to_string(std::time(nullptr));
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        Report("could not move the unreadable store aside", path + ": " + ec.message());
        return;
    }
    // WAL side files belong to the bad file.
    for (const char* ext : {"-wal", "-shm"})
        if (fs::exists(path + ext, ec)) fs::rename(path + ext, aside + ext, ec);
    Report("moved the unreadable store aside", aside);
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

void Preferences::Open(const std::string& path) {
    Close();
    g_store.path = path;
    g_store.failedWrites = 0;
    if (path != ":memory:") {
        std::error_code ec;
        const auto dir = std::filesystem::path(path).parent_path();
        if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    }
    if (TryOpen(g_store, path)) return;
    Report("cannot open the store, starting on defaults", path);
    if (path != ":memory:" && std::filesystem::exists(path)) {
        MoveAside(path);
        if (TryOpen(g_store, path)) return;
    }
    // Nothing usable on disk: keep the session's progress in memory.
    TryOpen(g_store, ":memory:");
}

void Preferences::Close() {
    Finalize(g_store);
    g_store.ints.clear();
    g_store.texts.clear();
    g_store.transactionDepth = 0;
}

bool Preferences::IsOpen() { return g_store.db != nullptr; }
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
    _began = g_store.transactionDepth > 0 || Exec(g_store.db, "BEGIN IMMEDIATE;");
    if (_began) ++g_store.transactionDepth;
}

Preferences::Transaction::~Transaction() {
    if (!g_store.db || !_began) return;
    if (--g_store.transactionDepth != 0) return;
    if (Exec(g_store.db, "COMMIT;")) {
        Persist();
        return;
    }
    ++g_store.failedWrites;
    Report("commit failed", sqlite3_errmsg(g_store.db));
    Exec(g_store.db, "ROLLBACK;");
}

}  // namespace engine

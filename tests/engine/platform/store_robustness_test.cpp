// The store against what a damaged machine or an editing player leaves at its
// path: damaged files, hostile tables, full disks, read-only files, folders,
// devices and names that cannot be reached. Whatever it meets, the game
// starts, says what it did, keeps every byte it moved aside and touches
// nothing but the store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "engine/platform/Preferences.h"
#include "storage/LongValue.h"
#include "storage/StoredValues.h"
#include "support/StoreLocker.h"

using engine::Preferences;
namespace fs = std::filesystem;

namespace {

class Store : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("store-robust-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::all);  // reachable for an unprivileged child
        path = (dir / "prefs.db").string();
    }
    void TearDown() override {
        Preferences::Close();
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(dir, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    // Opens the store at p and returns what it printed.
    static std::string OpenAndTell(const std::string& p) {
        testing::internal::CaptureStderr();
        Preferences::Open(p);
        return testing::internal::GetCapturedStderr();
    }

    // Names in the folder other than the store and its side files.
    std::set<std::string> Others() const {
        std::set<std::string> names;
        for (auto& e : fs::directory_iterator(dir)) {
            const std::string n = e.path().filename().string();
            if (n != "prefs.db" && n != "prefs.db-wal" && n != "prefs.db-shm") names.insert(n);
        }
        return names;
    }

    fs::path dir;
    std::string path;
};

std::string Bytes(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void Sql(const std::string& p, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << " in " << sql;
    sqlite3_free(err);
    sqlite3_close(db);
}

// A store in WAL mode whose last commits are still in its WAL: the writer
// ends without closing, as a killed game does.
void LeaveWal(const std::string& p, const std::string& sql) {
    const pid_t child = fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(p.c_str(), &db);
        sqlite3_exec(db, ("PRAGMA journal_mode=WAL;" + sql).c_str(), nullptr, nullptr, nullptr);
        _exit(0);
    }
    waitpid(child, nullptr, 0);
}

// A store the game wrote itself, holding level 4 and a 64-bit best score.
void GoodStore(const std::string& p) {
    Preferences::Open(p);
    Preferences::WriteInt("Level", 4);
    Preferences::WriteInt("BestScore_lowBits", 1000);
    Preferences::WriteInt("BestScore_highBits", 0);
    Preferences::Close();
}

// Runs f in a child process (with a user of no rights when we are root) and
// returns its exit status; gtest failures in the child make it 1.
int InChild(const std::function<void()>& f, bool unprivileged) {
    const pid_t child = fork();
    if (child == 0) {
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        f();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Each damaged file: the game starts on what it can read, says what it did,
// and a file moved aside keeps every byte under a name of its own.
TEST_F(Store, HostileStoresStartSaneAndWhatIsMovedAsideIsKeptByteForByte) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        bool movedAside;
        const char* said;  // in what the game printed
        int level;         // as the game reads it
        const char* text;  // the text under "cohort", "" when missing
    };
    const std::vector<Case> cases = {
        {"text, no database",
         [](const std::string& p) { std::ofstream(p) << "this is not a database at all, no"; },
         true, "moved the unreadable store aside", 1, ""},
        {"header overwritten",
         [](const std::string& p) {
             GoodStore(p);
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(0);
             f << "garbage garbage garbage garbage!";
         },
         true, "moved the unreadable store aside", 1, ""},
        {"table of another shape",
         [](const std::string& p) {
             Sql(p, "CREATE TABLE prefs(a, b, c); CREATE VIEW texts AS SELECT 1;");
         },
         true, "moved the unreadable store aside", 1, ""},
        {"NULL key in prefs",
         [](const std::string& p) {
             Sql(p,
                 "CREATE TABLE prefs(key TEXT UNIQUE, value INTEGER);"
                 "INSERT INTO prefs VALUES(NULL, 5), ('Level', 6);");
         },
         false, "ignored unreadable entries", 6, ""},
        {"NULL key and NULL value in texts",
         [](const std::string& p) {
             Sql(p,
                 "CREATE TABLE texts(key TEXT UNIQUE, value TEXT);"
                 "INSERT INTO texts VALUES(NULL, 'x'), ('other', NULL), ('cohort', 'Fog');");
         },
         false, "ignored unreadable entries", 1, "Fog"},
        {"values of other types",
         [](const std::string& p) {
             Sql(p,
                 "CREATE TABLE prefs(key TEXT UNIQUE, value);"
                 "INSERT INTO prefs VALUES('Level', 'twelve'), ('BallsCnt', 2.5),"
                 "('BallsAdded', x'00ff'), ('MaxPassedLevel', NULL);");
         },
         false, "ignored unreadable entries", 1, ""},
        {"level beyond 32 bits",
         [](const std::string& p) {
             Sql(p,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
                 "INSERT INTO prefs VALUES('Level', 1099511627783);");  // 2^40 + 7
         },
         false, "ignored unreadable entries", 1, ""},
        {"empty file", [](const std::string& p) { std::ofstream{p}; }, false, "", 1, ""},
        // Read as SQLite reads it, the WAL's copy of the first page stands
        // for the damaged one, and the next copy back mends the file.
        {"header overwritten, its page whole in the WAL",
         [](const std::string& p) {
             LeaveWal(p,
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                      "INSERT INTO prefs VALUES('Level', 7);");
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(0);
             f << "garbage garbage garbage garbage!";
         },
         false, "", 7, ""},
        {"table of another shape, WAL header damaged",
         [](const std::string& p) {
             Sql(p, "CREATE TABLE prefs(a, b, c);");
             LeaveWal(p, "INSERT INTO prefs VALUES(1, 2, 3);");
             std::fstream f(p + "-wal", std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(0);
             f << "damaged damaged damaged!";
         },
         true, "moved the unreadable store aside", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::Close();
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        c.make(path);
        const std::string before = Bytes(path), walBefore = Bytes(path + "-wal");
        const bool hadWal = fs::exists(path + "-wal");
        const std::string said = OpenAndTell(path);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        if (*c.said) {
            EXPECT_EQ(said.find(c.said), said.rfind(c.said)) << "told once: " << said;
        }
        EXPECT_EQ(storage::StoredLevel(), c.level);
        EXPECT_EQ(Preferences::ReadText("cohort").value_or(""), c.text);
        EXPECT_TRUE(Preferences::OnDisk());
        Preferences::WriteInt("Level", 9);
        EXPECT_EQ(Preferences::FailedWrites(), 0);
        Preferences::Close();
        std::set<std::string> others;
        for (const std::string& n : Others())
            if (n.find("-wal") == std::string::npos && n.find("-shm") == std::string::npos)
                others.insert(n);
        if (c.movedAside) {
            ASSERT_EQ(others.size(), 1u);
            const std::string aside = (dir / *others.begin()).string();
            EXPECT_EQ(others.begin()->rfind("prefs.db.bad-", 0), 0u);
            EXPECT_NE(said.find(*others.begin()), std::string::npos) << "the name is told";
            EXPECT_TRUE(Bytes(aside) == before) << "kept byte for byte";
            EXPECT_EQ(fs::exists(aside + "-wal"), hadWal) << "its WAL goes with it";
            EXPECT_TRUE(Bytes(aside + "-wal") == walBefore) << "the WAL kept byte for byte";
        } else {
            EXPECT_TRUE(others.empty());
        }
        OpenAndTell(path);
        EXPECT_EQ(Preferences::ReadInt("Level", 1), 9) << "the new store keeps what was played";
    }
}

// Two damaged stores in the same second, and files already holding the names
// the game would pick: every one keeps its bytes.
TEST_F(Store, AMovedAsideStoreNeverReplacesAnotherFile) {
    const long now = static_cast<long>(std::time(nullptr));
    std::vector<std::string> squatters;
    for (long t = now; t <= now + 2; ++t)
        for (int n = 1; n <= 2; ++n) {
            squatters.push_back(path + ".bad-" + std::to_string(t) + "-" + std::to_string(n));
            std::ofstream(squatters.back()) << "older " << t << n;
        }
    for (int round = 0; round < 3; ++round) {
        std::ofstream(path) << "damaged store number " << round;
        const std::string said = OpenAndTell(path);
        EXPECT_NE(said.find("moved the unreadable store aside"), std::string::npos) << said;
        Preferences::Close();
        fs::remove(path);
    }
    for (long t = now; t <= now + 2; ++t)
        for (int n = 1; n <= 2; ++n) {
            const std::string p = path + ".bad-" + std::to_string(t) + "-" + std::to_string(n);
            EXPECT_EQ(Bytes(p), "older " + std::to_string(t) + std::to_string(n));
        }
    std::set<std::string> rounds;
    for (const std::string& name : Others()) {
        const std::string bytes = Bytes((dir / name).string());
        if (bytes.rfind("damaged store number ", 0) == 0) rounds.insert(bytes);
    }
    EXPECT_EQ(rounds.size(), 3u) << "each damaged store kept under a name of its own";
}

// A disk with no room left and a file the game may not write: the store is
// left as it is, the session goes on in memory, and the next start finds
// the progress.
TEST_F(Store, AFullDiskOrAReadOnlyStoreIsNeverMovedAsideAndKeepsTheProgress) {
    const std::string store = path;
    struct Case {
        const char* name;
        std::function<void()> limit;  // run in the child before it opens the store
        bool unprivileged;
        const char* said;  // at the start
    };
    const std::vector<Case> cases = {
        {"no room: no file may grow past the store's size",
         [store] {
             signal(SIGXFSZ, SIG_IGN);
             const auto size = static_cast<rlim_t>(fs::file_size(store));
             const rlimit room{size, size};
             setrlimit(RLIMIT_FSIZE, &room);
         },
         false, "no room for the store"},
        {"read-only file", [store] { chmod(store.c_str(), 0444); }, true, "cannot write the store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        GoodStore(path);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write |
                                  fs::perms::group_read | fs::perms::others_read);
        if (c.unprivileged) chmod(dir.c_str(), 0755);
        const std::string before = Bytes(path);
        for (int start = 0; start < 2; ++start) {  // two starts within a second
            const int status = InChild(
                [&] {
                    c.limit();
                    const std::string said = OpenAndTell(path);
                    EXPECT_NE(said.find(c.said), std::string::npos) << said;
                    EXPECT_FALSE(Preferences::OnDisk());
                    EXPECT_EQ(storage::StoredLevel(), 4) << "the session starts where it was";
                    Preferences::WriteInt("Level", 5);  // the session plays on
                    EXPECT_EQ(Preferences::ReadInt("Level", 1), 5);
                    EXPECT_EQ(Preferences::FailedWrites(), 0);
                    testing::internal::CaptureStderr();
                    EXPECT_FALSE(Preferences::Close()) << "the session's level is not stored";
                    const std::string last = testing::internal::GetCapturedStderr();
                    EXPECT_EQ(
                        last.rfind(
                            "preferences: this session's progress could not be saved: " + path, 0),
                        0u)
                        << last;
                },
                c.unprivileged);
            EXPECT_EQ(status, 0);
        }
        chmod(path.c_str(), 0644);
        chmod(dir.c_str(), 0777);
        EXPECT_TRUE(Others().empty()) << "nothing moved aside";
        EXPECT_TRUE(Bytes(path) == before) << "left byte for byte";
        if (c.unprivileged) {
            EXPECT_FALSE(fs::exists(path + "-wal")) << "no side file made";
            EXPECT_FALSE(fs::exists(path + "-shm"));
        }
        Preferences::Open(path);
        EXPECT_EQ(storage::StoredLevel(), 4) << "the next start finds the progress";
        EXPECT_EQ(storage::StoredBestScore(), 1000);
        Preferences::Close();
    }
}

// Paths that are no place for a store: refused and left exactly as they
// were, or out of reach: the session runs in memory. Never a crash.
TEST_F(Store, PathsThatAreNoStoreAreRefusedAndLeftAsTheyWere) {
    const fs::path folder = dir / "folder";
    fs::create_directories(folder);
    std::ofstream(folder / "player-file") << "the player's own";
    const fs::path device = dir / "null-device";
    const bool haveDevice = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    fs::create_symlink(folder, dir / "link-to-folder");
    fs::create_symlink(dir / "nowhere" / "prefs.db", dir / "link-to-nothing");
    if (haveDevice) fs::create_symlink(device, dir / "link-to-device");
    fs::create_directories(dir / "walfolder.db-wal");
    fs::create_directories(dir / "locked");
    chmod((dir / "locked").c_str(), 0);
    struct Case {
        std::string path;
        bool refused;  // by Unsuitable: a line naming it, nothing touched
        bool needsDevice = false, unprivileged = false;
    };
    const std::vector<Case> cases = {
        {folder.string(), true},
        {device.string(), true, true},
        {(dir / "link-to-folder").string(), true},
        {(dir / "link-to-device").string(), true, true},
        {(dir / "link-to-nothing").string(), true},
        {(dir / "new-folder/").string(), true},
        {(dir / "walfolder.db").string(), true},
        {(dir / std::string(300, 'n')).string(), false},
        {(dir / std::string(5000, 'p')).string(), false},
        {(dir / "locked" / "prefs.db").string(), false, false, true},
    };
    auto listing = [this] {
        std::set<std::string> all;
        for (auto& e :
             fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied))
            all.insert(e.path().string() + (e.is_symlink() ? "@" : ""));
        return all;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 200));
        if (c.needsDevice && !haveDevice) {
            std::cout << "no device node made here (mknod not permitted); case skipped\n";
            continue;
        }
        const auto before = listing();
        const int status = InChild(
            [&] {
                const std::string why = Preferences::Unsuitable(c.path);
                EXPECT_EQ(why.empty(), !c.refused) << why;
                if (c.refused) {
                    EXPECT_NE(why.find(dir.string()), std::string::npos) << why;
                }
                const std::string said = OpenAndTell(c.path);
                EXPECT_FALSE(said.empty());
                EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
                EXPECT_FALSE(Preferences::OnDisk());
                Preferences::WriteInt("Level", 3);
                EXPECT_EQ(Preferences::ReadInt("Level", 1), 3);
                Preferences::Close();
            },
            c.unprivileged);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(listing(), before) << "nothing created, renamed or removed";
    }
    EXPECT_EQ(Bytes((folder / "player-file").string()), "the player's own");
    if (haveDevice) {
        struct stat st;
        ASSERT_EQ(stat(device.c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
}

// A clean close leaves the store alone on the disk: no WAL, no shared memory.
TEST_F(Store, ClosingCheckpointsAndRemovesTheSideFiles) {
    Preferences::Open(path);
    for (int i = 0; i < 3000; ++i) Preferences::WriteInt("Counter", i);
    EXPECT_TRUE(fs::exists(path + "-wal"));
    Preferences::Close();
    EXPECT_FALSE(fs::exists(path + "-wal"));
    EXPECT_FALSE(fs::exists(path + "-shm"));
    Preferences::Open(path);
    EXPECT_EQ(Preferences::ReadInt("Counter", 0), 2999);
}

// The WAL is copied back while the game plays (off the game's thread), and
// starts again at the game's next pause, so it stays small however many
// writes are made between starts.
TEST_F(Store, TheWalStaysBoundedWhileTheGameWrites) {
    Preferences::Open(path);
    constexpr int kWrites = 6000;
    for (int i = 0; i < kWrites; ++i) {
        Preferences::WriteInt("BestScore_lowBits", i);
        if (i % 500 == 499) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    // A copy syncs the disk, which on a busy machine takes a while: a write
    // now and then lets the game's connection start the WAL again once it is.
    auto wal = fs::file_size(path + "-wal");
    for (int pause = 0; pause < 60 && wal > (4u << 20); ++pause) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Preferences::WriteInt("BestScore_lowBits", kWrites);
        wal = fs::file_size(path + "-wal");
    }
    EXPECT_LE(wal, 4u << 20) << "a WAL never copied back grows by a page a write";
    Preferences::WriteInt("BestScore_lowBits", kWrites);
    Preferences::Close();
    Preferences::Open(path);
    EXPECT_EQ(Preferences::ReadInt("BestScore_lowBits", 0), kWrites);
}

namespace {

// Play as the game writes: a rising best score every frame, a level (with
// its passed level) every 100 frames. Returns the level reached.
int PlayFrames(int frames, int firstLevel, const std::function<void(int)>& atFrame = {}) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int level = firstLevel;
    for (int f = 1; f <= frames; ++f) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ADD_FAILURE() << "the writes hold up play: " << f << " frames in 20 s";
            return level;
        }
        if (atFrame) atFrame(f);
        storage::WriteLong("BestScore", 1000 + f);
        if (f % 100 == 0) {
            Preferences::Transaction both;
            Preferences::WriteInt("MaxPassedLevel", level);
            Preferences::WriteInt("Level", ++level);
        }
        Preferences::Tick();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return level;
}

// Limits every file of this process to bytes (a disk with that much room).
void RoomFor(rlim_t bytes) {
    const rlimit room{bytes, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &room);
}

// A full disk as the file system reports it (ENOSPC on any write that would
// grow a file), through SQLite's own system-call table, in a child only. A
// size limit fails such a write with EFBIG, which SQLite reports otherwise.
std::atomic<bool> g_full{false};
sqlite3_syscall_ptr g_pwrite = nullptr, g_pwrite64 = nullptr, g_write = nullptr;

bool Grows(int fd, off_t at, size_t n) {
    struct stat st;
    return g_full && fstat(fd, &st) == 0 && at + static_cast<off_t>(n) > st.st_size;
}
ssize_t FullPwrite(int fd, const void* b, size_t n, off_t at) {
    if (Grows(fd, at, n)) return errno = ENOSPC, -1;
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(g_pwrite)(fd, b, n, at);
}
ssize_t FullPwrite64(int fd, const void* b, size_t n, off_t at) {
    if (Grows(fd, at, n)) return errno = ENOSPC, -1;
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(g_pwrite64)(fd, b, n, at);
}
ssize_t FullWrite(int fd, const void* b, size_t n) {
    if (Grows(fd, lseek(fd, 0, SEEK_CUR), n)) return errno = ENOSPC, -1;
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(g_write)(fd, b, n);
}

void DiskFull(bool full) {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!g_write) {
        g_pwrite = vfs->xGetSystemCall(vfs, "pwrite");
        g_pwrite64 = vfs->xGetSystemCall(vfs, "pwrite64");
        g_write = vfs->xGetSystemCall(vfs, "write");
        if (g_pwrite)
            vfs->xSetSystemCall(vfs, "pwrite", reinterpret_cast<sqlite3_syscall_ptr>(FullPwrite));
        if (g_pwrite64)
            vfs->xSetSystemCall(vfs, "pwrite64",
                                reinterpret_cast<sqlite3_syscall_ptr>(FullPwrite64));
        vfs->xSetSystemCall(vfs, "write", reinterpret_cast<sqlite3_syscall_ptr>(FullWrite));
    }
    g_full = full;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// A disk with little room left, or none for a while: the WAL stays far below
// the room there is, and the store ends holding the level reached.
TEST_F(Store, ANearlyFullDiskKeepsEveryLevelReached) {
    struct Case {
        const char* name;
        rlim_t roomAtStart;
        int fillsAt, roomBackAt;  // frames; 0: never
        bool newStore = false;
        bool fullAtStart = false;  // no write may grow a file, until roomBackAt
    };
    const std::vector<Case> cases = {
        {"600 KB of room from the start", 600 << 10, 0, 0},
        {"the disk fills during play, room comes back later", RLIM_INFINITY, 300, 900},
        // No room for the shared-memory file: the store is read, and opened
        // once room comes back, as a store locked at start-up is.
        {"30 KB of room at start, room back later", 30 << 10, 0, 600},
        {"a new store on a full disk, room back later", RLIM_INFINITY, 0, 600, true, true},
        {"a full disk at start, room back later", RLIM_INFINITY, 0, 600, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        if (!c.newStore) GoodStore(path);
        const int status = InChild(
            [&] {
                signal(SIGXFSZ, SIG_IGN);
                RoomFor(c.roomAtStart);
                if (c.fullAtStart) DiskFull(true);
                testing::internal::CaptureStderr();
                Preferences::Open(path);
                const int reached = PlayFrames(1200, 4, [&](int f) {
                    if (f == c.fillsAt) RoomFor(fs::file_size(path + "-wal"));
                    if (f == c.roomBackAt) RoomFor(RLIM_INFINITY);
                    if (f == c.roomBackAt && c.fullAtStart) DiskFull(false);
                });
                if (c.fillsAt == 0 && c.roomBackAt > 0) {
                    // Opened during play once there is room, not only at the end.
                    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
                    Preferences::Tick();
                    EXPECT_TRUE(Preferences::OnDisk());
                }
                EXPECT_TRUE(Preferences::Close());
                const std::string said = testing::internal::GetCapturedStderr();
                EXPECT_LE(Count(said, "saving has stopped"), 1) << said;
                EXPECT_EQ(Count(said, "aside"), 0) << said;
                Preferences::Open(path);
                EXPECT_EQ(Preferences::ReadInt("Level", 0), reached) << said;
                EXPECT_EQ(Preferences::ReadInt("MaxPassedLevel", 0), reached - 1);
                EXPECT_EQ(storage::StoredBestScore(), 1000 + 1200);
                Preferences::Close();
            },
            false);
        EXPECT_EQ(status, 0);
    }
}

// Another program holds the store locked, at start-up or during play: the
// player is told once that saving stopped and once that it works again, and
// what was played meanwhile is saved once the lock goes.
TEST_F(Store, AStoreLockedByAnotherProgramSavesThePlayOnceItIsFree) {
    struct Case {
        const char* name;
        bool lockedAtStart, newStore;
        const char* stopped;  // the one line that says saving stopped
    };
    const std::vector<Case> cases = {
        {"locked at start-up", true, false, "saving has stopped"},
        {"a new store locked at start-up", true, true, "locked by another program"},
        {"locked during play", false, false, "saving has stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        if (c.newStore)
            Sql(path, "PRAGMA journal_mode=WAL;");
        else
            GoodStore(path);
        int go[2], held[2];
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(held), 0);
        const pid_t locker = fork();
        if (locker == 0) {
            char b;
            if (!c.lockedAtStart && read(go[0], &b, 1) != 1) _exit(1);
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
            if (write(held[1], "h", 1) != 1) _exit(1);
            if (read(go[0], &b, 1) != 1) _exit(1);
            sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
            _exit(0);
        }
        char b;
        if (c.lockedAtStart) {
            ASSERT_EQ(read(held[0], &b, 1), 1);
        }
        testing::internal::CaptureStderr();
        const auto opening = std::chrono::steady_clock::now();
        Preferences::Open(path);
        EXPECT_LT(std::chrono::steady_clock::now() - opening, std::chrono::seconds(2));
        const int first = storage::StoredLevel();
        EXPECT_EQ(first, c.newStore ? 1 : 4) << "the progress is read";
        int level = PlayFrames(100, first);
        if (!c.lockedAtStart) {
            ASSERT_EQ(write(go[1], "g", 1), 1);
            ASSERT_EQ(read(held[0], &b, 1), 1);
        }
        level = PlayFrames(300, level);
        ASSERT_EQ(write(go[1], "g", 1), 1);
        waitpid(locker, nullptr, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        Preferences::Tick();
        // The game reads what it played, not what the store held before.
        EXPECT_EQ(storage::StoredLevel(), level);
        EXPECT_EQ(storage::StoredBestScore(), 1000 + 300);
        level = PlayFrames(100, level);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Count(said, c.stopped), 1) << said;
        EXPECT_EQ(Count(said, "the progress is saved"), 1) << said;
        EXPECT_TRUE(Preferences::OnDisk());
        // Read by another connection: on the disk before the game closes.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key='Level'", -1, &q, nullptr);
        ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(q, 0), level);
        sqlite3_finalize(q);
        sqlite3_close(db);
        Preferences::Close();
        for (int fd : {go[0], go[1], held[0], held[1]}) close(fd);
    }
}

// A second copy of the game on the same store reads the first one's
// progress, says so in one line, plays in memory and never writes the store.
TEST_F(Store, ASecondCopyOfTheGameNeverWritesOverTheFirst) {
    GoodStore(path);
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t first = fork();
    if (first == 0) {
        Preferences::Open(path);
        Preferences::WriteInt("Level", 10);
        if (write(ready[1], "r", 1) != 1) _exit(1);
        char b;
        if (read(done[0], &b, 1) != 1) _exit(1);
        Preferences::WriteInt("Level", 11);
        Preferences::Close();
        _exit(0);
    }
    char b;
    ASSERT_EQ(read(ready[0], &b, 1), 1);
    const std::string said = OpenAndTell(path);
    EXPECT_NE(said.find("another copy of the game"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_FALSE(Preferences::OnDisk());
    EXPECT_EQ(storage::StoredLevel(), 10) << "the first copy's progress is read";
    Preferences::WriteInt("Level", 3);
    Preferences::Close();
    ASSERT_EQ(write(done[1], "d", 1), 1);
    waitpid(first, nullptr, 0);
    Preferences::Open(path);
    EXPECT_EQ(storage::StoredLevel(), 11);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

// A path is a file's name, whatever it looks like: never an SQLite URI that
// opens another file, makes folders or plays in memory without a word.
TEST_F(Store, APathThatLooksLikeAUriIsAFileOfThatName) {
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    for (const std::string name :
         {"file:p.db?mode=memory", "file:q.db?mode=ro&cache=shared", "file:r%3Fs.db"}) {
        SCOPED_TRACE(name);
        Preferences::Open(name);
        EXPECT_TRUE(Preferences::OnDisk());
        Preferences::WriteInt("Level", 6);
        Preferences::Close();
        EXPECT_TRUE(fs::is_regular_file(dir / name));
        Preferences::Open(name);
        EXPECT_EQ(Preferences::ReadInt("Level", 1), 6);
        Preferences::Close();
    }
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"file:p.db?mode=memory",
                                            "file:q.db?mode=ro&cache=shared", "file:r%3Fs.db"}));
    fs::current_path(before);
}

namespace {

// The pages a WAL holds, each at its last version, by page number.
std::map<std::uint32_t, std::string> WalPages(const std::string& wal) {
    const std::string bytes = Bytes(wal);
    auto be = [&bytes](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    std::map<std::uint32_t, std::string> pages;
    if (bytes.size() < 32) return pages;
    const std::uint32_t pageSize = be(8);
    for (std::size_t at = 32; at + 24 + pageSize <= bytes.size(); at += 24 + pageSize)
        pages[be(at)] = bytes.substr(at + 24, pageSize);
    return pages;
}

}  // namespace

// A writer killed while its checkpoint copies the WAL back leaves a main file
// that is whole only together with its WAL (pages copied in page order, the
// later ones not yet). Such a store is sound: opened as SQLite reads it, it
// holds every commit, and nothing is moved aside.
TEST_F(Store, AStoreKilledInTheMiddleOfACheckpointIsSoundWithItsWal) {
    GoodStore(path);
    const pid_t child = fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0;", nullptr, nullptr, nullptr);
        // Enough rows that the table splits over many pages.
        for (int i = 0; i < 40; ++i) {
            std::string sql = "BEGIN;";
            for (int k = 0; k < 50; ++k)
                sql += "INSERT INTO prefs VALUES('Entry " + std::to_string(i * 50 + k) + " " +
                       std::string(40, 'x') + "', " + std::to_string(i * 50 + k) + ");";
            sqlite3_exec(db, (sql + "COMMIT;").c_str(), nullptr, nullptr, nullptr);
        }
        _exit(0);  // killed: the commits stay in the WAL
    }
    waitpid(child, nullptr, 0);
    const auto pages = WalPages(path + "-wal");
    ASSERT_GT(pages.size(), 20u);
    {
        // The first half of the pages copied back, as a checkpoint cut short does.
        std::fstream db(path, std::ios::in | std::ios::out | std::ios::binary);
        std::size_t n = 0;
        for (const auto& [number, page] : pages) {
            if (++n > pages.size() / 2) break;
            db.seekp(static_cast<std::streamoff>(number - 1) * page.size());
            db.write(page.data(), static_cast<std::streamsize>(page.size()));
        }
    }
    const std::string said = OpenAndTell(path);
    EXPECT_EQ(said.find("aside"), std::string::npos) << said;
    EXPECT_TRUE(Preferences::OnDisk());
    EXPECT_EQ(storage::StoredLevel(), 4);
    EXPECT_EQ(Preferences::ReadInt("Entry 1999 " + std::string(40, 'x'), -1), 1999);
    EXPECT_TRUE(Others().empty());
}

// Stores whose tables the game can read but not write: found at open by a
// write that is undone, moved aside whole with one line, and a new store
// made that keeps what they held and every later write.
TEST_F(Store, AStoreThatRefusesTheGamesWritesIsMovedAsideWholeAndANewOneMade) {
    struct Case {
        const char* name;
        const char* sql;
        int held;  // the level the store holds
    };
    const std::vector<Case> cases = {
        {"a key of another type",
         "CREATE TABLE prefs(key INTEGER PRIMARY KEY, value INTEGER NOT NULL);", 1},
        {"a CHECK on the value",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL CHECK(value<3));"
         "INSERT INTO prefs VALUES('Level', 2);",
         2},
        {"a trigger that refuses a change",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
         "INSERT INTO prefs VALUES('Level', 2);"
         "CREATE TRIGGER no BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;",
         2},
        {"a trigger that refuses a text",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
         "INSERT INTO prefs VALUES('Level', 2);"
         "CREATE TABLE texts(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
         "CREATE TRIGGER no BEFORE INSERT ON texts BEGIN SELECT RAISE(ABORT, 'no'); END;",
         2},
    };
    for (const auto& [name, sql, held] : cases) {
        SCOPED_TRACE(name);
        Preferences::Close();
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        Sql(path, sql);
        const std::string before = Bytes(path);
        const std::string said = OpenAndTell(path);
        EXPECT_NE(said.find("refuses the game's writes"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        ASSERT_EQ(Others().size(), 1u);
        const std::string aside = *Others().begin();
        EXPECT_NE(said.find(aside), std::string::npos) << said;
        EXPECT_TRUE(Bytes((dir / aside).string()) == before) << "moved aside whole";
        EXPECT_TRUE(Preferences::OnDisk());
        int level = storage::StoredLevel();
        EXPECT_EQ(level, held) << "what it held is kept";
        for (int i = 0; i < 5; ++i) {
            Preferences::Transaction both;
            Preferences::WriteInt("MaxPassedLevel", level);
            Preferences::WriteInt("Level", ++level);
            Preferences::WriteText("cohort", "Fog");
        }
        EXPECT_EQ(Preferences::FailedWrites(), 0);
        EXPECT_TRUE(Preferences::Close());
        Preferences::Open(path);
        EXPECT_EQ(storage::StoredLevel(), level) << "reached = stored";
        EXPECT_EQ(Preferences::ReadText("cohort").value_or(""), "Fog");
    }
}

// A store that stays locked, or a disk that stays full, until the session
// ends: the session's last line says its progress could not be saved, and
// Close says so to the caller (the run's exit status).
TEST_F(Store, ProgressNotSavedByTheEndIsTheLastLine) {
    struct Case {
        const char* name;
        bool lockedAtStart;
    };
    for (const Case& c : {Case{"locked at start-up, never freed", true},
                          Case{"locked during play, never freed", false}}) {
        SCOPED_TRACE(c.name);
        Preferences::Close();
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        GoodStore(path);
        if (!c.lockedAtStart) Preferences::Open(path);
        testing_support::StoreLocker locker(path, "BEGIN EXCLUSIVE;");
        ASSERT_TRUE(locker.Held());
        testing::internal::CaptureStderr();
        if (c.lockedAtStart) Preferences::Open(path);
        PlayFrames(200, 4);
        const bool saved = Preferences::Close();
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(locker.Release());
        EXPECT_FALSE(saved);
        const auto last = said.rfind('\n', said.size() - 2);
        EXPECT_EQ(said.substr(last == std::string::npos ? 0 : last + 1)
                      .rfind("preferences: this session's progress could not be saved: " + path, 0),
                  0u)
            << said;
        EXPECT_EQ(said.find("saving works again"), std::string::npos) << said;
    }
}

// The WAL is copied back after a few pages, not hundreds: a nearly full disk
// must have room for it.
TEST_F(Store, TheWalIsCopiedBackAfterAFewPages) {
    Preferences::Open(path);
    for (int i = 0; i < 300; ++i) {
        Preferences::WriteInt("BestScore_lowBits", i);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Once copied back, the WAL starts again at the next write and is cut
    // back to its limit.
    auto wal = fs::file_size(path + "-wal");
    for (int pause = 0; pause < 40 && wal > (128u << 10); ++pause) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Preferences::WriteInt("BestScore_lowBits", 300 + pause);
        wal = fs::file_size(path + "-wal");
    }
    EXPECT_LE(wal, 128u << 10) << "300 commits stayed in the WAL";
}

// A store that refuses the game's writes, held locked by another program
// when the game opens it: its writes are tried once the lock goes, and it is
// moved aside then, with everything the session holds kept in a new store.
TEST_F(Store, AStoreLockedAtOpenThatRefusesWritesIsMovedAsideOnceFree) {
    for (const bool wal : {false, true}) {
        SCOPED_TRACE(wal ? "WAL journal" : "rollback journal");
        Preferences::Close();
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        // In the game's own journal with both tables, the store opens at once
        // and its writes are tried before its first commit; in another
        // journal it is opened once the lock goes.
        Sql(path, std::string(wal ? "PRAGMA journal_mode=WAL; CREATE TABLE texts(key TEXT "
                                    "PRIMARY KEY, value TEXT NOT NULL);"
                                  : "") +
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL "
                      "CHECK(value<3)); INSERT INTO prefs VALUES('Level', 2);");
        testing_support::StoreLocker locker(path, "BEGIN IMMEDIATE;");
        ASSERT_TRUE(locker.Held());
        testing::internal::CaptureStderr();
        Preferences::Open(path);
        EXPECT_EQ(storage::StoredLevel(), 2) << "the progress is read";
        int level = PlayFrames(100, 2);
        ASSERT_TRUE(locker.Release());
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        level = PlayFrames(100, level);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Count(said, "refuses the game's writes"), 1) << said;
        int aside = 0;
        for (const std::string& n : Others())
            aside += n.find("-wal") == std::string::npos && n.find("-shm") == std::string::npos;
        EXPECT_EQ(aside, 1) << said;
        EXPECT_TRUE(Preferences::OnDisk());
        EXPECT_TRUE(Preferences::Close());
        Preferences::Open(path);
        EXPECT_EQ(storage::StoredLevel(), level) << "reached = stored";
        EXPECT_EQ(storage::StoredBestScore(), 1000 + 100);
    }
}

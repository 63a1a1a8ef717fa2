#pragma once
// The persistent key-value store of ints, kept in an SQLite file.
//
// Every write is committed the moment it is made (WAL journal), so a crash or
// a killed process never loses a write that returned, and never leaves half
// of one. A commit that fails (a full disk, a lock held by another program)
// keeps the value in memory and is tried again every second and at Close;
// stderr says once that saving stopped and once that it works again. The WAL is copied back into
// the file by a thread of its own, so a write never waits for the disk. In the browser the journal
// is a rollback one and the page copies the file to IndexedDB after each commit. Writes made inside
// a Transaction commit together.
//
// One copy of the game per store: an advisory lock on the file is held
// while it is open, and a second copy reads it and plays in memory, never
// writing it. A store another program holds locked at start-up, or one
// without room for its side files, is read, and opened as soon as the lock
// goes or room comes back, with what was played meanwhile. Paths are plain
// file paths, never URIs.
//
// Only a regular file (and its -wal and -shm) is ever opened, created or
// renamed. A store is judged as SQLite reads it, with its WAL. A file that
// is no database is moved aside to a name of its own (never deleted, never
// replacing another file) and the game starts on defaults; one whose tables
// refuse the game's writes (tried at open and undone) is moved aside too,
// and a new store keeps what it held. A read-only store or one out of reach
// is left untouched: its progress is read if it can be (without making side
// files), and the session goes on in memory. Failed writes are reported on stderr and the game goes
// on with the value held in memory. Values that are NULL, of another type or beyond 32 bits read as
// missing.
//
// Texts are kept in a table of their own for the platform services (the
// cohort text); the game itself stores only ints.
#include <map>
#include <optional>
#include <string>

namespace engine {

class Preferences {
public:
    // Opens (or creates) the store at path; ":memory:" keeps it in memory.
    // Closes any store opened before. A path Unsuitable refuses is not
    // touched: the session runs in memory.
    static void Open(const std::string& path);
    // Reads the store at path without writing it, ever, and runs the
    // session in memory on a copy of what it holds.
    static void OpenCopy(const std::string& path);
    // Writes what is still to be written, checkpoints and closes; the WAL is
    // gone from the disk afterwards. False (and a last line on stderr that
    // says so) when what the session wrote could not be saved.
    static bool Close();
    // Once a frame: tries again a write that failed, or a store that was
    // locked at start-up, once a second at most.
    static void Tick();
    static bool IsOpen();
    // False when the session runs in memory (":memory:" or a fallback).
    static bool OnDisk();
    // Why path cannot be a store (a folder, a device, a name ending in '/'),
    // naming it; empty when it can.
    static std::string Unsuitable(const std::string& path);
    static const std::string& Path();
    // The user's data folder: $XDG_DATA_HOME/mazegame or ~/.local/share/mazegame
    // (the account's home folder when HOME is unset); "" when there is none.
    static std::string DefaultPath();

    static int ReadInt(const std::string& key, int defaultValue);
    static void WriteInt(const std::string& key, int value);

    static std::optional<std::string> ReadText(const std::string& key);
    static void WriteText(const std::string& key, const std::string& value);
    static void RemoveText(const std::string& key);
    // Every entry held, by key (the values a replay starts from).
    static std::map<std::string, int> AllInts();
    static std::map<std::string, std::string> AllTexts();

    // Groups the writes made while it lives into one commit.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };

    // Count of commits that failed since Open (for tests and diagnostics).
    static int FailedWrites();
};

}  // namespace engine

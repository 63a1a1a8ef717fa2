#pragma once
// The persistent key-value store of ints, kept in an SQLite file.
//
// Every write is committed the moment it is made (WAL journal), so a crash or
// a killed process never loses a write that returned, and never leaves half
// of one. In the browser the journal is a rollback one and the page copies
// the file to IndexedDB after each commit. Writes made inside a Transaction commit together. A file
// that cannot be opened or is no database is moved aside (never deleted) and the game starts on
// defaults. Failed writes are reported on stderr and the game goes on with the value held in
// memory.
//
// Texts are kept in a table of their own for the platform services (the
// cohort text); the game itself stores only ints.
#include <optional>
#include <string>

namespace engine {

class Preferences {
public:
    // Opens (or creates) the store at path; ":memory:" keeps it in memory.
    // Closes any store opened before.
    static void Open(const std::string& path);
    static void Close();
    static bool IsOpen();
    static const std::string& Path();
    // The user's data folder: $XDG_DATA_HOME/mazegame or ~/.local/share/mazegame.
    static std::string DefaultPath();

    static int ReadInt(const std::string& key, int defaultValue);
    static void WriteInt(const std::string& key, int value);

    static std::optional<std::string> ReadText(const std::string& key);
    static void WriteText(const std::string& key, const std::string& value);
    static void RemoveText(const std::string& key);

    // Groups the writes made while it lives into one commit.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        bool _began;
    };

    // Count of writes that failed since Open (for tests and diagnostics).
    static int FailedWrites();
};

}  // namespace engine

#pragma once
// Another program holding a store locked: a child process that opens it,
// begins a transaction and keeps it until released.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace testing_support {

class StoreLocker {
public:
    // `begin` is the transaction it holds ("BEGIN EXCLUSIVE;", "BEGIN IMMEDIATE;").
    StoreLocker(const std::string& path, const char* begin) {
        if (pipe(_held) != 0 || pipe(_done) != 0) return;
        _child = fork();
        if (_child != 0) return;
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, begin, nullptr, nullptr, nullptr);
        char b;
        if (write(_held[1], "h", 1) != 1 || read(_done[0], &b, 1) != 1) _exit(1);
        _exit(0);
    }
    StoreLocker(const StoreLocker&) = delete;
    StoreLocker& operator=(const StoreLocker&) = delete;
    ~StoreLocker() {
        Release();
        for (int fd : {_held[0], _held[1], _done[0], _done[1]})
            if (fd >= 0) close(fd);
    }

    // Waits until the lock is taken; false if the child could not be started.
    bool Held() {
        char b;
        return _child > 0 && read(_held[0], &b, 1) == 1;
    }
    // Ends the transaction and the child; true once it is gone.
    bool Release() {
        if (_child <= 0) return false;
        const bool told = write(_done[1], "d", 1) == 1;
        waitpid(_child, nullptr, 0);
        _child = -1;
        return told;
    }

private:
    int _held[2] = {-1, -1};
    int _done[2] = {-1, -1};
    pid_t _child = -1;
};

}  // namespace testing_support

/*
 * Writes a whole string to a path and reports success only if every byte was accepted and the
 * close succeeded. The two public functions differ in how they open the path. Both hand the
 * descriptor to WriteAndClose, which then owns it.
 */
#include "engine/platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

namespace {

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Opened without waiting, then written with waiting: a pipe with a reader
// takes the whole text.
bool WriteAndClose(int fd, const std::string& bytes) {
    if (fd < 0) return false;
    const int flags = fcntl(fd, F_GETFL);
    const bool written =
        flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 && WriteAll(fd, bytes);
    // The close stands first in the test, so the descriptor is released even when writing failed.
    return close(fd) == 0 && written;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    return WriteAndClose(
        open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644), bytes);
}

bool AppendToRegularFile(const std::string& path, const std::string& text) {
    const int fd = open(path.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat st;
    // Checks the open descriptor, not the path, so the file tested is the one written.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    return WriteAndClose(fd, text);
}

}  // namespace engine

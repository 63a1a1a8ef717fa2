/*
 * Forks a child joined to the parent by a one-way pipe: the child writes and the parent reads from
 * the returned fd. The caller owns that fd and the pid, so it has to close the one and wait for
 * the other.
 */
#include "session/ChildProcess.h"

#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

ChildProcess StartChild(int parentDeath, bool pipeOutput, const std::function<void(int fd)>& body) {
    int fds[2];
    ChildProcess child;
    if (pipe(fds) != 0) return child;
    // Taken before the fork, so that the child can tell whether it has since been handed to
    // another parent.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
#ifdef __linux__
        prctl(PR_SET_PDEATHSIG, parentDeath);
        // The parent may have died before the signal was asked for.
        if (getppid() != parent) _exit(1);
#else
        (void)parent;
        (void)parentDeath;
#endif
        close(fds[0]);
        int fd = fds[1];
        if (pipeOutput) {
            dup2(fds[1], STDOUT_FILENO);
            dup2(fds[1], STDERR_FILENO);
            close(fds[1]);
            fd = STDOUT_FILENO;
        }
        body(fd);
        // Unlike exit, this runs no exit handlers and flushes no stdio buffers, which are copies
        // of the parent's. A body that returns must have flushed its own output.
        _exit(127);
    }
    // The parent has to drop its copy of the write end, or its reads would never see the end of
    // the stream after the child is gone.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return child;
    }
    child.pid = pid;
    child.fd = fds[0];
    return child;
}

#pragma once
// A child process that reports to its parent through a pipe and dies with
// it. The search's copies and the sweep's workers are both made this way.
#include <sys/types.h>

#include <functional>

struct ChildProcess {
    pid_t pid = -1;
    int fd = -1;  // the parent's end of the pipe, -1 when the child could not start
    bool started() const { return pid > 0; }
};

// Forks. The child gets `parentDeath` when the parent dies (Linux), and runs
// `body` with the write end of the pipe, or with its stdout and stderr led
// into the pipe when `pipeOutput` is set; the child exits with 127 should
// `body` return.
ChildProcess StartChild(int parentDeath, bool pipeOutput, const std::function<void(int fd)>& body);

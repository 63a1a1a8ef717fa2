#include "session/StopSignal.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnStopSignal(int sig) { g_signal = sig; }

}  // namespace

void InstallStopSignals() {
#ifndef __EMSCRIPTEN__
    // Installed before SDL starts, which then leaves them to us.
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
#endif
}

int StopRequested() { return g_signal; }

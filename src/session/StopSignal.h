#pragma once
// SIGTERM and SIGINT ask a run to stop: every run mode's loop looks at the
// request once a frame, ends cleanly (the store closed) and exits with
// 128 + the signal's number.
void InstallStopSignals();
// The signal that asked to stop, or 0.
int StopRequested();

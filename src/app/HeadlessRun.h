#pragma once
// Runs without a window: a number of frames, the autoplay of a range of
// levels through the real game flow, or one maze played by the solver.
#include "session/Options.h"

int RunHeadlessGame(const Options& options);
int RunOneMaze(const Options& options);

class GameSession;
class Maze;
class ReplayPlayer;
// The one-maze run's start: the level's first maze alone, re-made as the
// given sub-level, balls in, the level paused so that only the solver turns it
// (on the touch path it stays open to the finger's drags).
Maze* PrepareOneMaze(GameSession& session, int level, int sublevel, bool touch = false);
// Plays a replay headless; 0 when every checkpoint matched, 1 when it diverged.
int RunReplayHeadless(ReplayPlayer& player);

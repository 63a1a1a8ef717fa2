#pragma once
// How a drag turns a maze and how the sub-level's clock runs: read by the
// maze, the touch input, the level play manager, the test scenes and both
// solvers. Change them here only; the solvers' models follow.

namespace turn_rules {

// Degrees of turn per unit of turning delta. A finger near the centre that
// sweeps a quarter circle gives a delta of about 1.6, a turn of about 140
// degrees: the maze follows the finger a little ahead of it.
inline constexpr float kTurnGain = 90.0f;

// The turn target never leads the maze's own turn by more than a full
// revolution, so a long fling is not stored up as many turns to come.
inline constexpr float kMaxLead = 360.0f;

// Degrees a second the maze eases its turn toward the target. At 500 the
// outer wall of the widest maze (radius 32) moves 2.8 units in a 0.01 s
// step, less than a wall's thickness plus a ball's diameter; a full lead
// of 360 degrees is caught up in 0.72 s.
inline constexpr float kTurnRate = 500.0f;

// Degrees a second of the tilt between sub-levels: the finished maze tips
// away (0 to -90) in half a second while the camera glides down.
inline constexpr float kTiltRate = 180.0f;

// A finger at half the screen's height from the centre turns the maze four
// times as far as one at the centre (1 + 3 x distance / half height): the
// wheel is easier to spin from its rim.
inline constexpr float kRimGain = 3.0f;

// Seconds of active play before the skip offer shows, and the wait before
// trying again when no rewarded advert is ready.
inline constexpr float kSkipDelay = 10.0f;
inline constexpr float kSkipRetry = 2.0f;

// The largest delta the solvers hand the maze in one frame: a fast finger's.
inline constexpr float kMaxSolverDelta = 2.0f;

}  // namespace turn_rules

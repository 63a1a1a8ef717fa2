#pragma once
// `--draw-maze MAZE --svg FILE`: draws the build commands of one maze as an
// SVG picture. MAZE is LEVEL:SUBLEVEL (the maze that level generates under
// --cohort) or a family with explicit parameters, seeded with --seed:
//   ring:LAYERS:ANGLES:MINDIST:DEADEND:CLEAN   boss:LAYERS:MINDIST:DEADEND:CLEAN
//   square:SIZE:CENTRE:MINDIST:DEADEND:CLEAN   hexa:SIZE:MINDIST:DEADEND:CLEAN
//   triangle:SIZE:MINDIST:DEADEND:CLEAN        (DEADEND and CLEAN are 0 or 1)
#include "session/Options.h"

// Returns the exit status: 0 when the picture was written, 2 for a bad MAZE,
// 1 for a hand-made level or an unwritable file.
int RunDrawMaze(const Options& options);

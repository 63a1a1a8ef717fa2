#pragma once
// Ball count of every maze in the cohort::Incremental cohort: 10 per bought
// upgrade + 100. Kept here because the level flow sizes the chain from it.
int IncrementalBallsCnt();

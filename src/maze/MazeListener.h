#pragma once
// What a maze reports while it is played. The level play manager listens and
// turns the reports into score, pop-ups and sounds; the maze itself knows
// nothing of them. Reports made during a fixed step arrive after that step,
// in the order they were made.
#include <cstdint>

class MazeListener {
public:
    virtual ~MazeListener() = default;
    // One ball dropped out: its score and the value its pop-up shows.
    virtual void OnBallOut(std::int64_t amount, int shown) = 0;
    // The sub-level is over (two balls or fewer left, or skipped): the score
    // of the balls still inside and the value its pop-up shows.
    virtual void OnSubLevelDone(std::int64_t amount, int shown) = 0;
};

#pragma once
// One entry of a replay's body and its bytes: what the platform fed the
// input, what the solver did, the screen's size, a frame's time, or the hash
// of the balls at a checkpoint. docs/replay.md lists the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/input/Input.h"
#include "session/ReplayAction.h"

struct ReplayRecord {
    enum class Type : std::uint8_t {
        input = 1,
        action = 2,
        screen = 3,
        frame = 4,      // dt follows
        sameFrame = 5,  // the previous frame's dt again
        checkpoint = 6,
        end = 7,
    };
    Type type = Type::frame;
    engine::InputEvent input;
    ReplayAction action;
    int width = 0, height = 0;
    float dt = 0;
    std::uint64_t hash = 0;
    std::uint64_t frames = 0;  // end: frames played
};

void AppendRecord(std::vector<std::uint8_t>& out, const ReplayRecord& r);
// Reads the record at pos and moves pos past it; false when the bytes there
// hold none.
bool ReadRecord(const std::vector<std::uint8_t>& in, std::size_t& pos, ReplayRecord& r);

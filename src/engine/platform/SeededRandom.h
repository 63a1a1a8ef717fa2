#pragma once
// The one shared random generator of the game (xorshift128).
//
// Every maze, ball spawn, cloud layout and particle burst draws from it, so
// the order of draws is part of what a seed means: one draw more or less
// changes everything generated after it.
#include <cstdint>

namespace engine {

class SeededRandom {
public:
    // Restarts the sequence; the same seed always gives the same draws.
    static void Seed(int seed);

    // An int from min up to but excluding max. When max < min the range runs
    // the other way: a value in (max, min], drawn downward from min. When
    // max == min the result is min. One draw is made in every case.
    static int RangeInt(int min, int max);

    // A float from min to max, both ends included (one draw).
    static float RangeFloat(float min, float max);

    // RangeFloat(0, 1).
    static float Value() { return RangeFloat(0.0f, 1.0f); }

    // Raw 32-bit draw.
    static std::uint32_t NextUInt();

    struct State {
        std::uint32_t x, y, z, w;
    };
    // One step of Marsaglia's xorshift128 on a state held by the caller: a
    // hot loop keeps its copy in registers and hands it back with SetState.
    static std::uint32_t Step(State& s) {
        const std::uint32_t t = s.x ^ (s.x << 11);
        s.x = s.y;
        s.y = s.z;
        s.z = s.w;
        s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
        return s.w;
    }
    static State GetState();
    static void SetState(const State& s);
};

}  // namespace engine

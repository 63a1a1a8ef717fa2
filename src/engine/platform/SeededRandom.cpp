#include "engine/platform/SeededRandom.h"

namespace engine {

namespace {
// Seeded at start-up from a fixed value; games seed before they generate.
SeededRandom::State g_state{0x75BCD15u, 0x159A55E5u, 0x1F123BB5u, 0x5491333u};
}  // namespace

void SeededRandom::Seed(int seed) {
    // Spread one int over the four words with the Mersenne Twister's
    // initialisation step, so that neighbouring seeds start far apart.
    const std::uint32_t s0 = static_cast<std::uint32_t>(seed);
    const std::uint32_t s1 = s0 * 1812433253u + 1u;
    const std::uint32_t s2 = s1 * 1812433253u + 1u;
    const std::uint32_t s3 = s2 * 1812433253u + 1u;
    g_state = {s0, s1, s2, s3};
}

std::uint32_t SeededRandom::NextUInt() { return Step(g_state); }

int SeededRandom::RangeInt(int min, int max) {
    const std::uint32_t r = NextUInt();
    if (min < max) {
        const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
        return static_cast<int>(static_cast<std::int64_t>(min) + r % span);
    }
    if (min > max) {
        const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(min) - max);
        return static_cast<int>(static_cast<std::int64_t>(min) - r % span);
    }
    return min;
}

float SeededRandom::RangeFloat(float min, float max) {
    const float t = static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
    return min + (max - min) * t;
}

SeededRandom::State SeededRandom::GetState() { return g_state; }
void SeededRandom::SetState(const State& s) { g_state = s; }

}  // namespace engine

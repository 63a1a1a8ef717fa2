#include "engine/platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

float Clock::FrameTime(float dt) {
    // A NaN would stay in the game time for good; it counts as no time.
    return std::isnan(dt) ? 0.0f : std::clamp(dt, 0.0f, kMaxDeltaTime);
}

void Clock::AdvanceFrame(float dt) {
    _rawDelta = dt;
    _deltaTime = FrameTime(dt);
    _time += _deltaTime;
    ++_frame;
}

double Clock::RealLocalMillisSinceEpoch() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // The local reading taken as if it were universal time: timegm of the
    // local fields is the wall clock's distance from 1970-01-01 00:00.
    const std::time_t wall = timegm(&local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return static_cast<double>(wall) * 1000.0 + static_cast<double>(ms);
}

double Clock::LocalMillisSinceEpoch() const {
    if (_localOverride) return *_localOverride;
    if (_localStart) return *_localStart + std::floor(_fixedTime * 1000.0);
    return RealLocalMillisSinceEpoch();
}

LocalDateTime Clock::LocalNow() const {
    const double ms = LocalMillisSinceEpoch();
    const std::time_t secs = static_cast<std::time_t>(std::floor(ms / 1000.0));
    std::tm tm{};
    gmtime_r(&secs, &tm);
    return {tm.tm_year + 1900,
            tm.tm_mon + 1,
            tm.tm_mday,
            tm.tm_hour,
            tm.tm_min,
            tm.tm_sec,
            static_cast<int>(ms - secs * 1000.0)};
}

}  // namespace engine

/*
 * Splits a 64-bit value into two signed ints for the preference store and joins them again without
 * changing a bit. WriteLong and ReadLong must agree on the two key suffixes.
 */
#include "storage/LongValue.h"

#include <cmath>

#include "engine/platform/Preferences.h"

namespace storage {

using engine::Preferences;

std::int32_t LowBits(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

std::int32_t HighBits(std::int64_t value) { return static_cast<std::int32_t>(value >> 32); }

std::int64_t Combine(std::int32_t high, std::int32_t low) {
    // The low half is widened as unsigned, because sign extension would overwrite the high half
    // with ones: Combine(0, -1) gives 4294967295.
    const std::uint64_t bits =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) |
        static_cast<std::uint32_t>(low);
    return static_cast<std::int64_t>(bits);
}

std::int64_t ReadLong(const std::string& key, std::int64_t defaultValue) {
    const std::int32_t low = Preferences::ReadInt(key + "_lowBits", LowBits(defaultValue));
    const std::int32_t high = Preferences::ReadInt(key + "_highBits", HighBits(defaultValue));
    return Combine(high, low);
}

void WriteLong(const std::string& key, std::int64_t value) {
    Preferences::Transaction both;
    Preferences::WriteInt(key + "_lowBits", LowBits(value));
    Preferences::WriteInt(key + "_highBits", HighBits(value));
}

std::int32_t MinutesFromLocalMillis(double localMillis) {
    const float ms = static_cast<float>(localMillis);
    const float minutes = ms / 1000.0f / 60.0f;
    // Floor rather than truncation: one millisecond before 1970 gives -1, not 0.
    return static_cast<std::int32_t>(std::floor(minutes));
}

}  // namespace storage

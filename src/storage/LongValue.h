#pragma once
// 64-bit values kept as two int entries under a base key K:
//   K + "_lowBits"  the low 32 bits, same bit pattern as a signed int
//   K + "_highBits" the high 32 bits (the value shifted right by 32)
// Nothing is written under K itself. Each half falls back to its own half of
// the default, so a store holding one half alone yields that half combined
// with the other half of the default.
#include <cstdint>
#include <string>

namespace storage {

std::int64_t ReadLong(const std::string& key, std::int64_t defaultValue);
// Both halves are committed together.
void WriteLong(const std::string& key, std::int64_t value);

std::int32_t LowBits(std::int64_t value);
std::int32_t HighBits(std::int64_t value);
std::int64_t Combine(std::int32_t high, std::int32_t low);

// Whole minutes from 1970-01-01 00:00 to a local wall-clock reading given in
// milliseconds, computed in single precision as the stored format requires
// (in the 2020s the result is even and moves in steps of two).
std::int32_t MinutesFromLocalMillis(double localMillis);

}  // namespace storage

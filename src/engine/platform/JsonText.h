#pragma once
// Writing JSON by hand for the analytics log: strings and numbers only.
#include <string>
#include <string_view>

namespace engine {

// The text as a quoted JSON string: quote, backslash and every control
// character escaped; other bytes (UTF-8 included) kept as they are.
std::string JsonString(std::string_view text);
// Shortest text that reads back as the same float; null when not finite
// (JSON has no NaN or infinity).
std::string JsonNumber(float value);

}  // namespace engine

#pragma once
// Writing the files the game and its tools make, so that no path can hang
// them or send their writes elsewhere: nothing waits for a reader (a FIFO
// without one fails at once), and a short write or a failed close counts as
// a failure.
#include <string>

namespace engine {

// Creates or replaces path with bytes; false when not all of them were written.
bool WriteWholeFile(const std::string& path, const std::string& bytes);
// Appends text to the regular file at path, creating it; a link, a FIFO, a
// device or a folder there is never opened for writing. False when not all
// of it was written.
bool AppendToRegularFile(const std::string& path, const std::string& text);

}  // namespace engine

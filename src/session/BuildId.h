#pragma once
// What a replay must have been made by to play the same here: the source
// revision and what decides how it rounds (the machine, the compiler, the
// physics library).
#include <string>

// "<revision> <machine> <compiler> bullet <version>".
const std::string& BuildId();

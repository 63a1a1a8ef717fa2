/*
 * Joins the source revision, the machine, the compiler's version text and the Bullet version into
 * one string, made on the first call and kept until the program ends.
 */
#include "session/BuildId.h"

#include <LinearMath/btScalar.h>

#include "BuildIdRevision.h"

namespace {

// Settled when compiling, not looked up at run time.
constexpr const char* Machine() {
#if defined(__EMSCRIPTEN__)
    return "wasm32";
#elif defined(__x86_64__)
    return "x86_64";
#elif defined(__aarch64__)
    return "aarch64";
#else
    return "other";
#endif
}

}  // namespace

const std::string& BuildId() {
    static const std::string id = std::string(MAZE_SOURCE_REVISION) + " " + Machine() + " " +
                                  __VERSION__ + " bullet " + std::to_string(BT_BULLET_VERSION);
    return id;
}

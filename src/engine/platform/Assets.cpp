/*
 * Finds the shipped files' folder and reads a whole file into memory, bytes unchanged; a file that
 * cannot be opened gives nothing.
 */
#include "engine/platform/Assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

std::string AssetDir() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("MAZE_ASSETS"); env && *env) return env;
#ifdef MAZE_ASSET_DIR
    return MAZE_ASSET_DIR;
#else
    return "assets";
#endif
}

std::string AssetPath(const std::string& name) { return AssetDir() + "/" + name; }

std::optional<std::string> ReadAsset(const std::string& name) {
    std::ifstream in(AssetPath(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace engine

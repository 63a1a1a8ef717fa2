#pragma once
// The one way the game reads files it ships with (fonts, pictures, tables),
// so that a packed browser build can serve them from its own file system.
#include <optional>
#include <string>

namespace engine {

// Folder of the shipped files: $MAZE_ASSETS, else the build's asset folder.
std::string AssetDir();
std::string AssetPath(const std::string& name);
std::optional<std::string> ReadAsset(const std::string& name);

}  // namespace engine

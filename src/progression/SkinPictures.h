#pragma once
// The background pictures of the skins menu, drawn in code: gradients,
// stripes, dots, waves, stars, honeycomb and rays. Each comes with the level
// that must be passed to unlock it; the first is free.
//
// Drawing uses no shared random generator (the stars come from a hash of
// their cell), so making the pictures changes no seeded sequence.
#include <memory>
#include <vector>

#include "engine/scene/Material.h"

namespace skins {

struct SkinPicture {
    std::shared_ptr<engine::Texture> texture;
    int unlockLevel = 0;
};

inline constexpr int kWidth = 270;
inline constexpr int kHeight = 480;

// The pictures in menu order, kWidth x kHeight RGBA8, fully opaque.
std::vector<SkinPicture> MakeSkinPictures();

}  // namespace skins

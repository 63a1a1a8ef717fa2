/*
 * Reads a material's properties by name without inserting anything: an unset property comes back
 * as white for a colour, null for a texture, (1, 1) for a texture scale and the caller's fallback
 * for a float.
 */
#include "engine/scene/Material.h"

namespace engine {

Rgba Material::GetColor(const std::string& prop) const {
    auto it = colors.find(prop);
    return it == colors.end() ? Rgba{1, 1, 1, 1} : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& prop) const {
    auto it = textures.find(prop);
    return it == textures.end() ? nullptr : it->second;
}

Vec2 Material::GetTextureScale(const std::string& prop) const {
    auto it = textureScales.find(prop);
    return it == textureScales.end() ? Vec2(1, 1) : it->second;
}

float Material::GetFloat(const std::string& prop, float fallback) const {
    auto it = floats.find(prop);
    return it == floats.end() ? fallback : it->second;
}

}  // namespace engine

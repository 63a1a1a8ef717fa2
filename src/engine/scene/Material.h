#pragma once
// Materials and textures as the game writes them: colours, textures and
// texture scales by property name ("_Color", "_MainTex", "_Color2", "_SColor").
// Drawing reads these; nothing here needs a GL context.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

// RGBA8 pixels, rows from the top. The renderer uploads it on first use and
// again whenever version changes.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    bool repeat = true;
    unsigned version = 0;
};

struct Material {
    std::string name;
    // Which of the renderer's shaders draws it: "lit", "unlit", "sky", "ui".
    std::string shader = "lit";
    std::map<std::string, Rgba> colors;
    std::map<std::string, std::shared_ptr<Texture>> textures;
    std::map<std::string, Vec2> textureScales;
    std::map<std::string, float> floats;
    bool transparent = false;

    Rgba color() const { return GetColor("_Color"); }
    void SetColor(const Rgba& c) { SetColor("_Color", c); }
    Rgba GetColor(const std::string& prop) const;
    void SetColor(const std::string& prop, const Rgba& c) { colors[prop] = c; }
    std::shared_ptr<Texture> GetTexture(const std::string& prop) const;
    void SetTexture(const std::string& prop, std::shared_ptr<Texture> t) {
        textures[prop] = std::move(t);
    }
    Vec2 GetTextureScale(const std::string& prop) const;
    void SetTextureScale(const std::string& prop, const Vec2& s) { textureScales[prop] = s; }
    float GetFloat(const std::string& prop, float fallback = 0) const;
    void SetFloat(const std::string& prop, float v) { floats[prop] = v; }
};

}  // namespace engine

#pragma once
// Interface widgets' data: what the game writes; the canvas draws it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Material.h"
#include "engine/scene/Math.h"

namespace engine {

class Graphic : public Component {
public:
    Rgba color{1, 1, 1, 1};
    // Whether a raycast of a screen point can hit this widget.
    bool raycastTarget = true;
};

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 60;
    TextAlign alignment = TextAlign::MiddleCenter;
    // A copy drawn first, offset in interface units: contrast on any backdrop.
    Rgba shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{5, -5};
};

// A sprite is a texture (or part of one) shown by an image.
struct Sprite {
    std::shared_ptr<Texture> texture;
    Vec2 uvMin{0, 0};
    Vec2 uvMax{1, 1};
};

enum class FillMethod { None, Horizontal, Radial360 };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    FillMethod fillMethod = FillMethod::None;
    // Part shown, 0..1: from the left edge (horizontal) or clockwise from
    // the top (radial).
    float fillAmount = 1;
    bool fillClockwise = true;
    // Round the corners of an unsprited image, in reference units.
    float cornerRadius = 0;
};

}  // namespace engine

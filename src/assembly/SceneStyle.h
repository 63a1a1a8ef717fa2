#pragma once
// The interface's look, shared by every part of the scene builder: its
// colours, the anchor points it uses and the button helper.
#include <string>

#include "assembly/SceneKit.h"

namespace style {

using engine::Rgba;
using engine::Vec2;

inline const Rgba kInk = kit::Hex(0x3C3C3C);
inline const Rgba kWhite{1, 1, 1, 1};
// Button faces dark enough for white captions at 4.5:1 or more.
inline const Rgba kGreen = kit::Hex(0x1B7A43);
inline const Rgba kDarkGreen = kit::Hex(0x17703C);
inline const Rgba kBlue = kit::Hex(0x1F5FD6);
inline const Rgba kOfferFace = kit::Hex(0xB84E00);
inline const Rgba kOrange = kit::Hex(0xFF9F1C);
inline const Rgba kGold = kit::Hex(0xFFE066);
inline const Rgba kCard = kit::Hex(0xFFFFFF, 0.95f);
inline const Rgba kField = kit::Hex(0xF0F0F4);
// Round buttons on the corners of the start menu: dark enough over the
// lightest sky for their white captions.
inline const Rgba kCorner = kit::Hex(0x000000, 0.6f);
// Behind a text drawn straight over the sky, the clouds or the maze: dense
// enough that white text stands out at 4.5:1 on a white cloud.
inline const Rgba kTextShadow = kit::Hex(0x1A1A40, 0.85f);

constexpr Vec2 kCentre{0.5f, 0.5f}, kTop{0.5f, 1}, kBottom{0.5f, 0};
constexpr Vec2 kTopLeft{0, 1}, kTopRight{1, 1};

// A rounded button with a caption, carrying the component T.
template <class T>
T* Button(engine::Scene& s, const std::string& name, engine::Transform* parent, Vec2 anchor,
          Vec2 pos, Vec2 size, Rgba color, const std::string& caption, float font = 60) {
    return kit::ButtonObject(s, name, parent, anchor, pos, size, color, caption, font)
        ->AddComponent<T>();
}

// A text drawn over the world: a dark shadow, or a light one for dark ink.
inline engine::Text* OverWorld(engine::Text* text, bool darkInk = false) {
    text->shadowColor = darkInk ? kit::Hex(0xFFFFFF, 0.85f) : kTextShadow;
    return text;
}

// A shade over the whole screen behind a panel.
inline engine::Image* Shade(engine::Scene& s, engine::Transform* parent, float alpha) {
    engine::Image* shade =
        kit::Panel(s, "Shade", parent, kCentre, {0, 0}, {0, 0}, kit::Hex(0x000000, alpha));
    shade->gameObject()->GetComponent<engine::RectTransform>()->Stretch();
    return shade;
}

}  // namespace style

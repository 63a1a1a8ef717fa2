#pragma once
// The part of an image's rectangle that its fill shows, as triangles:
// horizontal fills grow from the left edge, radial fills sweep from the top
// (clockwise unless asked otherwise) about the centre. Each vertex carries
// the uv of its place in the full rectangle, so a sprite is cut, not squeezed.
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

struct FillVertex {
    Vec2 position;
    Vec2 uv;  // 0..1 across the full rectangle
};

// Triangle list (three vertices each); empty when nothing shows.
std::vector<FillVertex> FillTriangles(const Rect& rect, FillMethod method, float amount,
                                      bool clockwise);

}  // namespace engine

#pragma once
// Looks at the interface of a running scene as a player sees it at one
// screen size: what every canvas draws, in drawing order, and what lies on
// top at a point. The checks of the layout test are written with it.
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"

namespace layout {

struct Drawn {
    engine::RectTransform* rt = nullptr;
    engine::Graphic* graphic = nullptr;
    engine::Text* text = nullptr;  // set for texts
    engine::TextLayoutResult glyphs;
    engine::Rect bounds;  // screen pixels of what is drawn (glyphs for a text)
};

class Probe {
public:
    Probe(engine::Scene& scene, engine::Vec2 screen);

    engine::Vec2 screen() const { return _screen; }
    const std::vector<Drawn>& drawn() const { return _drawn; }
    // Index of the first element not hidden behind a full-screen shade or a
    // modal overlay: everything before it is out of the player's reach.
    size_t firstInReach() const { return _firstInReach; }
    // The last drawn element whose drawing covers the screen point, ignoring
    // passing effects (pop-ups, paper pieces, the perfect banner).
    const Drawn* TopAt(engine::Vec2 point) const;
    bool OnScreen(const engine::Rect& r, float tolerance = 1.5f) const;

    static bool Within(const engine::SceneObject* o, const engine::SceneObject* ancestor);
    static bool UnderNamed(const engine::SceneObject* o, const std::string& name);
    static std::string PathOf(const engine::SceneObject* o);
    static bool Passing(const engine::SceneObject* o);
    bool Covers(const Drawn& d, engine::Vec2 point) const;

private:
    engine::Vec2 _screen;
    std::vector<Drawn> _drawn;
    size_t _firstInReach = 0;
};

}  // namespace layout

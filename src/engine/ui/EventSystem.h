#pragma once
// Routes the primary pointer (mouse on the desktop path, first touch on the
// device path) to the interface each frame: a press on a button reports
// pointer down, a release reports pointer up and, when still over the same
// button, a click; a press on an input field focuses it (a press elsewhere
// ends the edit); a drag that starts on a scroll view scrolls it and cancels
// the click.
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class Button;
class InputField;
class ScrollView;

class EventSystem : public Component {
public:
    // Pointer travel (pixels) after which a press becomes a drag.
    float dragThreshold = 12;

    // Whether the last press landed on an interface element.
    bool pointerOverInterface() const { return _overInterface; }

    void Update() override;
    // One step with an explicit pointer (the frame uses Input's).
    void Process(bool held, bool pressed, bool released, Vec2 position);

private:
    void Press(Vec2 position);
    void Release(Vec2 position);

    Button* _pressed = nullptr;
    ScrollView* _scroll = nullptr;
    Vec2 _pressAt{0}, _last{0};
    bool _dragging = false;
    bool _overInterface = false;
};

}  // namespace engine

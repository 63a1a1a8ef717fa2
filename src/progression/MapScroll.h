#pragma once
// The map list's scrolling: owns the vertical position of the scroll
// content (its local y, 0 at the first level shown) and lets the player drag
// it from 0 to the content's height less the list view's height, with a
// soft give past either end, a coasting fling after release and a spring
// back into range.
//
// The input layer calls BeginDrag, Drag and EndDrag with the pointer's
// vertical position in interface units (up is positive), and Update steps
// the motion every frame. A position set by someone else (the map's
// roll-in) stops any fling.
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class MapScroll : public engine::Component {
public:
    // Scroll content, with a RectTransform whose height sets the range.
    engine::SceneObject* content = nullptr;
    // Height of the visible list; the content scrolls by its height less this.
    float viewportHeight = 2688;
    // Furthest the content can be pulled or flung past an end; the pull
    // stiffens toward it. Far below the 4000 units above the first level at
    // which the map's colour zones would run out.
    float maxOverscroll = 600;
    // Seconds the spring takes to settle back into range, roughly.
    float elasticity = 0.1f;
    // Part of the fling speed kept after one second of coasting.
    float decelerationRate = 0.135f;

    // The finger goes down, moves, lifts; a move without a grab is ignored.
    void BeginDrag(float pointerY);
    void Drag(float pointerY);
    // Keeps the measured speed as a fling unless the finger had rested.
    void EndDrag();
    // Advances the motion by dt seconds: measures the drag speed while held,
    // else coasts or springs back.
    void Step(float dt);
    void Update() override;

    // Content's local y, and its speed in units per second.
    float position() const;
    float velocity() const { return _velocity; }
    bool dragging() const { return _dragging; }
    float minPosition() const { return 0; }
    float maxPosition() const;

private:
    void SetPosition(float y);
    void ForgetFlingIfMovedElsewhere();
    void Release(float dt, float& y);
    float Stretch(float raw) const;
    float Unstretch(float shown) const;

    float _velocity = 0;
    bool _dragging = false;
    float _pointerStart = 0;
    float _contentStart = 0;  // unstretched position at the grab
    float _lastStepY = 0;
    std::optional<float> _written;
};

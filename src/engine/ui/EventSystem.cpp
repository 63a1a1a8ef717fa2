/*
 * Turns the pointer's state into button, scroll and focus calls. Press picks the targets under the
 * pointer and remembers them; Process follows the movement and may hand the gesture from the
 * button to the scroll view; Release finishes whichever still holds it. Process handles press,
 * drag and release in that order, so a press and release within one step still click.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"

namespace engine {

namespace {

template <class T>
T* InParents(SceneObject* o) {
    // Takes the nearest active match at or above the object, passing over disabled ones, so a hit
    // on a button's label finds the button.
    for (Transform* t = o ? o->transform() : nullptr; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

float ScaleOf(ScrollView* s) {
    Canvas* c = InParents<Canvas>(s->gameObject());
    return c ? c->ScaleFactor(Vec2(Screen::width(), Screen::height())) : 1.0f;
}

}  // namespace

void EventSystem::Update() {
    const Pointer p = Input::PrimaryPointer(!Application::isEditor());
    Process(p.held, p.pressed, p.released, p.position);
}

void EventSystem::Process(bool held, bool pressed, bool released, Vec2 position) {
    if (pressed) Press(position);
    if (held && !pressed && (_pressed || _scroll)) {
        // With the default threshold, a press at y 100 that moves to 108 and then 115 starts
        // dragging at 115 (15 > 12). That step scrolls by the last 7 pixels only, so the content
        // doesn't jump.
        if (_scroll && !_dragging && glm::length(position - _pressAt) > dragThreshold) {
            _dragging = true;
            _scroll->BeginDrag();
            if (_pressed) _pressed->PointerUp();
            // Clearing this makes Release skip the button, so it gets neither a second pointer up
            // nor a click.
            _pressed = nullptr;
        }
        if (_dragging) _scroll->Drag((position.y - _last.y) / ScaleOf(_scroll));
    }
    _last = position;
    if (released) Release(position);
}

void EventSystem::Press(Vec2 position) {
    const auto hits = GraphicRaycaster::RaycastAll(scene(), {position});
    _overInterface = !hits.empty();
    SceneObject* top = hits.empty() ? nullptr : hits.front().gameObject;
    _pressed = InParents<Button>(top);
    _scroll = InParents<ScrollView>(top);
    _dragging = false;
    _pressAt = _last = position;
    InputField* field = InParents<InputField>(top);
    // The old field ends its edit before the new one starts; pressing the focused field again
    // doesn't end it.
    if (InputField::focused() && InputField::focused() != field)
        InputField::focused()->DeactivateInputField();
    if (field) field->ActivateInputField();
    if (_pressed) _pressed->PointerDown();
}

void EventSystem::Release(Vec2 position) {
    if (_pressed) {
        Button* b = _pressed;
        _pressed = nullptr;
        b->PointerUp();
        // Cast after PointerUp, so it sees whatever the listeners changed.
        const auto hits = GraphicRaycaster::RaycastAll(scene(), {position});
        if (!hits.empty() && InParents<Button>(hits.front().gameObject) == b) b->Click();
    }
    if (_scroll && _dragging) _scroll->EndDrag();
    _scroll = nullptr;
    _dragging = false;
}

}  // namespace engine

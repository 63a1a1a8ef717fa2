/*
 * Keeps one shared input state that feeding calls change and queries read. Feeding calls log their
 * event first, then update the state, so a log can be replayed through Feed. Positions and held
 * buttons or keys last until changed, while press and release marks gather until BeginFrame clears
 * them. PrimaryPointer reduces mouse or touches to a single pointer.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

namespace {

InputEvent Event(InputEvent::Kind kind, std::int64_t id, Vec2 p, bool down = false,
                 bool repeat = false) {
    InputEvent e;
    e.kind = kind;
    e.id = id;
    e.position = p;
    e.down = down;
    e.repeat = repeat;
    return e;
}

}  // namespace

// The state is built on first use, so it exists however early another static initializer asks for
// it.
Input::Data& Input::State() {
    static Data data;
    return data;
}

bool Input::GetMouseButton(int b) { return b >= 0 && b < kButtons && State().buttons[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kButtons && State().buttonsDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kButtons && State().buttonsUp[b]; }

void Input::BeginFrame() {
    Data& d = State();
    // Fingers still down stay listed; without this reset a finger that stopped would keep
    // reporting Began or Moved.
    for (Touch& t : d.touches) t.phase = TouchPhase::Stationary;
    d.endedTouches.clear();
    std::fill(std::begin(d.buttonsDown), std::end(d.buttonsDown), false);
    std::fill(std::begin(d.buttonsUp), std::end(d.buttonsUp), false);
    std::fill(std::begin(d.keysDown), std::end(d.keysDown), false);
    d.text.clear();
    d.firstTouchBegan = d.firstTouchEnded = false;
}

// Dispatches to the public calls, so a replayed event is logged again if a feed log is set.
void Input::Feed(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::fingerDown:
            FingerDown(e.id, e.position);
            break;
        case K::fingerMove:
            FingerMove(e.id, e.position);
            break;
        case K::fingerUp:
            FingerUp(e.id, e.position);
            break;
        case K::mouseMove:
            MouseMove(e.position);
            break;
        case K::mouseButton:
            MouseButton(static_cast<int>(e.id), e.down);
            break;
        case K::key:
            KeyEvent(static_cast<Key>(e.id), e.down, e.repeat);
            break;
        case K::text:
            TextTyped(e.text);
            break;
    }
}

void Input::MouseMove(Vec2 p) {
    Log(Event(InputEvent::Kind::mouseMove, 0, p));
    State().mouse = p;
}

void Input::TextTyped(const std::string& utf8) {
    InputEvent e = Event(InputEvent::Kind::text, 0, Vec2(0));
    e.text = utf8;
    Log(std::move(e));
    State().text += utf8;
}

void Input::FingerDown(std::int64_t id, Vec2 p) {
    Log(Event(InputEvent::Kind::fingerDown, id, p));
    Data& d = State();
    auto it = std::find_if(d.touches.begin(), d.touches.end(),
                           [&](const Touch& t) { return t.fingerId == id; });
    // A second down for a known finger only moves it: no duplicate entry and no new Began.
    if (it != d.touches.end()) {
        it->position = p;
        return;
    }
    if (d.touches.empty()) d.firstTouchBegan = true;
    d.touches.push_back({id, p, TouchPhase::Began});
}

void Input::FingerMove(std::int64_t id, Vec2 p) {
    Log(Event(InputEvent::Kind::fingerMove, id, p));
    for (Touch& t : State().touches)
        if (t.fingerId == id) {
            t.position = p;
            // Began outlasts a move in the same frame, so readers don't miss the start of the
            // touch.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        }
}

void Input::FingerUp(std::int64_t id, Vec2 p) {
    Log(Event(InputEvent::Kind::fingerUp, id, p));
    Data& d = State();
    auto it = std::find_if(d.touches.begin(), d.touches.end(),
                           [&](const Touch& t) { return t.fingerId == id; });
    if (it == d.touches.end()) return;
    // Must be tested before the erase, which makes the next finger the first.
    if (it == d.touches.begin()) d.firstTouchEnded = true;
    d.endedTouches.push_back({id, p, TouchPhase::Ended});
    d.touches.erase(it);
}

void Input::MouseButton(int b, bool down) {
    Log(Event(InputEvent::Kind::mouseButton, b, Vec2(0), down));
    // Checked after logging, so the log also holds buttons that are ignored here.
    if (b < 0 || b >= kButtons) return;
    Data& d = State();
    // Edges compare with the old state, so it is overwritten last. Down then up within one frame
    // leaves both marks set and the button not held.
    if (down && !d.buttons[b]) d.buttonsDown[b] = true;
    if (!down && d.buttons[b]) d.buttonsUp[b] = true;
    d.buttons[b] = down;
}

void Input::KeyEvent(Key k, bool down, bool repeat) {
    Log(Event(InputEvent::Kind::key, Index(k), Vec2(0), down, repeat));
    Data& d = State();
    // Index(k) is used unchecked, so k must be below Key::Count.
    if (down && (!d.keys[Index(k)] || repeat)) d.keysDown[Index(k)] = true;
    d.keys[Index(k)] = down;
}

Pointer Input::PrimaryPointer(bool device) {
    const Data& d = State();
    if (!device) return {d.buttons[0], d.buttonsDown[0], d.buttonsUp[0], d.mouse};
    Pointer p;
    if (!d.touches.empty()) {
        p.held = true;
        p.position = d.touches.front().position;
        p.pressed = d.firstTouchBegan;
    }
    if (d.firstTouchEnded) {
        p.released = true;
        // If another finger remains, its position stands although released is set. Otherwise
        // endedTouches has an entry, because FingerUp adds one whenever it sets firstTouchEnded.
        if (!p.held) p.position = d.endedTouches.front().position;
    }
    return p;
}

}  // namespace engine

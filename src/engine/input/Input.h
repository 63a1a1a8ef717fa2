#pragma once
// Touch, mouse and keyboard state of the current frame. The platform (SDL,
// see SdlInput) or a test script feeds it; the game and the interface read
// it. Positions are framebuffer pixels from the bottom-left corner.
//
// Touches are kept in the order their fingers went down: GetTouch(0) is the
// oldest finger still on the screen.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    std::int64_t fingerId = 0;
    Vec2 position{0};
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Left, Right, Up, Down, Escape, Backspace, Delete, Return, Home, End, Count };

// The one pointer the interface follows: the mouse on the desktop path, the
// first touch on the device path.
struct Pointer {
    bool held = false;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
    Vec2 position{0};
};

// One feeding call, as the platform made it: a replay keeps these and feeds
// them back.
struct InputEvent {
    enum class Kind : std::uint8_t {
        fingerDown,
        fingerMove,
        fingerUp,
        mouseMove,
        mouseButton,
        key,
        text
    };
    Kind kind = Kind::mouseMove;
    std::int64_t id = 0;  // finger id, mouse button or key
    Vec2 position{0};
    bool down = false;
    bool repeat = false;
    std::string text;
};

class Input {
public:
    // Queries.
    static int touchCount() { return static_cast<int>(State().touches.size()); }
    static const Touch& GetTouch(int index) { return State().touches.at(index); }
    static Vec2 mousePosition() { return State().mouse; }
    // Button 0 is the left button.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(Key k) { return State().keys[Index(k)]; }
    static bool GetKeyDown(Key k) { return State().keysDown[Index(k)]; }
    // Text typed this frame (UTF-8).
    static const std::string& inputString() { return State().text; }
    static bool quitRequested() { return State().quit; }
    static Pointer PrimaryPointer(bool device);

    // Feeding; BeginFrame clears what lasts one frame. The game's loop clears
    // it after each tick instead (EndTick): a press fed in a display frame
    // that ran no tick is seen by the next one, and only once.
    static void BeginFrame();
    static void EndTick() { BeginFrame(); }
    static void FingerDown(std::int64_t id, Vec2 p);
    static void FingerMove(std::int64_t id, Vec2 p);
    static void FingerUp(std::int64_t id, Vec2 p);
    static void MouseMove(Vec2 p);
    static void MouseButton(int button, bool down);
    // A held key's auto-repeat counts as a fresh press (editing keys).
    static void KeyEvent(Key k, bool down, bool repeat = false);
    static void TextTyped(const std::string& utf8);
    static void RequestQuit() { State().quit = true; }
    // Feeds one recorded event through the call that made it.
    static void Feed(const InputEvent& e);
    // While set, every feeding call is also appended to log (quit is not).
    static void SetFeedLog(std::vector<InputEvent>* log) { _log = log; }
    // Forgets everything (tests, scene reload).
    static void Reset() { State() = {}; }

private:
    static constexpr int kButtons = 3;
    struct Data {
        std::vector<Touch> touches;
        std::vector<Touch> endedTouches;  // reported for one frame
        Vec2 mouse{0};
        bool buttons[kButtons] = {};
        bool buttonsDown[kButtons] = {};
        bool buttonsUp[kButtons] = {};
        bool keys[static_cast<int>(Key::Count)] = {};
        bool keysDown[static_cast<int>(Key::Count)] = {};
        std::string text;
        bool quit = false;
        bool firstTouchBegan = false;
        bool firstTouchEnded = false;
    };
    static Data& State();
    static void Log(InputEvent e) {
        if (_log) _log->push_back(std::move(e));
    }
    static inline std::vector<InputEvent>* _log = nullptr;
    static int Index(Key k) { return static_cast<int>(k); }
};

}  // namespace engine

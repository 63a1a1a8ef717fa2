#pragma once
// What the game may ask about how it is being run.
namespace engine {

class Application {
public:
    // True in the desktop development run (mouse input); false on the device
    // path (touch input, --device).
    static bool isEditor() { return _isEditor; }
    static void SetEditor(bool editor) { _isEditor = editor; }

private:
    static inline bool _isEditor = true;
};

}  // namespace engine

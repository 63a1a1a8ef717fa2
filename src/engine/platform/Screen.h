#pragma once
// Size of the picture the game draws, in pixels (the fixed framebuffer, not
// the window). Screen positions elsewhere are pixels from the bottom-left.
namespace engine {

class Screen {
public:
    static int width() { return _width; }
    static int height() { return _height; }
    // Set by the run mode when the framebuffer is made.
    static void SetSize(int w, int h) {
        _width = w;
        _height = h;
    }

private:
    static inline int _width = 540;
    static inline int _height = 960;
};

}  // namespace engine

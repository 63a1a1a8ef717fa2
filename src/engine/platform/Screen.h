#pragma once
// Size of the picture the game draws, in pixels (the fixed framebuffer, not
// the window). Screen positions elsewhere are pixels from the bottom-left.
namespace engine {

// Strips along the edges that the interface keeps clear of (a phone's notch
// and home indicator), in pixels of the picture; the 3D scene still fills
// the whole picture.
struct ScreenInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
};

class Screen {
public:
    static int width() { return _width; }
    static int height() { return _height; }
    // Set by the run mode when the framebuffer is made.
    static void SetSize(int w, int h) {
        _width = w;
        _height = h;
    }

    using Insets = ScreenInsets;
    static const Insets& safeInsets() { return _safe; }
    static void SetSafeInsets(const Insets& insets) { _safe = insets; }

private:
    static inline Insets _safe{};
    static inline int _width = 540;
    static inline int _height = 960;
};

}  // namespace engine

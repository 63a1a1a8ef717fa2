// SDL's events as the platform delivers them, fed into Input.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

using namespace engine;

namespace {

// At this size one window point is one framebuffer pixel, so the numbers expected below differ
// from the window's only by the flip of y.
Letterbox Box() {
    Letterbox b;  // a 540 x 960 picture filling a 540 x 960 window
    b.windowSize = {540, 960};
    b.size = {540, 960};
    b.framebufferSize = {540, 960};
    return b;
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y running down, not in
// pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyDown(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
}

TEST(SdlInput, FingersArriveInOrderInPixelsFromTheBottomLeft) {
    Input::Reset();
    FeedSdlEvent(Finger(SDL_FINGERDOWN, 11, 0.25f, 0.25f), Box());
    FeedSdlEvent(Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f), Box());
    // Finger 11 moves after finger 4 went down and must still keep index 0. Its y of 1.0 is the
    // window's bottom edge, so it ends at (0.5 * 540, 0).
    FeedSdlEvent(Finger(SDL_FINGERMOTION, 11, 0.5f, 1.0f), Box());
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 11);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(270, 0));
    EXPECT_EQ(Input::GetTouch(1).position, Vec2(270, 480));
    // Finger 4 moves up to the front once finger 11 is lifted.
    FeedSdlEvent(Finger(SDL_FINGERUP, 11, 0.5f, 1.0f), Box());
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
}

TEST(SdlInput, TouchMadeMouseEventsAreIgnoredAndKeysMapToTheGamesKeys) {
    Input::Reset();
    SDL_Event fake{};
    fake.type = SDL_MOUSEBUTTONDOWN;
    // SDL also turns touches into mouse events and marks them with this id. Fed on, one touch
    // would act as a finger and as the left button.
    fake.button.which = SDL_TOUCH_MOUSEID;
    fake.button.button = SDL_BUTTON_LEFT;
    EXPECT_FALSE(FeedSdlEvent(fake, Box()));
    EXPECT_FALSE(Input::GetMouseButton(0)) << "a touch must not also count as the mouse";
    // The real click is a copy of the ignored one with another device id and a position, so the id
    // is what decides.
    SDL_Event real = fake;
    real.button.which = 0;
    real.button.x = 54;
    real.button.y = 96;
    FeedSdlEvent(real, Box());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The press itself carries the position; no motion event came before it. From the bottom, y is
    // 960 - 96 = 864.
    EXPECT_EQ(Input::mousePosition(), Vec2(54, 864));

    FeedSdlEvent(KeyDown(SDLK_LEFT), Box());
    EXPECT_TRUE(Input::GetKey(Key::Left));
    EXPECT_FALSE(Input::quitRequested());
    // The check just before shows that the left arrow did not ask to quit, so the request comes
    // from Escape.
    FeedSdlEvent(KeyDown(SDLK_ESCAPE), Box());
    EXPECT_TRUE(Input::quitRequested()) << "Escape quits";
}

}  // namespace

// A window of no size (minimised, or 0x0 for a moment) maps the pointer to
// a corner of the picture, never to infinities or NaN.
TEST(SdlInput, AWindowOfNoSizeMapsThePointerToFiniteNumbers) {
    // Each axis is made zero alone and both together, since either could end in a division by zero
    // by itself.
    for (const Vec2 size : {Vec2(0, 0), Vec2(0, 960), Vec2(540, 0)}) {
        Letterbox b = Box();
        b.size = size;
        const Vec2 p = b.ToFramebuffer({100, 200});
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << size.x << "x" << size.y;
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
    }
}

#pragma once
// How much of the frame's resolution is drawn, following how long frames
// take: the share of the frame (each way) that the 3D scene is drawn at,
// and, where the frame may be denser than the window's own pixels (a
// browser canvas on a dense phone screen), how dense the frame itself is.
// The interface is drawn at the frame's resolution whatever the share.
// Where `multisampling` allows it the scene is multisampled at any share,
// so that a lower share, stretched, looks soft rather than stepped; it is
// the last thing to go, at the floor, and the first to come back.
//
// The aim is the game at real time, not a frame rate: a frame may take up
// to `longest` seconds (the game's catch-up cap) before game time falls
// behind the clock, so frames are held to a share of that, and the scene
// is drawn at the largest share that keeps them there.
//
// From the top down: the scene's share, down to one window pixel a scene
// pixel; the frame's density, in steps of `ratioStep`, from `topRatio`
// frame pixels a window pixel down to one (the scene keeping one window
// pixel a scene pixel); the scene's share down to `floor`; multisampling.
// Back up in the same order reversed.
//
// Frames are judged over half-second windows. A long window lowers the
// share in one step sized to the overrun (the cost of a frame grows with
// its pixels, the square of the share), at most a quarter at once. It goes
// up only after two seconds of room, and slowly; a step that ran long soon
// after it was reached is not tried again for a while that doubles each
// time (4 s, 8 s, ... 64 s at most), so the picture does not pump between
// two sizes, and a share lost in a heavy minute comes back within one.
//
//   DrawScale scale;
//   scale.floor = 0.5f;
//   scale.Frame(dt, 0.05f);   // every frame
//   draw the frame at scale.ratio() x the window, the scene at scale.share() of it
namespace engine {

class DrawScale {
public:
    float floor = 0.5f;  // lowest share of a frame at one frame pixel a window pixel, 0 to 1
    float fixed = 0;     // above 0: always this share, the frame at its top (pictures, tests)
    bool multisampling = true;
    float topRatio = 1;  // densest frame, frame pixels a window pixel (1 or more)
    float ratioStep = 0.25f;

    float share() const;
    // Frame pixels a window pixel (each way), 1 to `topRatio`.
    float ratio() const;
    // Whether to draw the scene multisampled this frame.
    bool multisample() const;
    // One frame of `seconds`; `longest` is the longest frame that keeps the
    // game at real time.
    void Frame(float seconds, float longest);

private:
    void Lower(float mean, float budget);
    void Raise();
    // The step the scale is on, one number rising with the pixels drawn.
    float Level() const;
    float Top() const { return topRatio > 1 ? topRatio : 1; }

    float _share = 1;
    float _ratio = 0;  // 0: at the top, whatever it is
    bool _multisample = true;
    float _windowTime = 0;
    int _windowFrames = 0;
    float _goodTime = 0;        // with room since the last change
    float _sinceRaise = 1e9f;   // seconds since the scale last went up
    float _blockedFrom = 1e9f;  // steps from here up wait for _blockedFor
    float _blockedFor = 0;
    float _backoff = 4;
};

}  // namespace engine

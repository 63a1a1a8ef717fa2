#pragma once
// The share of the frame's full resolution (each way) that the 3D scene is
// drawn at, following how long frames take: lowered when they run long,
// raised when they keep the asked rate, between `floor` and 1. The
// interface is drawn at full resolution whatever the share. Above full
// resolution is one more step, multisampling (where `multisampling` allows
// it): the first to go when frames run long, the last to come back. Under
// a software renderer it costs half again of a frame; on a phone's GPU
// next to nothing, and there it stays.
//
// Frames are judged over half-second windows. A long window lowers the
// share in one step sized to the overrun (the cost of a frame grows with
// its pixels, the square of the share), at most a quarter at once. The
// share goes up only after two seconds at the asked rate, and slowly; a
// share that ran long soon after it was reached is not tried again for a
// while that doubles each time (4 s, 8 s, ... 64 s), so the picture does not
// pump between two sizes.
//
//   DrawScale scale;
//   scale.floor = 0.5f;
//   scale.Frame(dt, 1.0f / 60);   // every frame
//   draw at scale.share() x the full size
namespace engine {

class DrawScale {
public:
    float floor = 0.5f;  // lowest share, 0 to 1
    float fixed = 0;     // above 0: always this share (pictures, tests)
    bool multisampling = true;

    float share() const;
    // Whether to draw multisampled this frame (only ever at full resolution).
    bool multisample() const;
    // One frame of `seconds`; `budget` is the asked frame time.
    void Frame(float seconds, float budget);

private:
    void Lower(float mean, float budget);
    void Raise();
    // The step the scale is on: the share, or above 1 when multisampled.
    float Level() const;

    float _share = 1;
    bool _multisample = true;
    float _windowTime = 0;
    int _windowFrames = 0;
    float _goodTime = 0;       // at the asked rate since the last change
    float _sinceRaise = 1e9f;  // seconds since the share last went up
    float _blockedFrom = 2;    // shares from here up wait for _blockedFor
    float _blockedFor = 0;
    float _backoff = 4;
};

}  // namespace engine

#pragma once
// What the screen shows a player of the maze in play, read off what the game
// draws this frame: where balls are seen, in screen pixels (a ball behind
// something drawn over it, the interface included, is not seen; balls carry
// no names from one look to the next), the maze's turn as drawn, and the way
// from a screen point back onto the maze's plane. A person-like player sees
// the game only through this.
#include <string>
#include <vector>

#include "autoplay/CorridorMap.h"
#include "engine/scene/Math.h"

class Maze;
namespace engine {
class Scene;
}

struct Look {
    double time = 0;                  // game seconds when it was seen
    std::vector<engine::Vec2> balls;  // screen pixels, in screen order
    float turn = 0;                   // the maze's turn as drawn, degrees
    engine::Vec2 screen{0};           // screen size in pixels
    // The buttons on screen that nothing covers: their caption and middle.
    struct Press {
        std::string caption;
        engine::Vec2 at;
    };
    std::vector<Press> presses;
    // Screen pixel to the maze's plane, as drawn: the eye, the inverse of
    // the camera's projection, and the maze's world-to-local matrix.
    engine::Vec3 eye{0};
    engine::Mat4 unproject{1}, toMaze{1};
    // The point of the maze's plane under a screen pixel, in the maze's own
    // coordinates (where the walls are).
    engine::Vec2 OnMaze(engine::Vec2 pixel) const;
};

class ScreenView {
public:
    ScreenView(const engine::Scene& scene, const Maze& maze) : _scene(scene), _maze(maze) {}
    Look See(double time) const;
    // The maze's walls as drawn, on its plane (built once; guide pieces join
    // them when they turn solid).
    const CorridorMap& Walls();

private:
    const engine::Scene& _scene;
    const Maze& _maze;
    CorridorMap _walls;
};

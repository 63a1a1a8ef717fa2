/*
 * Picks the camera's vertical field of view so that the maze, or the map, fits between the
 * interface's rows on a screen of whatever shape. Apply starts from the reference view and only
 * widens it, by what the aspect, the map's reach or the measured walls ask for. Wall measurements
 * are kept between calls, while the camera's offset and distance are taken afresh.
 */
#include "assembly/CameraFit.h"

#include <algorithm>
#include <cmath>

#include "common/Pool.h"
#include "engine/platform/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "maze/Maze.h"

namespace {

// Reach of a maze's walls from its centre in its own plane, and how far its
// front face stands out toward the camera.
void MeasureWalls(const Maze& maze, float& radius, float& front) {
    radius = 0;
    front = 0;
    const engine::Transform& frame = *maze.transform();
    for (const Pool* pool : {maze.mazeParts, maze.cylindersParts, maze.cornersParts}) {
        if (!pool) continue;
        for (const IPoolable* piece : pool->used) {
            auto* r = piece->gameObject()->GetComponent<engine::MeshRenderer>();
            if (!r || !r->mesh) continue;
            const engine::Mesh& m = *r->mesh;
            // Each bit of i picks min or max on one axis: 5 (binary 101) is max x, min y, max z.
            for (int i = 0; i < 8; ++i) {
                const engine::Vec3 corner((i & 1) ? m.boundsMax.x : m.boundsMin.x,
                                          (i & 2) ? m.boundsMax.y : m.boundsMin.y,
                                          (i & 4) ? m.boundsMax.z : m.boundsMin.z);
                // In the maze's own frame the reach stays the same however the maze is turned, so
                // turning it does not make the view zoom.
                const engine::Vec3 p =
                    frame.InverseTransformPoint(piece->transform()->TransformPoint(corner));
                radius = std::max(radius, std::hypot(p.x, p.y));
                front = std::max(front, -p.z);
            }
        }
    }
}

}  // namespace

float CameraFit::FieldOfViewFor(float aspect) const {
    // tan(vertical / 2) x aspect is the half-width seen at unit distance.
    const float halfWidth = std::tan(glm::radians(referenceFieldOfView) / 2) * referenceAspect;
    // A narrower screen gets a larger angle: half the reference aspect doubles the tangent. The
    // floor on aspect keeps the divisor above zero.
    return glm::degrees(2 * std::atan(halfWidth / std::max(aspect, 0.05f)));
}

float CameraFit::FieldOfViewToFit(float radius, float below, float distance, float aspect,
                                  float canvasHeight) const {
    // With t = tan(fov / 2), a point v above the axis shows at the height
    // fraction 0.5 + v / (2 distance t) of the screen.
    const float top = std::max(0.55f, 1 - topRow / canvasHeight);
    const float bottom = std::min(0.45f, bottomRow / canvasHeight);
    // The tightest of top, bottom and sides wins. With radius 5, below 1, distance 20, top 0.8 and
    // bottom 0.2, the top needs 4/12 = 0.33 and the bottom 6/12 = 0.5.
    const float t = std::max({(radius - below) / (2 * distance * (top - 0.5f)),
                              (radius + below) / (2 * distance * (0.5f - bottom)),
                              radius / (distance * aspect * (1 - 2 * sideMargin))});
    return glm::degrees(2 * std::atan(std::max(t, 0.0f)));
}

// Returns 0 when there is no maze to fit; below and distance may then be left unset.
float CameraFit::FittedMaze(float& below, float& distance) {
    GameSystem* system = GameSystem::Find(scene());
    if (!system || !system->gameMgr) return 0;
    const Maze* maze = system->gameMgr->CurrentMaze();
    if (!maze || !maze->gameObject()->activeInHierarchy()) return 0;
    // Measured again only when the maze was rebuilt.
    const size_t pieces = maze->mazeParts ? maze->mazeParts->used.size() : 0;
    if (maze != _measured || pieces != _measuredPieces) {
        MeasureWalls(*maze, _radius, _front);
        _measured = maze;
        _measuredPieces = pieces;
    }
    const engine::Vec3 camera = transform()->position(), centre = maze->transform()->position();
    below = camera.y - centre.y;
    // Measured to the front face, which perspective shows largest: camera z -20, centre 0 and
    // front 1 give 19.
    distance = centre.z - camera.z - _front;
    return distance > 1 ? _radius : 0;
}

float CameraFit::CanvasHeight(engine::Vec2 screen) const {
    // The rows are laid out on the game's canvas, in its reference units.
    const engine::SceneObject* ui = scene().Find("GameCanvas");
    const auto* canvas = ui ? ui->GetComponent<engine::Canvas>() : nullptr;
    return canvas ? canvas->Size(screen).y : 1920.0f;
}

void CameraFit::Apply() {
    auto* camera = gameObject()->GetComponent<engine::Camera>();
    const int w = engine::Screen::width(), h = engine::Screen::height();
    if (!camera || h <= 0 || w <= 0) return;
    const engine::Vec2 screen(static_cast<float>(w), static_cast<float>(h));
    const float aspect = screen.x / screen.y;
    // Computed from the reference rather than the camera's current angle, so the view narrows
    // again once less room is needed.
    float fov = std::max(referenceFieldOfView, FieldOfViewFor(aspect));
    GameSystem* system = GameSystem::Find(scene());
    float below = 0, distance = 0;
    if (system && system->GetGameState() == GameState::map) {
        const float bottom = std::min(0.45f, mapBottomRow / CanvasHeight(screen));
        // The bottom bound of FieldOfViewToFit again, with mapReach as the distance below the
        // axis.
        const float t = mapReach / (2 * mapDistance * (0.5f - bottom));
        fov = std::max(fov, glm::degrees(2 * std::atan(t)));
    } else if (const float radius = FittedMaze(below, distance); radius > 0) {
        fov =
            std::max(fov, FieldOfViewToFit(radius, below, distance, aspect, CanvasHeight(screen)));
    }
    camera->fieldOfView = fov;
}

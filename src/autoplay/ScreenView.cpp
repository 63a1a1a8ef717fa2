/*
 * Works out what a viewer could see of the maze: the pixels of its visible balls and the buttons
 * free to press. See reads the camera, splits the draw queue into balls and opaque cover, gathers
 * the interface's panes, and then drops balls that are off screen, under a pane, behind cover or
 * close behind a nearer ball. The Look it returns also keeps the matrices of that moment, so
 * OnMaze can turn a pixel into a point on the maze even after the maze has turned on. Walls keeps
 * a corridor grid apart from all this.
 */
#include "autoplay/ScreenView.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "maze/Ball.h"
#include "maze/Maze.h"

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

namespace {

// Drawn at least this opaque, a thing hides what is behind it.
constexpr float kOpaque = 0.5f;

struct Ray {
    Vec3 from, dir;  // dir of unit length
};

// Where a ray enters a box, or infinity.
float HitBox(const Ray& r, Vec3 lo, Vec3 hi) {
    // Starting at 0 makes a ray that begins inside the box enter at once, and a box wholly behind
    // the ray is missed.
    float t0 = 0, t1 = std::numeric_limits<float>::infinity();
    for (int k = 0; k < 3; ++k) {
        if (std::abs(r.dir[k]) < 1e-9f) {
            if (r.from[k] < lo[k] || r.from[k] > hi[k]) return t1;
            continue;
        }
        // Each axis gives a stretch of the ray between two faces, and the box is hit where all
        // three overlap. From z -10 along +z, a box from -1 to 1 gives 9 to 11.
        float a = (lo[k] - r.from[k]) / r.dir[k], b = (hi[k] - r.from[k]) / r.dir[k];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return std::numeric_limits<float>::infinity();
    }
    return t0;
}

// The nearest triangle of a mesh the ray (in the mesh's own space) meets
// before `limit`, as a length along the ray's own direction.
bool HitsMeshBefore(const engine::Mesh& m, Vec3 from, Vec3 dir, float limit) {
    // The usual ray and triangle test by two edge weights, u and v. It stops at the first hit
    // within the limit, near or not, because the caller asks just whether something is in the way.
    const auto& p = m.positions;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = p[m.indices[i]], b = p[m.indices[i + 1]], c = p[m.indices[i + 2]];
        const Vec3 e1 = b - a, e2 = c - a, h = glm::cross(dir, e2);
        const float det = glm::dot(e1, h);
        // The ray runs along the triangle's plane, or the triangle has no area; dividing by det
        // would blow up. Either facing counts, as the sign is ignored.
        if (std::abs(det) < 1e-12f) continue;
        const float f = 1 / det;
        const Vec3 s = from - a;
        const float u = f * glm::dot(s, h);
        if (u < 0 || u > 1) continue;
        const Vec3 q = glm::cross(s, e1);
        const float v = f * glm::dot(dir, q);
        if (v < 0 || u + v > 1) continue;
        const float t = f * glm::dot(e2, q);
        if (t > 0 && t < limit) return true;
    }
    return false;
}

// The inverse is kept with the instance so that it is worked out once and not again for each ball.
struct Drawn {
    const engine::Mesh* mesh;
    Mat4 world, local;  // the instance's matrix and its inverse
    Vec3 lo, hi;        // world box
};

// The box round the eight turned corners can be larger than the mesh itself, so a hit on it is a
// first sieve and no proof.
void WorldBox(const engine::Mesh& m, const Mat4& w, Vec3& lo, Vec3& hi) {
    lo = Vec3(std::numeric_limits<float>::infinity());
    hi = -lo;
    for (int k = 0; k < 8; ++k) {
        const Vec3 c{k & 1 ? m.boundsMax.x : m.boundsMin.x, k & 2 ? m.boundsMax.y : m.boundsMin.y,
                     k & 4 ? m.boundsMax.z : m.boundsMin.z};
        const Vec3 p = Vec3(w * glm::vec4(c, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
}

}  // namespace

Vec2 Look::OnMaze(Vec2 pixel) const {
    // Depth 1 is the far plane in the projection See builds, so this gives the farthest point
    // drawn at the pixel.
    const glm::vec4 ndc{pixel.x / screen.x * 2 - 1, pixel.y / screen.y * 2 - 1, 1, 1};
    glm::vec4 far = unproject * ndc;
    far /= far.w;
    // The maze's plane is z = 0 of its own coordinates.
    const Vec3 a = Vec3(toMaze * glm::vec4(eye, 1)), b = Vec3(toMaze * far);
    // The line from the eye to the far point is cut where z is 0: with the eye at z -10 and the
    // far point at 90, t is 10 / 100 = 0.1. A line level with the plane gives the eye's own x and
    // y.
    const float t = std::abs(b.z - a.z) < 1e-9f ? 0 : -a.z / (b.z - a.z);
    const Vec3 p = a + (b - a) * t;
    return {p.x, p.y};
}

const CorridorMap& ScreenView::Walls() {
    if (_walls.empty())
        _walls.Build(_maze);
    else
        _walls.Refresh(_maze);
    return _walls;
}

Look ScreenView::See(double time) const {
    Look look;
    look.time = time;
    look.screen = Vec2(engine::Screen::width(), engine::Screen::height());
    const engine::Camera* camera = engine::Camera::Main(_scene);
    const engine::Transform* mt = _maze.transform();
    look.turn = mt->localEulerAngles().z;
    look.toMaze = mt->worldToLocalMatrix();
    // Without a camera the look carries the time, screen size and turn, but no balls or buttons.
    if (!camera) return look;
    const engine::Transform* ct = camera->transform();
    look.eye = ct->position();
    const Mat4 view = glm::lookAtLH(look.eye, look.eye + ct->forward(), ct->up());
    const Mat4 proj =
        glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), look.screen.x / look.screen.y,
                              camera->nearClip, camera->farClip);
    look.unproject = glm::inverse(proj * view);

    // What is drawn this frame: the balls apart, the rest as what may hide them.
    engine::RenderQueue queue;
    queue.Collect(_scene, ct->right(), ct->up());
    const engine::Mesh* ballMesh = nullptr;
    // Balls are told apart in the draw queue by their mesh, taken from the first ball that has a
    // renderer; the others are expected to share it.
    for (const Ball* b : _maze.ballsList)
        if (auto* r = b->gameObject()->GetComponent<engine::MeshRenderer>()) {
            ballMesh = r->mesh.get();
            break;
        }
    std::vector<Vec3> balls;
    std::vector<Drawn> cover;
    for (const engine::DrawBatch& batch : queue.batches()) {
        const bool isBall = batch.mesh.get() == ballMesh;
        const bool see = !queue.looks()[static_cast<size_t>(batch.look)].transparent;
        for (int i = 0; i < batch.count(); ++i) {
            // Each instance takes 20 floats: its matrix in the first 16, and its opacity in the
            // last.
            const float* f = &batch.instances[static_cast<size_t>(i) * 20];
            Mat4 w;
            std::copy(f, f + 16, &w[0][0]);
            if (isBall) {
                // The matrix's fourth column is the ball's position in the world.
                balls.push_back(Vec3(w[3]));
                continue;
            }
            if (!see || f[19] < kOpaque || !batch.mesh) continue;
            Drawn d{batch.mesh.get(), w, glm::inverse(w), Vec3(0), Vec3(0)};
            WorldBox(*d.mesh, w, d.lo, d.hi);
            cover.push_back(d);
        }
    }
    const float ballRadius = ballMesh ? (ballMesh->boundsMax.x - ballMesh->boundsMin.x) / 2 : 0;

    // The interface over everything: its opaque images, and its buttons by
    // the words on them (a later one in the draw order covers an earlier one).
    std::vector<const engine::RectTransform*> panes;
    std::vector<std::pair<Look::Press, size_t>> presses;  // and the panes drawn before
    for (engine::Canvas* canvas : engine::Canvas::Active(_scene)) {
        // The layout has to come first, since the rectangles read below depend on the screen's
        // size.
        canvas->Layout(look.screen);
        for (const engine::RectTransform* rt : canvas->drawOrder()) {
            const engine::SceneObject* o = rt->gameObject();
            if (const auto* b = o->GetComponent<engine::Button>(); b && b->isActiveAndEnabled()) {
                // With several active texts under the button, the last one gives the caption.
                std::string caption;
                for (const engine::Transform* c : o->transform()->children())
                    if (const auto* t = c->gameObject()->GetComponent<engine::Text>();
                        t && t->isActiveAndEnabled())
                        caption = t->text;
                presses.push_back(
                    {{caption, rt->LocalToScreen(rt->rect().center())}, panes.size() + 1});
            }
            const auto* image = o->GetComponent<engine::Image>();
            if (image && image->isActiveAndEnabled() && image->color.a >= kOpaque)
                panes.push_back(rt);
        }
    }
    for (const auto& [press, drawnOver] : presses) {
        const Vec2 at = press.at;
        if (std::none_of(
                panes.begin() + static_cast<long>(drawnOver), panes.end(),
                [&](const engine::RectTransform* rt) { return rt->ContainsScreenPoint(at); }))
            look.presses.push_back(press);
    }

    struct Seen {
        Vec2 pixel;
        float depth, radius;
    };
    std::vector<Seen> seen;
    for (const Vec3 b : balls) {
        const Vec3 s = camera->WorldToScreenPoint(b, look.screen);
        // A depth of 0 or less is behind the camera, where the pixel means nothing.
        if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= look.screen.x || s.y >= look.screen.y)
            continue;
        const Vec2 pixel{s.x, s.y};
        if (std::any_of(panes.begin(), panes.end(), [pixel](const engine::RectTransform* rt) {
                return rt->ContainsScreenPoint(pixel);
            }))
            continue;
        // Something drawn between the eye and the ball's near side hides it.
        const Vec3 toBall = b - look.eye;
        // The test stops at the ball's near side, so a floor or wall touching it from behind does
        // not hide it. A ball of radius 0.5 at 20 is tested up to 19.5.
        const float distance = glm::length(toBall) - ballRadius;
        const Ray ray{look.eye, toBall / glm::length(toBall)};
        const bool hidden = std::any_of(cover.begin(), cover.end(), [&](const Drawn& d) {
            // The cheap box test spares most meshes the walk over their triangles; a miss is
            // infinite and ends here too.
            if (HitBox(ray, d.lo, d.hi) >= distance) return false;
            // Both ends are moved into the mesh's space, not the direction alone, so that a limit
            // of 1 means the ball's near side whatever the mesh's scale.
            const Vec3 from = Vec3(d.local * glm::vec4(ray.from, 1));
            const Vec3 to = Vec3(d.local * glm::vec4(ray.from + ray.dir * distance, 1));
            return HitsMeshBefore(*d.mesh, from, to - from, 1);
        });
        if (hidden) continue;
        // The ball's drawn radius in pixels, from a point at its edge.
        const Vec3 edge = camera->WorldToScreenPoint(b + ct->right() * ballRadius, look.screen);
        seen.push_back({pixel, s.z, glm::length(Vec2(edge) - pixel)});
    }
    // A ball right behind a nearer one shows nothing of its own.
    std::sort(seen.begin(), seen.end(),
              [](const Seen& a, const Seen& b) { return a.depth < b.depth; });
    std::vector<Seen> front;
    // Nearest first, so each ball is compared with nearer ones that were kept; one dropped here
    // hides nothing itself.
    for (const Seen& s : seen) {
        const bool behind = std::any_of(front.begin(), front.end(), [&](const Seen& f) {
            // Half the nearer ball's radius is the limit: with a radius of 20 pixels, a centre 8
            // pixels away is dropped and one 12 away stays.
            return glm::length(f.pixel - s.pixel) < f.radius * 0.5f;
        });
        if (!behind) front.push_back(s);
    }
    // Screen order: nothing in the list says which ball is which.
    std::sort(front.begin(), front.end(), [](const Seen& a, const Seen& b) {
        return a.pixel.y != b.pixel.y ? a.pixel.y < b.pixel.y : a.pixel.x < b.pixel.x;
    });
    for (const Seen& s : front) look.balls.push_back(s.pixel);
    return look;
}

/*
 * Keeps particles as plain structs that are born in Emit, moved and retired in Simulate, and
 * turned into instance floats by AppendInstances. Play starts a run by clearing the old particles
 * and timers and emitting the burst; Update then feeds frame time to Simulate, which also emits at
 * the steady rate until the duration is over. Stopping only ends emission, so particles already in
 * flight live out their time. Random values are drawn through Range from the system's own
 * generator, so the order of those calls decides what a given seed produces.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshFactory.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// One quad serves the systems that have no mesh of their own. RenderQueue compares mesh pointers,
// so a new quad per call would split their batches.
std::shared_ptr<Mesh> SharedQuad() {
    static const auto quad = meshes::Quad(1);
    return quad;
}

std::shared_ptr<Material> SharedMaterial(ParticleSystem::Look look) {
    static const auto make = [](const char* shader) {
        auto m = std::make_shared<Material>();
        m->name = "Particle";
        m->shader = shader;
        // Zero turns back-face culling off, so a tumbling piece of paper shows from behind too.
        m->SetFloat("_Cull", 0);
        return m;
    };
    static const auto spark = make("unlit");
    static const auto paper = make("lit");
    return look == ParticleSystem::Look::Spark ? spark : paper;
}

}  // namespace

std::shared_ptr<Mesh> ParticleSystem::drawMesh() const { return mesh ? mesh : SharedQuad(); }

std::shared_ptr<Material> ParticleSystem::drawMaterial() const {
    return material ? material : SharedMaterial(look);
}

// The burst waits for the first frame, so that a scene builder can still
// set the fields after adding the component to an active object.
void ParticleSystem::OnEnable() { _playPending = playOnEnable; }

void ParticleSystem::Update() {
    if (_playPending) {
        _playPending = false;
        Play();
        // The burst is drawn at age zero first; simulation starts with the next frame.
        return;
    }
    Simulate(scene().clock().deltaTime());
}

void ParticleSystem::Play() {
    _particles.clear();
    _playing = true;
    _time = 0;
    _emitDebt = 0;
    Emit(burstCount);
}

float ParticleSystem::Range(Vec2 r) {
    return r.x + (r.y - r.x) * std::uniform_real_distribution<float>(0, 1)(_rng);
}

// Picks z, the cosine of the angle to the axis, evenly, which spreads directions evenly over the
// cone's cap instead of crowding them at its centre. A spread of 90 gives z from 0 to 1, a
// hemisphere; 180 gives -1 to 1, the full sphere. The cap at 180 matters because the cosine rises
// again beyond it and would narrow the cone.
Vec3 ParticleSystem::RandomDirection() {
    const Vec3 axis = glm::normalize(transform()->TransformDirection(glm::normalize(direction)));
    const float cosMax = std::cos(glm::radians(std::min(spreadDegrees, 180.0f)));
    const float z = Range({cosMax, 1});
    const float phi = Range({0, 6.2831853f});
    const float s = std::sqrt(std::max(0.0f, 1 - z * z));
    // The helper must not be parallel to the axis, or the cross product would be zero and could
    // not be normalized.
    const Vec3 helper = std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 u = glm::normalize(glm::cross(axis, helper)), v = glm::cross(axis, u);
    return axis * z + (u * std::cos(phi) + v * std::sin(phi)) * s;
}

void ParticleSystem::Emit(int count) {
    if (!gameObject()) return;
    const Vec3 origin = transform()->position();
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = origin;
        p.velocity = RandomDirection() * Range(startSpeed);
        // A z of at least 0.2 keeps the vector from having zero length.
        p.spinAxis = glm::normalize(Vec3(Range({-1, 1}), Range({-1, 1}), Range({0.2f, 1})));
        p.size = Range(startSize);
        p.age = 0;
        p.life = Range(lifetime);
        p.angle = Range({0, 6.28f});
        p.spin = Range({4, 12});
        // The factor stays under 1 to keep the index in range: with 4 colours the largest product
        // is about 3.996, index 3.
        const size_t k =
            colors.empty()
                ? 0
                : static_cast<size_t>(Range({0, 0.999f}) * static_cast<float>(colors.size()));
        p.color = colors.empty() ? Rgba{} : colors[k];
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    // Exponential decay makes drag independent of the frame rate: two steps of dt/2 keep the same
    // share of speed as one of dt.
    const float keep = std::exp(-drag * dt);
    for (Particle& p : _particles) {
        p.velocity = p.velocity * keep + gravity * dt;
        if (look == Look::Confetti) p.velocity.x += std::sin(p.angle * 0.7f) * dt * 2;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        p.age += dt;
    }
    // Removal comes before emission, so the age-to-life ratio of the survivors stays below 1 when
    // they are drawn.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.life; });
    if (!_playing) return;
    _time += dt;
    if (emissionRate > 0) {
        // Fractions of a particle carry over: at 30 per second and 1/60 s frames the debt grows by
        // 0.5, so one particle appears every second frame.
        _emitDebt += emissionRate * dt;
        const int n = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(n);
        Emit(n);
    }
    if (_time >= duration) {
        if (loop)
            Play();
        else
            _playing = false;
    }
}

void ParticleSystem::AppendInstances(Vec3 right, Vec3 up, std::vector<float>& out) const {
    for (const Particle& p : _particles) {
        const float t = p.age / p.life;
        Mat4 m(1);
        Rgba c = p.color;
        if (look == Look::Spark) {
            // Sparks shrink to 30% and fade out late: at half life the size is 65% and the alpha
            // 75% of the start.
            const float s = p.size * (1 - t * 0.7f);
            m[0] = glm::vec4(right * s, 0);
            m[1] = glm::vec4(up * s, 0);
            m[2] = glm::vec4(glm::cross(right, up), 0);
            m[3] = glm::vec4(p.position, 1);
            c.a *= 1 - t * t;
        } else {
            m = glm::translate(Mat4(1), p.position) * glm::rotate(Mat4(1), p.angle, p.spinAxis) *
                glm::scale(Mat4(1), Vec3(p.size, p.size * 0.6f, 1));
        }
        const float* f = &m[0][0];
        out.insert(out.end(), f, f + 16);
        out.insert(out.end(), {c.r, c.g, c.b, c.a});
    }
}

}  // namespace engine

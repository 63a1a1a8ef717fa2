#pragma once
// A small CPU particle effect: a burst of sparks or of spinning paper
// pieces. It plays when its object becomes active (playOnEnable), advances
// every frame in world space and is drawn by the renderer as one instanced
// call. Its random numbers are its own, so effects never disturb the
// game's seeded sequence.
#include <memory>
#include <random>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Material.h"
#include "engine/scene/Math.h"
#include "engine/scene/Mesh.h"

namespace engine {

class ParticleSystem : public Component {
public:
    enum class Look { Spark, Confetti };

    Look look = Look::Spark;
    bool playOnEnable = true;
    int burstCount = 40;
    // Particles per second after the burst while playing (0: burst only).
    float emissionRate = 0;
    float duration = 1;
    bool loop = false;
    Vec2 startSpeed{3, 6};
    Vec2 startSize{0.15f, 0.3f};
    Vec2 lifetime{0.6f, 1.2f};
    Vec3 gravity{0, -9.8f, 0};
    float drag = 0.5f;
    // Emission cone about direction (local to the object); 180 is a sphere.
    Vec3 direction{0, 1, 0};
    float spreadDegrees = 180;
    std::vector<Rgba> colors{{1, 1, 1, 1}};
    // Drawn with these (a quad and an unlit material when left empty).
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;

    void Play();
    void Stop() { _playing = false; }
    void Clear() { _particles.clear(); }
    void Emit(int count);
    bool isPlaying() const { return _playing; }
    bool isAlive() const { return _playing || !_particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    void Seed(unsigned seed) { _rng.seed(seed); }
    // Advances by dt (done by Update with the frame time).
    void Simulate(float dt);

    // Appends one instance (model matrix, colour) per live particle; sparks
    // face the camera.
    void AppendInstances(Vec3 cameraRight, Vec3 cameraUp, std::vector<float>& out) const;

    // The mesh and material it draws with (the defaults when left empty).
    std::shared_ptr<Mesh> drawMesh() const;
    std::shared_ptr<Material> drawMaterial() const;

    void OnEnable() override;
    void Update() override;

private:
    struct Particle {
        Vec3 position, velocity, spinAxis;
        float size, age, life, angle, spin;
        Rgba color;
    };
    float Range(Vec2 r);
    Vec3 RandomDirection();

    std::vector<Particle> _particles;
    std::minstd_rand _rng{12345};
    bool _playing = false;
    bool _playPending = false;  // fields set after activation still count
    float _time = 0;
    float _emitDebt = 0;
};

}  // namespace engine

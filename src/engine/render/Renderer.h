#pragma once
// Draws a scene with the GL context that is current: the main camera's
// perspective (object tagged "MainCamera"), the sky gradient of the scene's
// skybox material ("_Color2" at the horizon, "_Color" at the top when set),
// every batch of the RenderQueue as one instanced call, two directional
// lights (the first active light of the scene with a shadow map within
// RenderSettings::shadowDistance, 0: no shadows; the next one without, which
// unlit materials with a "_Sheen" also show as a glow), linear fog, then the
// interface canvases.
//
//   Renderer r;
//   if (!r.Init(error)) ...            // compiles the shaders
//   r.Render(scene, width, height, fbo);
//   r.Render(scene, width, height, fbo, &smaller);  // 3D scene at its size
//
// Given a scene target (single-sampled, smaller than the frame), the 3D
// scene is drawn there and stretched over the frame, and the interface is
// drawn over it at the frame's own size: a cheaper frame that keeps the
// text and buttons sharp.
//
// The depth buffer is let go at the end of a frame (never written out on a
// tiled GPU); the camera's aspect is the frame's. Depth is spread over only
// the distances that the frame's visible objects span (within the camera's
// clipping distances), so a 16-bit depth buffer separates surfaces a
// hundredth of a unit apart where the camera's own 0.3 to 1200 would blur
// them together.
#include <string>
#include <vector>

#include "engine/render/GpuCache.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/UiPass.h"

namespace engine {

class Camera;
class Font;
class FrameTarget;
class Light;
class Scene;

struct RenderStats {
    int drawCalls = 0;
    int batches = 0;
    int instances = 0;
    int instancesInView = 0;
    // Triangles of the main pass and of the shadow map.
    long long triangles = 0;
    long long shadowTriangles = 0;
    // Our own work on the CPU (gathering, instance data, interface
    // geometry) and the time spent issuing GL calls, milliseconds.
    double prepareMs = 0;
    double submitMs = 0;
};

class Renderer {
public:
    int shadowMapSize = 1024;

    bool Init(std::string& error);
    void Render(const Scene& scene, int width, int height, GLuint framebuffer,
                FrameTarget* sceneTarget = nullptr);
    const RenderStats& stats() const { return _stats; }

private:
    struct View {
        Mat4 viewProj{1}, invViewProj{1};
        Vec3 position{0}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
        float nearClip = 0.3f, farClip = 1000;
    };
    // near and far above zero replace the camera's clipping distances.
    View MakeView(const Camera* cam, float aspect, float nearClip = 0, float farClip = 0) const;
    // The instances inside the view for the main pass and, when shadows may
    // be drawn, all of them for the shadow map (casters out of view still
    // cast into it). Widens [nearest, farthest] to the view depths the
    // instances in view reach.
    void UploadInstances(const View& view, bool forShadows, float& nearest, float& farthest);
    bool DrawShadows(const Scene& scene, const Light* light, const View& view);
    void DrawSky(const Scene& scene, const View& view);
    void SetFrameUniforms(const Scene& scene, const Light* light, const Light* second,
                          const View& view, bool shadows);
    void DrawBatches(bool transparent, bool shadows);
    void DrawOne(const DrawBatch& b, size_t offset, int count, bool shadows);
    void DrawScene(const Scene& scene, const Camera* cam, const Light* light, const Light* second,
                   float aspect, int width, int height, GLuint framebuffer);

    ShaderProgram _mesh, _shadow, _sky;
    UiPass _ui;
    GpuCache _cache;
    RenderQueue _queue;
    ShadowMap _shadowMap;
    GLuint _instanceBuffer = 0;
    GLuint _emptyVao = 0;
    std::vector<float> _instanceData;
    std::vector<size_t> _offsets;         // per batch, all instances
    std::vector<size_t> _visibleOffsets;  // per batch, those in view
    std::vector<int> _visibleCounts;
    std::vector<float> _nearestDepths;  // per batch, of those in view
    std::vector<size_t> _order;         // batches in drawing order
    RenderStats _stats;
    unsigned _frames = 0;
};

}  // namespace engine

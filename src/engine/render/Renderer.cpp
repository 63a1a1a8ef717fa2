/*
 * Draws one frame in passes over the batches that RenderQueue collects. Render gathers the queue
 * and the interface geometry on the CPU; DrawScene then culls and uploads instances, narrows the
 * clipping distances to what is in view, and draws the shadow map, opaque batches, sky and
 * transparent batches, after which the interface goes on top. The per-batch vectors filled by
 * UploadInstances share the queue's batch indices, so it must run after Collect and before
 * DrawShadows or DrawBatches. Init has to succeed first, with a GL context current.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Camera.h"
#include "engine/render/FrameTarget.h"
#include "engine/render/Light.h"
#include "engine/render/Shaders.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {

using ClockType = std::chrono::steady_clock;

double MsSince(ClockType::time_point t) {
    return std::chrono::duration<double, std::milli>(ClockType::now() - t).count();
}

// Raising to 2.2 approximates the step from display values to linear light, so 0.5 becomes about
// 0.22. Alpha is dropped.
Vec3 Linear(const Rgba& c) { return glm::pow(Vec3(c.r, c.g, c.b), Vec3(2.2f)); }

// The first active light is the main one; the next, if any, the second.
void FindLights(const Scene& scene, const Light*& main, const Light*& second) {
    main = second = nullptr;
    scene.ForEach<Light>([&](Light& l) {
        if (!l.isActiveAndEnabled()) return;
        if (!main)
            main = &l;
        else if (!second)
            second = &l;
    });
}

Vec3 ToLight(const Light* light) {
    return light ? -glm::normalize(light->transform()->forward()) : Vec3(0, 0, -1);
}

Vec3 LightColor(const Light* light) {
    return light ? Linear(light->color) * light->intensity : Vec3(0);
}

}  // namespace

bool Renderer::Init(std::string& error) {
    if (!_mesh.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
    if (!_shadow.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error))
        return false;
    if (!_sky.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!_ui.Init(error)) return false;
    glGenBuffers(1, &_instanceBuffer);
    glGenVertexArrays(1, &_emptyVao);
    return true;
}

// Without a camera the view sits at z = -10 looking at the origin with a 60 degree field of view,
// and the axes keep View's own defaults, which match that pose.
Renderer::View Renderer::MakeView(const Camera* cam, float aspect, float nearClip,
                                  float farClip) const {
    View v;
    float fov = 60;
    Mat4 view = glm::lookAtLH(Vec3(0, 0, -10), Vec3(0), Vec3(0, 1, 0));
    v.position = Vec3(0, 0, -10);
    v.nearClip = 0.3f;
    v.farClip = 1000;
    if (cam) {
        const Transform* t = cam->transform();
        v.position = t->position();
        v.right = t->right();
        v.up = t->up();
        v.forward = t->forward();
        fov = cam->fieldOfView;
        v.nearClip = cam->nearClip;
        v.farClip = cam->farClip;
        view = glm::lookAtLH(v.position, v.position + v.forward, v.up);
    }
    if (nearClip > 0) v.nearClip = nearClip;
    if (farClip > 0) v.farClip = farClip;
    // Left-handed with depth from -1 to 1, the range OpenGL clips to by default. The clipping
    // distances are part of this matrix, so the inverse has to be rebuilt with it whenever they
    // change.
    const Mat4 proj = glm::perspectiveLH_NO(glm::radians(fov), aspect, v.nearClip, v.farClip);
    v.viewProj = proj * view;
    v.invViewProj = glm::inverse(v.viewProj);
    return v;
}

void Renderer::UploadInstances(const View& view, bool forShadows, float& nearest, float& farthest) {
    // Planes of the view volume, pointing inwards (rows of the matrix).
    const Mat4 t = glm::transpose(view.viewProj);
    // glm indexes by column, so the transpose makes t[i] row i. Clip space keeps -w <= x <= w, so
    // the left plane is row 3 plus row 0 and the right one row 3 minus row 0; bottom, top, near
    // and far follow. They are not normalised, as only the sign of the test below matters.
    const glm::vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                 t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    _instanceData.clear();
    _offsets.clear();
    _visibleOffsets.clear();
    _visibleCounts.clear();
    _nearestDepths.clear();
    for (const DrawBatch& b : _queue.batches()) {
        _visibleOffsets.push_back(_instanceData.size() * sizeof(float));
        const Vec3 centre = (b.mesh->boundsMin + b.mesh->boundsMax) * 0.5f;
        const Vec3 half = (b.mesh->boundsMax - b.mesh->boundsMin) * 0.5f;
        // A mesh whose bounds were never worked out is never left out.
        const bool unbounded = half == Vec3(0) && b.mesh->positions.size() > 1;
        int visible = 0;
        float batchNearest = 1e30f;
        for (size_t k = 0; k + 20 <= b.instances.size(); k += 20) {
            const float* f = &b.instances[k];
            const Mat4 m = glm::make_mat4(f);
            // The world box around the mesh's box under this instance's matrix.
            const Vec3 c = Vec3(m * glm::vec4(centre, 1));
            // Each axis of the half size contributes the absolute value of its matrix column. A
            // unit cube turned 45 degrees about z reaches 0.5 * 0.707 + 0.5 * 0.707 = 0.707 along
            // x, so the box grows to hold the turned mesh.
            const Vec3 e = glm::abs(Vec3(m[0])) * half.x + glm::abs(Vec3(m[1])) * half.y +
                           glm::abs(Vec3(m[2])) * half.z;
            bool inside = true;
            // Adding the extent projected on the plane tests the box corner farthest inwards. A
            // box is dropped only when even that corner is outside one plane, so some boxes just
            // outside the volume may pass, but one that touches it is kept.
            for (size_t i = 0; i < 6 && !unbounded && inside; ++i)
                inside = glm::dot(Vec3(planes[i]), c) + glm::dot(glm::abs(Vec3(planes[i])), e) +
                             planes[i].w >=
                         0;
            if (!inside) continue;
            const float depth = glm::dot(view.forward, c - view.position);
            // An unbounded mesh spans about -1e30 to 1e30 in depth, which makes DrawScene fall
            // back to the camera's own clipping distances.
            const float reach = unbounded ? 1e30f : glm::dot(glm::abs(view.forward), e);
            nearest = std::min(nearest, depth - reach);
            batchNearest = std::min(batchNearest, depth - reach);
            farthest = std::max(farthest, depth + reach);
            _instanceData.insert(_instanceData.end(), f, f + 20);
            ++visible;
        }
        _visibleCounts.push_back(visible);
        _nearestDepths.push_back(batchNearest);
        _stats.instancesInView += visible;
    }
    // The full sets go behind the visible ones in the same buffer, so an instance in view can be
    // stored twice. Batches that are not copied still get an offset, because index i must mean the
    // same batch here as in the queue.
    for (const DrawBatch& b : _queue.batches()) {
        _offsets.push_back(_instanceData.size() * sizeof(float));
        if (forShadows && b.castShadows)
            _instanceData.insert(_instanceData.end(), b.instances.begin(), b.instances.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceData.size() * sizeof(float)),
                 _instanceData.data(), GL_STREAM_DRAW);
}

// Returns whether a shadow map was drawn; on false SetFrameUniforms binds none. It reads _offsets,
// so UploadInstances must have run with forShadows true, which DrawScene decides by the same light
// and distance tests as here.
bool Renderer::DrawShadows(const Scene& scene, const Light* light, const View& view) {
    const float distance = scene.renderSettings.shadowDistance;
    if (!light || !light->shadows || distance <= 0) return false;
    Vec3 lo, hi;
    _queue.CasterBounds(view.position, distance, lo, hi);
    if (lo.x > hi.x || !_shadowMap.Ensure(shadowMapSize)) return false;
    _shadowMap.Fit(light->transform()->forward(), lo, hi);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowMap.framebuffer());
    glViewport(0, 0, _shadowMap.size(), _shadowMap.size());
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more on steep slopes, so that
    // rounding does not make a surface shadow itself.
    glPolygonOffset(1.5f, 3.0f);
    _shadow.Use();
    glUniformMatrix4fv(_shadow.Uniform("uLightViewProj"), 1, GL_FALSE,
                       glm::value_ptr(_shadowMap.viewProj()));
    const auto& batches = _queue.batches();
    for (size_t i = 0; i < batches.size(); ++i) {
        const DrawBatch& b = batches[i];
        if (!b.castShadows || _queue.looks()[static_cast<size_t>(b.look)].transparent) continue;
        // The proxy is drawn with the real mesh's instance matrices, so it has to share that
        // mesh's origin and scale.
        const GpuMesh& g = _cache.Mesh(b.mesh->shadowProxy ? b.mesh->shadowProxy : b.mesh);
        _cache.BindInstanced(g, _instanceBuffer, _offsets[i]);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, b.count());
        ++_stats.drawCalls;
        _stats.shadowTriangles += static_cast<long long>(g.indexCount / 3) * b.count();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

void Renderer::DrawSky(const Scene& scene, const View& view) {
    const auto& sky = scene.renderSettings.skybox;
    const Rgba horizon = sky->GetColor("_Color2");
    Rgba top = horizon;
    // For example, a horizon of (0.5, 0.5, 1) without "_Color" gives a top of (0.31, 0.36, 0.95).
    if (sky->colors.count("_Color")) {
        top = sky->GetColor("_Color");
    } else {
        // A deeper shade of the horizon when the material gives only one colour.
        top = {horizon.r * 0.62f, horizon.g * 0.72f, std::min(1.0f, horizon.b * 0.95f), 1};
    }
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    _sky.Use();
    glUniformMatrix4fv(_sky.Uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(view.invViewProj));
    glUniform3fv(_sky.Uniform("uCamPos"), 1, glm::value_ptr(view.position));
    glUniform3fv(_sky.Uniform("uHorizon"), 1, glm::value_ptr(Linear(horizon)));
    glUniform3fv(_sky.Uniform("uTop"), 1, glm::value_ptr(Linear(top)));
    // This pass feeds no vertex buffers, but a core profile context still needs a vertex array
    // bound to draw. Three vertices make a single triangle.
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.drawCalls;
    glDepthMask(GL_TRUE);
}

void Renderer::SetFrameUniforms(const Scene& scene, const Light* light, const Light* second,
                                const View& view, bool shadows) {
    const RenderSettings& rs = scene.renderSettings;
    _mesh.Use();
    glUniformMatrix4fv(_mesh.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniform3fv(_mesh.Uniform("uCamPos"), 1, glm::value_ptr(view.position));
    const Vec3 toLight = ToLight(light), lightColor = LightColor(light);
    glUniform3fv(_mesh.Uniform("uLightDir"), 1, glm::value_ptr(toLight));
    glUniform3fv(_mesh.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
    const Vec3 toSecond = ToLight(second), secondColor = LightColor(second);
    glUniform3fv(_mesh.Uniform("uLight2Dir"), 1, glm::value_ptr(toSecond));
    glUniform3fv(_mesh.Uniform("uLight2Color"), 1, glm::value_ptr(secondColor));
    const Vec3 ambient = Linear(rs.ambientLight);
    glUniform3fv(_mesh.Uniform("uAmbientSky"), 1, glm::value_ptr(ambient * 1.15f));
    glUniform3fv(_mesh.Uniform("uAmbientGround"), 1, glm::value_ptr(ambient * 0.7f));
    glUniform1i(_mesh.Uniform("uFog"), rs.fog ? 1 : 0);
    glUniform3fv(_mesh.Uniform("uFogColor"), 1, glm::value_ptr(Linear(rs.fogColor)));
    glUniform2f(_mesh.Uniform("uFogRange"), rs.fogStartDistance, rs.fogEndDistance);
    glUniform1i(_mesh.Uniform("uMainTex"), 0);
    glUniform1i(_mesh.Uniform("uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? _shadowMap.texture() : 0);
    // Unit 0 is left active because DrawOne binds its texture without choosing a unit; otherwise
    // it would replace the shadow map on unit 1.
    glActiveTexture(GL_TEXTURE0);
    const Mat4 shadowMatrix = shadows ? _shadowMap.TextureMatrix() : Mat4(1);
    glUniformMatrix4fv(_mesh.Uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glUniform1f(_mesh.Uniform("uShadowStrength"), light ? light->shadowStrength : 0);
    glUniform1f(_mesh.Uniform("uShadowTexel"),
                1.0f / static_cast<float>(std::max(_shadowMap.size(), 1)));
    glUniform1f(_mesh.Uniform("uShadowDistance"), rs.shadowDistance);
    // The bias follows the world size of a shadow texel, so a map stretched over a larger area
    // gets a larger one: 0.02 units per texel gives 0.03.
    glUniform1f(_mesh.Uniform("uNormalBias"), shadows ? _shadowMap.texelWorldSize() * 1.5f : 0);
}

void Renderer::DrawOne(const DrawBatch& b, size_t offset, int count, bool shadows) {
    const MaterialLook& look = _queue.looks()[static_cast<size_t>(b.look)];
    glUniform1i(_mesh.Uniform("uLit"), look.shader == "unlit" ? 0 : 1);
    glUniform1i(_mesh.Uniform("uShadows"), shadows && b.receiveShadows ? 1 : 0);
    glUniform1f(_mesh.Uniform("uGloss"), look.gloss);
    glUniform1f(_mesh.Uniform("uSheen"), look.sheen);
    glUniform1i(_mesh.Uniform("uHasSColor"), look.hasSColor ? 1 : 0);
    const Vec3 sColor = Linear(look.sColor);
    glUniform3f(_mesh.Uniform("uSColor"), sColor.r, sColor.g, sColor.b);
    // Any material of the batch serves, because looks are matched by texture pointer. The colour
    // may differ between them and comes from the instance data instead.
    const auto tex = b.material->GetTexture("_MainTex");
    glUniform1i(_mesh.Uniform("uHasTex"), tex ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, tex ? _cache.Texture(tex) : 0);
    glUniform2f(_mesh.Uniform("uTexScale"), look.mainTexScale.x, look.mainTexScale.y);
    if (look.cullBack)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    const GpuMesh& g = _cache.Mesh(b.mesh);
    _cache.BindInstanced(g, _instanceBuffer, offset);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++_stats.drawCalls;
    _stats.triangles += static_cast<long long>(g.indexCount / 3) * count;
}

// Opaque batches go nearest first, so that what they hide (the backdrop
// above all, a whole screen of it) fails the depth test before it is
// shaded; transparent ones keep the queue's order.
void Renderer::DrawBatches(bool transparent, bool shadows) {
    const auto& batches = _queue.batches();
    if (transparent) {
        glEnable(GL_BLEND);
        // Colour blends by source alpha, but alpha itself uses a factor of 1 to keep an opaque
        // target opaque: 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where a source alpha factor would
        // leave 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still tested against the opaque depths but do not hide one
        // another.
        glDepthMask(GL_FALSE);
    }
    _order.clear();
    for (size_t i = 0; i < batches.size(); ++i)
        if (_queue.looks()[static_cast<size_t>(batches[i].look)].transparent == transparent &&
            _visibleCounts[i] > 0)
            _order.push_back(i);
    // Nearest depths of 12, 3 and 7 give the order 1, 2, 0; ties keep the queue's order.
    if (!transparent)
        std::stable_sort(_order.begin(), _order.end(), [this](size_t a, size_t b) {
            return _nearestDepths[a] < _nearestDepths[b];
        });
    for (const size_t i : _order)
        DrawOne(batches[i], _visibleOffsets[i], _visibleCounts[i], shadows);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::Render(const Scene& scene, int width, int height, GLuint framebuffer,
                      FrameTarget* sceneTarget) {
    const auto start = ClockType::now();
    _stats = {};
    const Camera* cam = Camera::Main(scene);
    const Light *light = nullptr, *second = nullptr;
    FindLights(scene, light, second);
    // A target at least as large as the frame in both directions is ignored, and the scene goes
    // straight into framebuffer.
    const bool scaled =
        sceneTarget && (sceneTarget->width() < width || sceneTarget->height() < height);
    const int sceneWidth = scaled ? sceneTarget->width() : width;
    const int sceneHeight = scaled ? sceneTarget->height() : height;
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const View view = MakeView(cam, aspect);
    _queue.Collect(scene, view.right, view.up);
    _stats.batches = static_cast<int>(_queue.batches().size());
    for (const DrawBatch& b : _queue.batches()) _stats.instances += b.count();
    _ui.Build(scene, Vec2(width, height), Font::Default());
    _stats.prepareMs = MsSince(start);

    const auto submit = ClockType::now();
    DrawScene(scene, cam, light, second, aspect, sceneWidth, sceneHeight,
              scaled ? sceneTarget->framebuffer() : framebuffer);
    if (scaled) sceneTarget->ScaleTo(framebuffer, width, height);
    // The scene may have been drawn into another framebuffer with a smaller viewport, while the
    // interface needs the frame's own. Depth testing goes off so that the interface covers the
    // scene.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    _stats.drawCalls += _ui.Draw(Vec2(width, height), _cache);
    DiscardAttachments(GL_FRAMEBUFFER, framebuffer == 0, false, true);
    _stats.submitMs = MsSince(submit);
    // Meshes and textures of destroyed objects leave the GPU now and then.
    if (++_frames % 600 == 0) _cache.Collect();
}

// The shadow map, then the sky and the scene's batches into framebuffer.
// The aspect is the whole frame's, so that a scaled scene lines up with it.
void Renderer::DrawScene(const Scene& scene, const Camera* cam, const Light* light,
                         const Light* second, float aspect, int width, int height,
                         GLuint framebuffer) {
    View view = MakeView(cam, aspect);
    float nearest = 1e30f, farthest = -1e30f;
    UploadInstances(view, light && light->shadows && scene.renderSettings.shadowDistance > 0,
                    nearest, farthest);
    if (nearest < farthest) {
        // A little room either side; never nearer or farther than the camera clips.
        const float n = std::max(view.nearClip, nearest * 0.9f);
        const float f = std::min(view.farClip, farthest * 1.1f + 1);
        // With visible depths from 10 to 20 and camera clips of 0.3 and 1000, n is 9 and f is 23.
        // A box reaching behind the camera makes nearest negative, and the camera's near clip
        // wins. If n is not below f, the first view stays.
        if (n < f) view = MakeView(cam, aspect, n, f);
    }
    const bool shadows = DrawShadows(scene, light, view);
    // DrawShadows may have left its own framebuffer and viewport set, so both are set again after
    // it.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    const Rgba bg = cam ? cam->backgroundColor : Rgba{0, 0, 0, 1};
    glClearColor(bg.r, bg.g, bg.b, 1);
    // glClear obeys the depth mask, so writes must be on for the depth buffer to be cleared.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The view is left-handed (z away from the camera), which mirrors the
    // meshes' counter-clockwise outside faces into clockwise ones.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    SetFrameUniforms(scene, light, second, view, shadows);
    DrawBatches(false, shadows);
    // The sky comes before the transparent batches, which have to blend over it.
    if (cam && cam->clearToSky && scene.renderSettings.skybox) DrawSky(scene, view);
    // DrawSky switches programs. Uniform values stay with their program, so those from
    // SetFrameUniforms still hold.
    _mesh.Use();
    DrawBatches(true, shadows);
}

}  // namespace engine

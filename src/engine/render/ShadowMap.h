#pragma once
// The directional light's depth map. Fit() frames the shadow casters near
// the camera in the light's view; the frame's size is rounded and its
// centre snapped to whole texels so shadows do not shimmer as balls move.
#include "engine/render/Gl.h"
#include "engine/scene/Math.h"

namespace engine {

class ShadowMap {
public:
    ShadowMap() = default;
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    ~ShadowMap();

    bool Ensure(int size);
    // Light's view-projection framing the box [lo, hi] for a light shining along dir.
    void Fit(Vec3 lightDir, Vec3 lo, Vec3 hi);
    const Mat4& viewProj() const { return _viewProj; }
    // viewProj then -1..1 to 0..1, for sampling.
    Mat4 TextureMatrix() const;
    float texelWorldSize() const { return _texelWorld; }
    int size() const { return _size; }
    GLuint framebuffer() const { return _fbo; }
    GLuint texture() const { return _depth; }

private:
    int _size = 0;
    GLuint _fbo = 0, _depth = 0;
    Mat4 _viewProj{1};
    float _texelWorld = 0.1f;
};

}  // namespace engine

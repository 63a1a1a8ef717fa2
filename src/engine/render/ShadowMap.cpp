/*
 * Keeps a depth texture with its framebuffer and works out the light's matrix for it. Ensure()
 * comes before Fit(), because the texel size that Fit() snaps to depends on the map's resolution.
 * TextureMatrix() then derives the sampling matrix from the last fit.
 */
#include "engine/render/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

ShadowMap::~ShadowMap() {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_depth) glDeleteTextures(1, &_depth);
}

// Creates the GL objects once and reallocates their storage only when the size changes. Leaves
// framebuffer 0 bound, so the caller must bind its own target again.
bool ShadowMap::Ensure(int size) {
    if (_size == size && _fbo) return true;
    if (!_depth) glGenTextures(1, &_depth);
    if (!_fbo) glGenFramebuffers(1, &_fbo);
    glBindTexture(GL_TEXTURE_2D, _depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes the texture return comparison results, as sampler2DShadow requires; with linear
    // filtering these are blended between neighbouring texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depth, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _size = size;
    return ok;
}

void ShadowMap::Fit(Vec3 dir, Vec3 lo, Vec3 hi) {
    dir = glm::normalize(dir);
    // A light within about 8 degrees of vertical would be nearly parallel to the y axis and leave
    // lookAt without a usable up vector.
    const Vec3 up = std::abs(dir.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    // The eye stays at the origin, so the texel grid below is fixed in the world while the box
    // moves.
    const Mat4 view = glm::lookAtLH(Vec3(0), dir, up);
    const Vec3 centre = (lo + hi) * 0.5f;
    // Rounded up to 2 units so the frame keeps its size while balls roll.
    const float radius = std::max(2.0f, std::ceil(glm::length(hi - lo) * 0.5f / 2.0f) * 2.0f);
    // With a radius of 8 and a 1024 map, a texel covers 16 / 1024 = 0.015625 units.
    _texelWorld = 2 * radius / static_cast<float>(std::max(_size, 1));
    Vec3 c = Vec3(view * glm::vec4(centre, 1));
    c.x = std::floor(c.x / _texelWorld) * _texelWorld;
    c.y = std::floor(c.y / _texelWorld) * _texelWorld;
    // Depth grows along the light, so the near side reaches one radius further to take in casters
    // between the light and the box.
    const Mat4 proj = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                      c.z - radius * 2, c.z + radius);
    _viewProj = proj * view;
}

Mat4 ShadowMap::TextureMatrix() const {
    const Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
    return bias * _viewProj;
}

}  // namespace engine

#pragma once
// GLSL sources of the renderer, without their #version line (ShaderProgram
// adds the one the context speaks). They stay within GLSL ES 3.00.
namespace engine::shaders {

// Instanced meshes, lit or unlit (uLit), with shadows and fog.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth only, for the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Full-screen sky gradient.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Interface quads: solid, sprite or text, rounded corners.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::shaders

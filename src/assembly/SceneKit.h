#pragma once
// Small helpers the scene builder is written in: materials, mesh objects,
// colliders, pools and interface elements.
#include <memory>
#include <string>

#include "common/Pool.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Material.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace kit {

using engine::Rgba;
using engine::SceneObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

std::shared_ptr<engine::Material> Lit(const std::string& name, Rgba color, float gloss = 0.3f);
std::shared_ptr<engine::Material> Unlit(const std::string& name, Rgba color);
Rgba Hex(unsigned rgb, float a = 1);

SceneObject* Object(engine::Scene& s, const std::string& name, Transform* parent = nullptr,
                    Vec3 position = Vec3(0));
engine::MeshRenderer* AddRenderer(SceneObject* o, std::shared_ptr<engine::Mesh> mesh,
                                  std::shared_ptr<engine::Material> material, bool shadows = true);
// A pool under parent, filled when the scene wakes.
Pool* MakePool(engine::Scene& s, const std::string& name, Transform* parent, engine::Template part,
               int size);

// Interface: an element with a rectangle, anchored at a point of its parent.
SceneObject* Ui(engine::Scene& s, const std::string& name, Transform* parent, Vec2 anchor,
                Vec2 position, Vec2 size);
// Stretched over the whole parent.
SceneObject* UiFill(engine::Scene& s, const std::string& name, Transform* parent);
engine::Text* Label(engine::Scene& s, const std::string& name, Transform* parent, Vec2 anchor,
                    Vec2 position, Vec2 size, float fontSize, Rgba color,
                    const std::string& text = "");
engine::Image* Panel(engine::Scene& s, const std::string& name, Transform* parent, Vec2 anchor,
                     Vec2 position, Vec2 size, Rgba color, float corner = 0);
// A rounded button with a caption; returns its object.
SceneObject* ButtonObject(engine::Scene& s, const std::string& name, Transform* parent, Vec2 anchor,
                          Vec2 position, Vec2 size, Rgba color, const std::string& caption,
                          float fontSize = 70);

// A tick mark drawn with two bars (the font has no tick glyph).
void Tick(engine::Scene& s, Transform* parent, float size, Rgba color);
// A cog wheel drawn with bars and discs (for the settings button).
void Gear(engine::Scene& s, Transform* parent, float size, Rgba color);

}  // namespace kit

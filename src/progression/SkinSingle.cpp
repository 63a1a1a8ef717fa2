/*
 * Wraps the given texture in a new sprite for the image, and dims by tinting the image, leaving
 * the pixels alone.
 */
#include "progression/SkinSingle.h"

void SkinSingle::Init(std::shared_ptr<engine::Texture> image) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = std::move(image);
    skin->sprite = std::move(sprite);
}

void SkinSingle::SetLight(bool isLight) {
    skin->color = isLight ? engine::Rgba{1, 1, 1, 1} : engine::Rgba{0.5f, 0.5f, 0.5f, 1};
}

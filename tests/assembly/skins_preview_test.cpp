// The skins menu of the real scene shows each picture in the colours the
// backdrop draws it with at this level (the picture times its colour).
#include <gtest/gtest.h>

#include "SceneRun.h"
#include "engine/scene/Material.h"
#include "progression/SkinSingle.h"
#include "progression/SkinsFeature.h"

namespace {

TEST(SkinsPreview, MatchesTheBackdropAsDrawnInEveryZone) {
    for (int level : {1, 11, 26}) {
        scene_test::SceneRun run(level, "BSkins");
        run.session.gameSystem()->StartLevel();
        run.Run(0.1f);
        auto* skins = run.session.scene().FindObjectOfType<SkinsFeature>();
        ASSERT_NE(skins, nullptr);
        skins->OpenMenu();
        const engine::Rgba tint = skins->backgroundMaterial->color();
        for (size_t j = 0; j < skins->skins.size(); ++j) {
            const engine::Texture& picture = *skins->skins[j];
            const engine::Texture& shown = *skins->renderedSkins[j]->skin->sprite->texture;
            ASSERT_EQ(shown.pixels.size(), picture.pixels.size());
            const size_t mid = (picture.pixels.size() / 8) * 4;
            const float k[3] = {tint.r, tint.g, tint.b};
            for (size_t c = 0; c < 3; ++c)
                EXPECT_NEAR(shown.pixels[mid + c], picture.pixels[mid + c] * k[c], 1.0f)
                    << "level " << level << ", skin " << j << ", channel " << c;
        }
    }
}

}  // namespace

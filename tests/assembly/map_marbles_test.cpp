// The level map's marbles, dropped onto the current node when the map opens,
// come to rest on that node, on plain and boss nodes alike.
#include <gtest/gtest.h>

#include "SceneRun.h"
#include "progression/MapComponent.h"
#include "progression/MapFeature.h"

namespace {

using scene_test::SceneRun;

TEST(MapMarbles, ComeToRestOnTheCurrentNode) {
    for (int level : {1, 10, 50, 101}) {
        SCOPED_TRACE(level);
        SceneRun run(level, "");
        engine::PublisherService::AnswerPrivacyBanner();  // the map waits for it
        run.Run(6.5f);  // the map rolls down (up to 3 s), drops the marbles and bursts
        auto* map = run.session.scene().FindObjectOfType<MapFeature>();
        ASSERT_TRUE(map);
        const MapComponent* node = map->parts.at(map->cur() - std::max(1, map->cur() - 37));
        const engine::Vec3 centre = node->transform()->position();
        const float radius = 0.66f * node->unlockedBackground->transform()->localScale().x;
        std::vector<engine::Vec3> before;
        engine::Transform* marbles = map->marbles->transform();
        for (engine::Transform* m : marbles->children()) before.push_back(m->position());
        run.Run(0.5f);
        int active = 0;
        for (int i = 0; i < marbles->childCount(); ++i) {
            engine::Transform* m = marbles->GetChild(i);
            if (!m->gameObject()->activeSelf()) continue;
            ++active;
            const engine::Vec3 p = m->position();
            EXPECT_LT(glm::length(engine::Vec2(p - centre)), radius)
                << m->gameObject()->name << " is off the node";
            EXPECT_LT(glm::length(p - before[static_cast<size_t>(i)]), 0.01f)
                << m->gameObject()->name << " still moves";
        }
        EXPECT_GT(active, 0);
    }
}

}  // namespace

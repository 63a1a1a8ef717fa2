// The idle-income upgrades as the scene builds them: a button the balance
// does not cover looks it, and a tap on it is answered, not swallowed.
#include <gtest/gtest.h>

#include "SceneRun.h"
#include "engine/ui/Button.h"
#include "progression/IncrementalAddBallsButton.h"
#include "progression/IncrementalAddOfflineButton.h"
#include "progression/IncrementalFeature.h"
#include "storage/LongValue.h"

namespace {

// Stores a balance that covers one income upgrade but not the other, compares the two buttons by
// the Image colour that Face reads, then taps the blocked one. The tap must mark the price for a
// limited time and leave the balance alone.
engine::Rgba Face(const engine::Button* b) {
    return b->gameObject()->GetComponent<engine::Image>()->color;
}

TEST(UpgradesInScene, TheUnaffordableOneIsGreyedAndATapOnItIsAnswered) {
    engine::Preferences::Open(":memory:");
    storage::WriteLong(IncrementalFeature::TotalMoney, 500);  // $400 covered, $600 not
    scene_test::SceneRun run(1, "Incremental");
    // Written again so that the level starts with 500 whatever start-up did to the balance.
    storage::WriteLong(IncrementalFeature::TotalMoney, 500);
    run.session.gameSystem()->StartLevel();
    run.Run(0.2f);
    auto* income = run.session.scene().FindObjectOfType<IncrementalFeature>();
    engine::Button* balls = income->addBallsButton;
    engine::Button* offline = income->addOfflineButton;
    ASSERT_FALSE(balls->interactable);
    ASSERT_TRUE(offline->interactable);
    const engine::Rgba a = Face(balls), b = Face(offline);
    // Differences are summed over the channels: 0.07 in each gives 0.21 and passes.
    EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 0.2f)
        << "both look the same";

    auto* upgrade = balls->gameObject()->GetComponent<IncrementalAddBallsButton>();
    const engine::Rgba price = upgrade->price->color;
    balls->PointerDown();
    balls->PointerUp();
    run.Run(0.1f);
    EXPECT_TRUE(upgrade->refusing());
    EXPECT_NE(upgrade->price->color.g, price.g) << "the price shows the refusal";
    EXPECT_EQ(storage::ReadLong(IncrementalFeature::TotalMoney, 0), 500) << "nothing is bought";
    // Together with the 0.1 s above, this runs past the refusal's end.
    run.Run(IncrementalUpgradeButton::kRefusalSeconds);
    EXPECT_FALSE(upgrade->refusing());
    EXPECT_EQ(upgrade->price->color.g, price.g);
}

}  // namespace

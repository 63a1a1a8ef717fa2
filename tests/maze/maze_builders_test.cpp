/*
 * Calls the maze's builders one at a time with small round numbers and compares the placed pieces
 * with positions, sizes and turns worked out by hand. Pieces are read from the pools' used lists
 * in the order of placing, so an index stands for a place along the arc. The cohort given to the
 * fixture decides which extras are built. Where a test makes two fixtures, the second replaces the
 * shared cohort, so all work on the first comes before it.
 */
#include <gtest/gtest.h>

#include "maze/MazeFixture.h"

using engine::Vec3;

TEST(MazeBuilders, ArcPiecesAreTangentAndEvenlySpread) {
    MazeFixture f;
    // The 320 degrees from 20 to 340 make 80 pieces of 4 degrees, each centred in its step: 22, 26
    // and so on up to 338.
    f.maze->GenerateLerp(11, 20, 340, 1);
    auto& used = f.maze->mazeParts->used;
    ASSERT_EQ(used.size(), 80u);
    for (size_t i = 0; i < used.size(); ++i) {
        const auto* t = used[i]->transform();
        // A piece spans its 4 degrees as a tangent to radius 11.5, half a unit outside the radius
        // it is placed at: 23 * tan(2 degrees) = 0.8032.
        EXPECT_NEAR(t->localScale().x, 11.5f * 2 * std::tan(glm::radians(2.0f)), 1e-4);
        EXPECT_NEAR(t->localScale().x, 0.8032f, 1e-4);
        EXPECT_FLOAT_EQ(t->localScale().z, 5);
        EXPECT_NEAR(MazeFixture::AngleOf(used[i]), 22 + 4 * i, 1e-3);
        EXPECT_NEAR(glm::length(t->localPosition()), 11, 1e-4);
        // The piece's x axis runs along the tangent, clockwise.
        const Vec3 x = t->localRotation() * Vec3(1, 0, 0);
        const float theta = glm::radians(22.0f + 4 * i);
        EXPECT_NEAR(x.x, std::cos(theta), 1e-4);
        EXPECT_NEAR(x.y, -std::sin(theta), 1e-4);
    }
}

TEST(MazeBuilders, ShortArcsGetFivePiecesAndArcsOverZeroSplitWithStepFour) {
    MazeFixture f;
    // Steps of 4 degrees would give fewer than three pieces here, so the minimum of five applies
    // and the step shrinks to 10 / 5 = 2 degrees.
    f.maze->GenerateLerp(9, 0, 10, 1);
    ASSERT_EQ(f.maze->mazeParts->used.size(), 5u);
    EXPECT_NEAR(MazeFixture::AngleOf(f.maze->mazeParts->used[1]) -
                    MazeFixture::AngleOf(f.maze->mazeParts->used[0]),
                2, 1e-3);

    MazeFixture corners("Corners");
    // The arc runs 120 degrees through zero and is built as 300 to 360 and 0 to 60, with 15 pieces
    // each. Both halves are capped at both ends, hence two caps at zero.
    corners.maze->GenerateLerp(9, 300, 60, 1, 12);
    EXPECT_EQ(corners.maze->mazeParts->used.size(), 30u);
    ASSERT_EQ(corners.maze->cylindersParts->used.size(), 4u);
    const float capAngles[] = {300, 0, 0, 60};
    // A cap at zero may read as 360, which fmod folds back to 0.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(std::fmod(MazeFixture::AngleOf(corners.maze->cylindersParts->used[i]), 360.0f),
                    capAngles[i], 1e-3);
}

TEST(MazeBuilders, BlocksRingsCornersAndSegments) {
    MazeFixture f("Corners");
    // From radius 5 to 13 the block is 8 long with its middle at 9, and each end gets a cap.
    f.maze->GenerateBlock(5, 13, 0, 1);
    ASSERT_EQ(f.maze->cylindersParts->used.size(), 2u);
    const auto* block = f.maze->mazeParts->used[0]->transform();
    EXPECT_NEAR(block->localScale().x, 8, 1e-5);
    EXPECT_NEAR(block->localPosition().y, 9, 1e-5);
    EXPECT_NEAR(std::abs((block->localRotation() * Vec3(1, 0, 0)).y), 1, 1e-5)
        << "laid along the radius";

    std::vector<int> even;
    for (int i = 0; i < 30; i += 2) even.push_back(i);
    // Empties the used list, as the block's piece would otherwise count towards the 15 and shift
    // the indexes.
    f.maze->mazeParts->Init();
    // Thirty slots lie 12 degrees apart. With the even indexes listed, the pieces stand at the odd
    // multiples of 12: 12, 36, 60 and on to 348.
    f.maze->GenerateCircle(8, 30, even, 1);
    ASSERT_EQ(f.maze->mazeParts->used.size(), 15u);
    for (size_t i = 0; i < 15; ++i)
        EXPECT_NEAR(MazeFixture::AngleOf(f.maze->mazeParts->used[i]), 12 + 24 * i, 1e-3);

    f.maze->GenerateCornerArc(30, 5, false, false, 1);
    const auto* corner = f.maze->cornersParts->used[0]->transform();
    EXPECT_NEAR(corner->GetChild(0)->localPosition().x, 0.9f * 0.9f * 1.1f * 1.1f, 1e-5);
    EXPECT_NEAR(corner->GetChild(0)->localScale().x, 1.7f, 1e-6);
    EXPECT_NEAR(corner->localEulerAngles().z, 60, 1e-3);

    f.maze->mazeParts->Init();
    // The points are 5 apart and the piece is 5.4 long, so it overlaps the ends by 0.4 in all,
    // centred on the midpoint.
    f.maze->GenerateSegment({0, 0}, {3, 4});
    const auto* seg = f.maze->mazeParts->used[0]->transform();
    EXPECT_NEAR(seg->localScale().x, 5.4f, 1e-5);
    EXPECT_NEAR(seg->localPosition().x, 1.5f, 1e-5);
    EXPECT_NEAR(seg->localEulerAngles().z, glm::degrees(std::atan2(4.0f, 3.0f)), 1e-3);
}

TEST(MazeBuilders, CohortSwitchesAndBacksides) {
    MazeFixture plain;
    plain.maze->GenerateCornerArc(30, 5, true, true, 1);
    plain.maze->GenerateBlock(5, 13, 0, 1);
    plain.maze->SetBackside(0, 17.5f);
    plain.maze->GenerateFillArc(5, 11, 0, 20);
    EXPECT_TRUE(plain.maze->cornersParts->used.empty());
    EXPECT_TRUE(plain.maze->cylindersParts->used.empty());
    EXPECT_EQ(plain.maze->backsides[0]->transform()->localScale(), Vec3(1)) << "no plate sizing";
    EXPECT_EQ(plain.maze->mazeParts->used.size(), 1u) << "only the block: no fill without Filled";

    MazeFixture b("Backsides");
    // The z of 7 is set beforehand to show that SetBackside moves the plate in y and leaves its
    // depth alone.
    b.maze->backsides[2]->transform()->SetLocalPosition({0, 0, 7});
    b.maze->SetBackside(2, 1);
    EXPECT_TRUE(b.maze->backsides[2]->activeSelf());
    EXPECT_NEAR(b.maze->backsides[2]->transform()->localPosition().y, -1, 1e-6);
    EXPECT_NEAR(b.maze->backsides[2]->transform()->localPosition().z, 7, 1e-6);
    EXPECT_NEAR(b.maze->backsides[2]->transform()->localScale().x, 23.5f, 1e-6);
    b.maze->SetBackside(1, 15.25f);
    EXPECT_NEAR(b.maze->backsides[1]->transform()->localScale().z, 30.5f, 1e-6);
}

TEST(MazeFill, GuideSectorsFormBlocksAndFilledSquaresFillTheirCell) {
    MazeFixture f("Follow Filled");
    f.maze->AllocateFollowStart(0, {10, 2.5f, 10});
    // This sector also passes through zero but stays one block of 24 pieces, where a wall arc
    // would be split in two.
    f.maze->GenerateFollowArc(5, 11, 300, 60);
    f.maze->GenerateFollowArc(5, 11, 0, 20);
    const auto& blocks = f.maze->followPartBlocks();
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].size(), 1u) << "the middle piece";
    EXPECT_EQ(blocks[1].size(), 24u);
    EXPECT_EQ(blocks[2].size(), 5u);

    // The two points are the middles of opposite edges. Their distance of 2 sets both sides of the
    // square, and its centre falls halfway between them.
    f.maze->GenerateFillRect({0, -1, 0}, {0, 1, 0});
    const auto* cell = f.maze->mazeParts->used.back()->transform();
    EXPECT_EQ(cell->localScale(), Vec3(2, 2, 5));
    EXPECT_EQ(cell->localPosition(), Vec3(0));

    MazeFixture none;
    none.maze->AllocateFollowStart(0, {10, 2.5f, 10});
    none.maze->GenerateFollowArc(5, 11, 0, 20);
    EXPECT_TRUE(none.maze->followPartBlocks().empty());
}

TEST(MazeFill, DownwardGuideTrianglesSlideFromTheOtherSide) {
    MazeFixture f("Follow");
    f.maze->AllocateFollowStart(2, Vec3(0));
    f.maze->GenerateFollowTriangle({1, 1, 0}, 2, true, true);
    f.maze->GenerateFollowTriangle({2, 1, 0}, 2, false, false);
    const auto& blocks = f.maze->followPartBlocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].size(), 1u);
    FollowPart* down = blocks[1][0];
    EXPECT_TRUE(down->isRotated());
    // Turns the piece's own +y into the maze's frame. A y of -0.866 means that it points down, 30
    // degrees off the vertical.
    const Vec3 apex = down->transform()->localRotation() * Vec3(0, 1, 0);
    EXPECT_NEAR(apex.y, -std::cos(glm::radians(30.0f)), 1e-4) << "flipped about x";
}

// Text sits where its alignment puts it, wraps at words, and scales with
// the font size (DejaVu Sans Bold, the game's font).
#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

using namespace engine;

namespace {

// The font is loaded once for the whole suite and shared through a static pointer. When it is
// missing, each test is skipped rather than failed.
class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        font = Font::LoadDefault(error);
    }
    void SetUp() override {
        if (!font) GTEST_SKIP() << "no font";
    }
    // Smallest rectangle round all glyph boxes. It starts inside out, so the first quad sets both
    // corners; a result without quads would come back as that inverted rectangle.
    static Rect Bounds(const TextLayoutResult& r) {
        Rect b{Vec2(1e9f), Vec2(-1e9f)};
        for (const GlyphQuad& q : r.quads) {
            b.min = glm::min(b.min, q.box.min);
            b.max = glm::max(b.max, q.box.max);
        }
        return b;
    }
    static inline std::unique_ptr<Font> font;
};

// Centred on the origin, 600 by 200, so centred text can be compared with 0 directly.
const Rect kBox{{-300, -100}, {300, 100}};

TEST_F(TextLayoutTest, AlignmentsPlaceTheTextAgainstTheRightEdges) {
    struct Case {
        TextAlign align;
        // Column runs from left to right and row from bottom to top, since y grows upwards.
        int column, row;  // -1 low, 0 centre, 1 high
    } cases[] = {{TextAlign::UpperLeft, -1, 1},  {TextAlign::MiddleCenter, 0, 0},
                 {TextAlign::LowerRight, 1, -1}, {TextAlign::MiddleLeft, -1, 0},
                 {TextAlign::UpperRight, 1, 1},  {TextAlign::LowerCenter, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        const Rect b = Bounds(LayoutText(*font, "Level 7", 60, kBox, c.align));
        const float slack = 12;  // glyph side bearings and the line's descent
        // Distance from the edge the alignment names. For LowerRight this is the text's right end
        // minus 300, and below it the text's lower end minus -100.
        const float x = c.column < 0   ? b.min.x - kBox.min.x
                        : c.column > 0 ? b.max.x - kBox.max.x
                                       : b.center().x;
        const float y = c.row < 0   ? b.min.y - kBox.min.y
                        : c.row > 0 ? b.max.y - kBox.max.y
                                    : b.center().y;
        EXPECT_NEAR(x, 0, slack);
        // The vertical tolerance is wider, 18 against 12.
        EXPECT_NEAR(y, 0, slack * 1.5f);
    }
}

TEST_F(TextLayoutTest, LongTextWrapsAtSpacesAndNewlinesBreakLines) {
    const auto one = LayoutText(*font, "Best 1234", 60, kBox, TextAlign::UpperLeft);
    EXPECT_EQ(one.lines, 1);
    const auto wrapped =
        LayoutText(*font, "one two three four five six seven", 60, kBox, TextAlign::UpperLeft);
    EXPECT_GT(wrapped.lines, 1);
    // Wrapping must also keep the lines inside the box, give or take one unit.
    EXPECT_LE(Bounds(wrapped).max.x, kBox.max.x + 1);
    EXPECT_EQ(LayoutText(*font, "a\nb\nc", 60, kBox, TextAlign::UpperLeft).lines, 3);
    // The last argument turns wrapping off: the text that needed several lines above now stays on
    // one.
    EXPECT_EQ(LayoutText(*font, "one two three four five six seven", 60, kBox, TextAlign::UpperLeft,
                         false)
                  .lines,
              1);
}

TEST_F(TextLayoutTest, SizeScalesTheGlyphsAndCaretsMarchAlongTheLine) {
    const auto small = LayoutText(*font, "88", 50, kBox, TextAlign::MiddleCenter);
    const auto big = LayoutText(*font, "88", 100, kBox, TextAlign::MiddleCenter);
    EXPECT_NEAR(Bounds(big).size().x, 2 * Bounds(small).size().x, 2);
    EXPECT_NEAR(Bounds(big).size().y, 2 * Bounds(small).size().y, 2);
    // Two characters have three caret positions: before, between and after them.
    ASSERT_EQ(big.caret.size(), 3u);
    EXPECT_LT(big.caret[0].x, big.caret[1].x);
    EXPECT_LT(big.caret[1].x, big.caret[2].x);
    // Only é and ß yield quads. The two spaces draw nothing, and neither does the euro sign.
    EXPECT_EQ(LayoutText(*font, "é ß €", 60, kBox, TextAlign::MiddleCenter).quads.size(), 2u)
        << "Latin-1 letters draw; the euro sign lies outside the baked ranges";
}

}  // namespace

// Maze pictures: every text that goes into the SVG is escaped, so a cohort
// text with markup in it neither breaks the file nor adds to the picture.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/TempFile.h"
#include "tools/MazeSvg.h"

TEST(DrawMaze, TextGoesIntoThePictureEscaped) {
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"A & B", "A &amp; B"},
        {"</text><script>alert(1)</script>", "&lt;/text&gt;&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"\"quoted\" 'single'", "&quot;quoted&quot; &apos;single&apos;"},
        {"bell\a here", "bell here"},
        {"Follow Filled", "Follow Filled"},
    };
    for (const Case& c : cases) EXPECT_EQ(MazeSvg::Escaped(c.text), c.written) << c.text;

    const std::string svg = testing_support::FreshPath("maze.svg");
    const std::string cmd = std::string(MAZEGAME_BIN) +
                            " --draw-maze 3:0 --cohort 'A & B </text><script>x</script>' --svg " +
                            svg + " >/dev/null 2>&1";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
    std::ifstream in(svg);
    const std::string picture((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(picture.find("<script"), std::string::npos);
    EXPECT_EQ(picture.find(" & "), std::string::npos);
    EXPECT_NE(picture.find("cohort &apos;A &amp; B &lt;/text&gt;"), std::string::npos) << picture;
}

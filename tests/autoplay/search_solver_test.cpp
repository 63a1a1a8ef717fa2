// The search solver in the real game: it plays ahead in copies of the
// process, so a maze searched twice must drain at the same time, and a run
// stopped mid-search must leave no copy behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

// The result line of one maze played by the search solver.
std::string SearchedMaze(int level, int sublevel) {
    const std::string cmd = std::string(MAZEGAME_BIN) + " --headless --level " +
                            std::to_string(level) + " --sublevel " + std::to_string(sublevel) +
                            " --frames 3600 --solver search --jobs 4 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "";
    std::string out;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p)) out += buf.data();
    pclose(p);
    const auto at = out.find("maze level=");
    return at == std::string::npos ? out : out.substr(at);
}

bool GroupGone(pid_t group) { return kill(-group, 0) != 0 && errno == ESRCH; }

}  // namespace

TEST(SearchSolver, TheSameMazeSearchedTwiceDrainsAtTheSameTime) {
    const std::string first = SearchedMaze(1, 0);
    ASSERT_NE(first.find("balls=100 out=100"), std::string::npos) << first;
    EXPECT_EQ(SearchedMaze(1, 0), first);
}

TEST(SearchSolver, AStoppedSearchEndsWithItsCopies) {
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);  // the game and its copies in a group of their own
        freopen("/dev/null", "w", stdout);
        execl(MAZEGAME_BIN, MAZEGAME_BIN, "--headless", "--level", "10", "--frames", "18000",
              "--solver", "search", "--jobs", "4", static_cast<char*>(nullptr));
        _exit(127);
    }
    setpgid(child, child);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_TRUE(GroupGone(child)) << "a copy outlived the game";
}

// A damaged store moved aside takes its side files with it, and the names it
// picks must be free for the side files as much as for the store: a file
// already holding one of those names is never overwritten, and the damaged
// store never loses its side files to the new one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Preferences.h"

using engine::Preferences;
namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

TEST(StoreSideFiles, ASquatterOnEitherSideFileNameKeepsItsBytesAndTheStoreStaysWhole) {
    for (const std::string side : {"-wal", "-shm"}) {
        SCOPED_TRACE(side);
        const fs::path dir =
            fs::temp_directory_path() / ("store-side-" + std::to_string(getpid()) + side);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string path = (dir / "prefs.db").string();
        std::ofstream(path) << "damaged store";
        std::ofstream(path + side) << "damaged side file";
        // The names the damaged store would take over the next seconds, taken
        // on the side file's name only.
        const long now = static_cast<long>(std::time(nullptr));
        std::vector<std::string> squatters;
        for (long t = now; t <= now + 2; ++t)
            for (int n = 1; n <= 3; ++n) {
                squatters.push_back(path + ".bad-" + std::to_string(t) + "-" + std::to_string(n) +
                                    side);
                std::ofstream(squatters.back()) << "squatter";
            }

        testing::internal::CaptureStderr();
        Preferences::Open(path);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("moved the unreadable store aside"), std::string::npos) << said;
        Preferences::WriteInt("Level", 7);
        Preferences::Close();

        for (const std::string& squat : squatters)
            EXPECT_EQ(Bytes(squat), "squatter") << squat << " was overwritten";
        fs::path aside;
        for (const auto& e : fs::directory_iterator(dir))
            if (Bytes(e.path()) == "damaged store") aside = e.path();
        ASSERT_FALSE(aside.empty()) << "the damaged store is kept";
        EXPECT_NE(Bytes(aside.string() + side), "squatter")
            << "the moved store took a name whose side file is somebody else's";
        EXPECT_NE(Bytes(path + side), "damaged side file")
            << "nothing of it is left beside the new store";
        Preferences::Open(path);
        EXPECT_EQ(Preferences::ReadInt("Level", 0), 7) << "the new store is a file, not memory";
        Preferences::Close();
        fs::remove_all(dir);
    }
}

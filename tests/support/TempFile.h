#pragma once
// A fresh path in the test's temporary folder, and reading a text file back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// One folder per build, so that two checkouts tested at once on one machine
// never share a test's files.
inline std::string BuildFolderName() {
    return "mazegame_tests_" + std::to_string(std::hash<std::string>{}(MAZEGAME_BIN) % 1000000007);
}

inline std::string FreshPath(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                      BuildFolderName() / info->test_suite_name() / info->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// A file that cannot be opened gives an empty list, the same as an empty file.
inline std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace testing_support

#pragma once
// A replay file: a versioned header (the build, what was played, the cohort,
// the stored values and settings the run started from, the step) and a body
// of records (ReplayRecord), closed by a checksum. docs/replay.md has the
// layout.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct ReplayHeader {
    std::string build;
    bool oneMaze = false;  // one maze of a level (--level), else a whole session
    int level = 0, sublevel = 0;
    std::optional<std::string> cohort;
    float step = 0;
    int width = 0, height = 0;
    bool device = false;  // the touch path (else the desktop mouse)
    bool adsReady = true;
    std::optional<bool> unattendedWatch;
    bool privacyApplies = true;
    double localMillis = 0;  // the local clock at the start
    std::map<std::string, int> ints;
    std::map<std::string, std::string> texts;
    bool operator==(const ReplayHeader&) const = default;
};

class ReplayFile {
public:
    // 2: the checksums became the published FNV-1a 64 (format 1 used another
    // offset basis; its files are refused).
    static constexpr std::uint32_t kVersion = 2;

    ReplayHeader header;
    std::vector<std::uint8_t> body;

    std::vector<std::uint8_t> Encode() const;
    // The file back from its bytes; nullopt with a one-line reason when they
    // are not a replay, are damaged or of another version.
    static std::optional<ReplayFile> Decode(const std::vector<std::uint8_t>& bytes,
                                            std::string& why);
    // Only a regular file is written (a link, folder, device or FIFO at path
    // is refused, never waited on); false with a one-line reason.
    bool Save(const std::string& path, std::string& why) const;
    // Why path cannot take a replay (something other than a regular file is
    // there), or "" when it can: asked before a run that records.
    static std::string Unwritable(const std::string& path);
    // Only a regular file, not bigger than any run makes, is read.
    static std::optional<ReplayFile> Load(const std::string& path, std::string& why);
};

/*
 * Packs a recorded run into one block of bytes, unpacks it again and moves that block to and from
 * disk. The block holds the magic, a version, the header's length and text, the body's length and
 * bytes, and last a checksum over all that precedes it. The header is text with one key=value pair
 * a line, while the body is carried as plain bytes without being looked into. Save writes what
 * Encode builds and Load hands what it read to Decode; on failure they give a reason in why.
 */
#include "session/ReplayFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>

#include "common/Fnv1a64.h"
#include "game/LevelMgr.h"
#include "storage/StoredValues.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr char kMagic[8] = {'M', 'A', 'Z', 'E', 'R', 'P', 'L', 'Y'};

// Lowest byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
void PutU32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The caller makes sure that four bytes exist from at onwards; there is no check here.
std::uint32_t GetU32(const Bytes& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
    return v;
}

// Texts in the header stay on one line and keep their '=' out of the way.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '=')
            out += "\\e";
        else
            out += c;
    }
    return out;
}

// Undoes Escape: "a\eb" becomes "a=b". A character after a backslash that is neither n nor e
// stands for itself, which also turns a doubled backslash into one. A lone backslash at the very
// end is kept.
std::string Unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        out += c == 'n' ? '\n' : c == 'e' ? '=' : c;
    }
    return out;
}

// A hex float holds the exact bits, so the step read back equals the one recorded. A rounded
// decimal could differ slightly and let a replay drift from its run.
std::string HexFloat(float f) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", static_cast<double>(f));
    return buf;
}

std::string HeaderText(const ReplayHeader& h) {
    std::ostringstream out;
    out << "build=" << Escape(h.build) << "\n";
    out << "play=" << (h.oneMaze ? "maze" : "session") << "\n";
    out << "level=" << h.level << "\nsublevel=" << h.sublevel << "\n";
    // The line is left out when no cohort is set, so a reader can tell none from an empty one.
    if (h.cohort) out << "cohort=" << Escape(*h.cohort) << "\n";
    out << "step=" << HexFloat(h.step) << "\n";
    out << "screen=" << h.width << "x" << h.height << "\n";
    out << "device=" << (h.device ? 1 : 0) << "\n";
    out << "ads=" << (h.adsReady ? "ready" : "none") << "\n";
    // Three states of an optional bool: unset is "viewer", true is "watched" and false is
    // "closed".
    out << "unattended="
        << (!h.unattendedWatch   ? "viewer"
            : *h.unattendedWatch ? "watched"
                                 : "closed")
        << "\n";
    out << "privacy=" << (h.privacyApplies ? 1 : 0) << "\n";
    char local[64];
    std::snprintf(local, sizeof local, "%.0f", h.localMillis);
    out << "local=" << local << "\n";
    for (const auto& [k, v] : h.ints) out << "int." << Escape(k) << "=" << v << "\n";
    for (const auto& [k, v] : h.texts) out << "text." << Escape(k) << "=" << Escape(v) << "\n";
    return out.str();
}

// True only if the whole text is one number: "12x" stops before the end and fails, as do an empty
// text and one with a leading space or plus sign.
bool ParseInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// The whole text as a number (strtod: not every library parses floats with
// from_chars).
bool ParseDouble(const std::string& s, double& out) {
    // strtod would skip leading space, so that is refused first. It also accepts "inf" and "nan",
    // which is why callers test for a finite value.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

bool IntIn(const std::string& s, int& out, int min, int max) {
    return ParseInt(s, out) && out >= min && out <= max;
}

// One of two spellings, nothing else.
bool Choice(const std::string& s, bool& out, const char* yes, const char* no) {
    // With neither spelling, out becomes false and so does the result; the caller has to go by the
    // result.
    out = s == yes;
    return s == yes || s == no;
}

// The ranges of the command line that made the run: a header is as
// untrusted as the rest of the file.
constexpr int kMaxSublevel = 2, kMinSize = 16, kMaxSize = 8192;
// Steps a tick could have; the player checks it is this build's own.
constexpr float kMinStep = 1e-4f, kMaxStep = 0.1f;
// A clock reading: well inside the years a double counts in whole ms.
constexpr double kMaxLocalMillis = 1e15;

// Reads one header line into h and returns false if its value is malformed or out of range. Where
// the assignment itself can't fail, the comma operator stores the value and then yields true.
bool ApplyLine(ReplayHeader& h, const std::string& key, const std::string& value) {
    if (key == "build") return h.build = Unescape(value), true;
    if (key == "play") return Choice(value, h.oneMaze, "maze", "session");
    if (key == "level") return IntIn(value, h.level, 0, storage::kMaxLevel);
    if (key == "sublevel") return IntIn(value, h.sublevel, 0, kMaxSublevel);
    if (key == "cohort") return h.cohort = Unescape(value), true;
    if (key == "step") {
        // Written as a C hex float: "0x1.47ae14p-7".
        double step = 0;
        // The prefix test turns away decimals and negative numbers, which HexFloat doesn't write
        // for a valid step.
        if (value.rfind("0x", 0) != 0 || !ParseDouble(value, step)) return false;
        h.step = static_cast<float>(step);
        // The range is tested on the narrowed float, since that is the value kept in the header.
        return std::isfinite(h.step) && h.step >= kMinStep && h.step <= kMaxStep;
    }
    if (key == "screen") {
        // "540x960" splits at the first x into 540 and 960. A second x would stay in the height
        // and make it fail as a number.
        const auto x = value.find('x');
        return x != std::string::npos && IntIn(value.substr(0, x), h.width, kMinSize, kMaxSize) &&
               IntIn(value.substr(x + 1), h.height, kMinSize, kMaxSize);
    }
    if (key == "device") return Choice(value, h.device, "1", "0");
    if (key == "ads") return Choice(value, h.adsReady, "ready", "none");
    if (key == "unattended") {
        if (value == "viewer") return h.unattendedWatch.reset(), true;
        bool watched = false;
        if (!Choice(value, watched, "watched", "closed")) return false;
        h.unattendedWatch = watched;
        return true;
    }
    if (key == "privacy") return Choice(value, h.privacyApplies, "1", "0");
    if (key == "local")
        return ParseDouble(value, h.localMillis) && std::isfinite(h.localMillis) &&
               std::fabs(h.localMillis) <= kMaxLocalMillis;
    // The key is unescaped after its four-character prefix is cut off. A repeated key overwrites
    // the earlier value.
    if (key.rfind("int.", 0) == 0) return ParseInt(value, h.ints[Unescape(key.substr(4))]);
    if (key.rfind("text.", 0) == 0) return h.texts[Unescape(key.substr(5))] = Unescape(value), true;
    return true;  // a key of a later version of the same format is passed over
}

// The maze of a one-maze replay as --level and --sublevel take it; a session
// names none.
bool MazeInRange(const ReplayHeader& h) {
    if (!h.oneMaze) return h.level == 0;
    // A boss level takes sublevels 0 and 1, other levels 0 to 2. ApplyLine lets level 0 pass
    // because a session has it, so a lone maze needs the lower bound of 1 here.
    return h.level >= 1 && h.sublevel <= (LevelMgr::IsBoss(h.level) ? 1 : kMaxSublevel);
}

bool ParseHeader(const std::string& text, ReplayHeader& h, std::string& bad) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The first '=' ends the key. Escape writes an '=' inside a name as "\e", so it can't
        // split a line in the wrong place.
        const auto eq = line.find('=');
        if (eq == std::string::npos || !ApplyLine(h, line.substr(0, eq), line.substr(eq + 1))) {
            // Without an '=' eq is npos, and the minimum then takes the first 40 characters. That
            // keeps a garbled line from flooding the message.
            bad = line.substr(0, std::min<std::size_t>(eq, 40));
            return false;
        }
    }
    // Lines were checked one by one, so these tests catch the ones that never came: a step that
    // was read is at least 1e-4 and a width at least 16. The maze is tested last because play,
    // level and sublevel may come in any order.
    if (h.build.empty()) return bad = "build", false;
    if (h.step <= 0) return bad = "step", false;
    if (h.width == 0) return bad = "screen", false;
    if (!MazeInRange(h)) return bad = "level", false;
    return true;
}

// Bigger than any run: an hour of play is about 600 kB.
constexpr off_t kMaxReplayBytes = 16 << 20;

// Why path is no file a replay may be written to or read from, or "".
std::string NotARegularFile(const std::string& path, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return path + " is a folder, not a file";
    // This case shows up only for a stat taken with lstat; fstat on an open file doesn't report a
    // link.
    if (S_ISLNK(st.st_mode)) return path + " is a link, not a regular file";
    if (!S_ISREG(st.st_mode)) return path + " is a device or special file, not a regular file";
    return "";
}

}  // namespace

Bytes ReplayFile::Encode() const {
    Bytes out(std::begin(kMagic), std::end(kMagic));
    PutU32(out, kVersion);
    const std::string text = HeaderText(header);
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    PutU32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    // The sum is taken before its own eight bytes are added, so it covers the magic, both lengths,
    // the header and the body.
    const std::uint64_t sum = Fnv1a64::Of(out.data(), out.size());
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
    return out;
}

std::optional<ReplayFile> ReplayFile::Decode(const Bytes& in, std::string& why) {
    // 24 bytes are the magic (8), version (4), header length (4) and checksum (8). With that many
    // present, the fixed reads below stay inside the data.
    if (in.size() < 24 || std::memcmp(in.data(), kMagic, sizeof kMagic) != 0)
        return why = "not a replay file", std::nullopt;
    const std::uint32_t version = GetU32(in, 8);
    if (version == 1)
        return why = "replay format 1 (an older checksum), this build reads " +
                     std::to_string(kVersion),
               std::nullopt;
    // The version is tested before the checksum, so a file of another format is reported as such
    // and not as damaged.
    if (version != kVersion)
        return why = "replay format " + std::to_string(version) + ", this build reads " +
                     std::to_string(kVersion),
               std::nullopt;
    std::uint64_t sum = 0;
    for (int i = 0; i < 8; ++i) sum |= static_cast<std::uint64_t>(in[in.size() - 8 + i]) << (8 * i);
    if (sum != Fnv1a64::Of(in.data(), in.size() - 8))
        return why = "damaged replay file", std::nullopt;
    const std::size_t headerSize = GetU32(in, 12);
    // A header of 100 bytes puts the body's length at 116 and the body at 120.
    const std::size_t bodyAt = 16 + headerSize + 4;
    // The first test must come first: it keeps the read of the body's length in bounds and the
    // subtraction from wrapping below zero. The second wants an exact fit, so neither missing nor
    // extra bytes pass. With a 100-byte header and an empty body the file has exactly 128 bytes.
    if (bodyAt + 8 > in.size() || GetU32(in, 16 + headerSize) != in.size() - 8 - bodyAt)
        return why = "damaged replay file", std::nullopt;
    ReplayFile f;
    std::string bad;
    if (!ParseHeader(std::string(in.begin() + 16, in.begin() + static_cast<long>(16 + headerSize)),
                     f.header, bad))
        return why = "damaged replay file (header: " + bad + " out of range)", std::nullopt;
    f.body.assign(in.begin() + static_cast<long>(bodyAt), in.end() - 8);
    return f;
}

// An early check by path alone. An empty result means no objection yet, not that writing will
// work; Save makes its own checks on the opened file.
std::string ReplayFile::Unwritable(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return "";  // a new file, or opening it says why
    return NotARegularFile(path, st);
}

// Opened without following a link or waiting for a FIFO's reader, and
// checked to be a regular file before a byte goes to it.
bool ReplayFile::Save(const std::string& path, std::string& why) const {
    const Bytes bytes = Encode();
    const int fd =
        open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        struct stat st;
        const std::string what = lstat(path.c_str(), &st) == 0 ? NotARegularFile(path, st) : "";
        return why = what.empty() ? "cannot write " + path + ": " + std::strerror(errno) : what,
               false;
    }
    struct stat st;
    // Asks the open descriptor, not the path, so the file checked is the very one written to even
    // if the path has changed since.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = NotARegularFile(path, st);
        close(fd);
        return false;
    }
    // Old contents are cut here and not by a flag of open, so nothing is emptied before the check
    // above. Without the cut, a shorter replay would keep the tail of a longer one.
    bool written = ftruncate(fd, 0) == 0;
    // write may take fewer bytes than offered, so the loop goes on from done. An interrupted call
    // is tried again; zero or another error ends the loop as a failure.
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    // close can report a write error that was held back until then, so its result counts too.
    const bool closed = close(fd) == 0;
    if (!written || !closed) why = "cannot write " + path;
    return written && closed;
}

std::optional<ReplayFile> ReplayFile::Load(const std::string& path, std::string& why) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd < 0) {
        const std::string what = lstat(path.c_str(), &st) == 0 ? NotARegularFile(path, st) : "";
        return why = what.empty() ? "cannot read " + path + ": " + std::strerror(errno) : what,
               std::nullopt;
    }
    std::optional<ReplayFile> file;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = NotARegularFile(path, st);
    } else if (st.st_size > kMaxReplayBytes) {
        // The size is refused before a buffer is made for it. The limit prints as 16777216 bytes.
        why = "too big for a replay (" + std::to_string(st.st_size) + " bytes, at most " +
              std::to_string(kMaxReplayBytes) + ")";
    } else {
        // One byte more than it should hold: a file that grows meanwhile is no replay.
        Bytes bytes(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t got = 0;
        for (;;) {
            const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            // Ends at the end of the file, on an error or when the buffer is full. For a file of
            // 1000 bytes the buffer holds 1001, so filling it means the file has grown.
            if (n <= 0 || (got += static_cast<std::size_t>(n)) == bytes.size()) break;
        }
        if (got > static_cast<std::size_t>(st.st_size))
            why = path + " changed while it was read";
        else {
            // Drops the spare byte, since Decode looks for the checksum in the last eight. If
            // reading stopped short, the lengths and checksum there no longer fit and the file is
            // refused.
            bytes.resize(got);
            file = Decode(bytes, why);
        }
    }
    close(fd);
    return file;
}

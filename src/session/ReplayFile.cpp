#include "session/ReplayFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "common/Fnv1a64.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr char kMagic[8] = {'M', 'A', 'Z', 'E', 'R', 'P', 'L', 'Y'};

void PutU32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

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
    if (h.cohort) out << "cohort=" << Escape(*h.cohort) << "\n";
    out << "step=" << HexFloat(h.step) << "\n";
    out << "screen=" << h.width << "x" << h.height << "\n";
    out << "device=" << (h.device ? 1 : 0) << "\n";
    out << "ads=" << (h.adsReady ? "ready" : "none") << "\n";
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

bool ParseInt(const std::string& s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool ApplyLine(ReplayHeader& h, const std::string& key, const std::string& value) {
    if (key == "build") return h.build = Unescape(value), true;
    if (key == "play") return h.oneMaze = value == "maze", value == "maze" || value == "session";
    if (key == "level") return ParseInt(value, h.level);
    if (key == "sublevel") return ParseInt(value, h.sublevel);
    if (key == "cohort") return h.cohort = Unescape(value), true;
    if (key == "step") return h.step = std::strtof(value.c_str(), nullptr), h.step > 0;
    if (key == "screen")
        return std::sscanf(value.c_str(), "%dx%d", &h.width, &h.height) == 2 && h.width > 0 &&
               h.height > 0;
    if (key == "device") return h.device = value == "1", true;
    if (key == "ads") return h.adsReady = value == "ready", true;
    if (key == "unattended") {
        if (value != "viewer") h.unattendedWatch = value == "watched";
        return true;
    }
    if (key == "privacy") return h.privacyApplies = value == "1", true;
    if (key == "local") return h.localMillis = std::strtod(value.c_str(), nullptr), true;
    if (key.rfind("int.", 0) == 0) return ParseInt(value, h.ints[Unescape(key.substr(4))]);
    if (key.rfind("text.", 0) == 0) return h.texts[Unescape(key.substr(5))] = Unescape(value), true;
    return true;  // a key of a later version of the same format is passed over
}

bool ParseHeader(const std::string& text, ReplayHeader& h) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos || !ApplyLine(h, line.substr(0, eq), line.substr(eq + 1)))
            return false;
    }
    return !h.build.empty() && h.step > 0;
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
    const std::uint64_t sum = Fnv1a64::Of(out.data(), out.size());
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
    return out;
}

std::optional<ReplayFile> ReplayFile::Decode(const Bytes& in, std::string& why) {
    if (in.size() < 24 || std::memcmp(in.data(), kMagic, sizeof kMagic) != 0)
        return why = "not a replay file", std::nullopt;
    const std::uint32_t version = GetU32(in, 8);
    if (version == 1)
        return why = "replay format 1 (an older checksum), this build reads " +
                     std::to_string(kVersion),
               std::nullopt;
    if (version != kVersion)
        return why = "replay format " + std::to_string(version) + ", this build reads " +
                     std::to_string(kVersion),
               std::nullopt;
    std::uint64_t sum = 0;
    for (int i = 0; i < 8; ++i) sum |= static_cast<std::uint64_t>(in[in.size() - 8 + i]) << (8 * i);
    if (sum != Fnv1a64::Of(in.data(), in.size() - 8))
        return why = "damaged replay file", std::nullopt;
    const std::size_t headerSize = GetU32(in, 12);
    const std::size_t bodyAt = 16 + headerSize + 4;
    if (bodyAt + 8 > in.size() || GetU32(in, 16 + headerSize) != in.size() - 8 - bodyAt)
        return why = "damaged replay file", std::nullopt;
    ReplayFile f;
    if (!ParseHeader(std::string(in.begin() + 16, in.begin() + static_cast<long>(16 + headerSize)),
                     f.header))
        return why = "damaged replay file (header)", std::nullopt;
    f.body.assign(in.begin() + static_cast<long>(bodyAt), in.end() - 8);
    return f;
}

bool ReplayFile::Save(const std::string& path, std::string& why) const {
    const Bytes bytes = Encode();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return why = "cannot write " + path, false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) why = "cannot write " + path;
    return written && closed;
}

std::optional<ReplayFile> ReplayFile::Load(const std::string& path, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return why = "cannot read " + path, std::nullopt;
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes, why);
}

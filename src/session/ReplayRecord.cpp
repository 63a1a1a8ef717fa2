/*
 * Turns replay records into bytes and back. AppendRecord writes a type byte and then just the
 * fields that type uses, through the Put helpers; ReadRecord mirrors it field for field through a
 * Cursor, which tracks the position and whether the bytes ran out. A change to one side needs the
 * same change on the other, or the records after it are read from the wrong byte. The reader
 * checks types, kinds, input ids and text lengths, as a file may hold anything.
 */
#include "session/ReplayRecord.h"

#include <cstring>

using engine::InputEvent;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Seven bits a byte, lowest first, with the top bit set on all but the last byte: 300 becomes 0xAC
// 0x02, and values under 128 take one byte.
void PutVarint(Bytes& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

// Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. Without it -1 would take ten varint bytes.
void PutSigned(Bytes& out, std::int64_t v) {
    PutVarint(out, (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
}

// Lowest byte first, whatever the byte order of the machine.
void PutU64(Bytes& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Floats go as their bits: a replay must give back the very value.
void PutFloat(Bytes& out, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void PutPoint(Bytes& out, engine::Vec2 p) {
    PutFloat(out, p.x);
    PutFloat(out, p.y);
}

// Once a read runs past the end, ok stays false and further bytes come back as 0, so callers may
// read several fields and check ok once.
struct Cursor {
    const Bytes& in;
    std::size_t pos;
    bool ok = true;

    std::uint8_t Byte() {
        if (pos >= in.size()) return ok = false, 0;
        return in[pos++];
    }
    std::uint64_t Varint() {
        std::uint64_t v = 0;
        // Ten bytes at most, at shifts 0 to 63; if the tenth still has its top bit set, the number
        // is refused.
        for (int shift = 0; shift < 64 && ok; shift += 7) {
            const std::uint8_t b = Byte();
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        return ok = false, 0;
    }
    std::int64_t Signed() {
        const std::uint64_t z = Varint();
        return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
    }
    std::uint64_t U64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(Byte()) << (8 * i);
        return v;
    }
    float Float() {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    engine::Vec2 Point() {
        const float x = Float();
        return {x, Float()};
    }
};

void PutInput(Bytes& out, const InputEvent& e) {
    using K = InputEvent::Kind;
    out.push_back(static_cast<std::uint8_t>(e.kind));
    switch (e.kind) {
        case K::fingerDown:
        case K::fingerMove:
        case K::fingerUp:
            PutSigned(out, e.id);
            PutPoint(out, e.position);
            break;
        case K::mouseMove:
            PutPoint(out, e.position);
            break;
        case K::mouseButton:
        case K::key:
            PutVarint(out, static_cast<std::uint64_t>(e.id));
            out.push_back(static_cast<std::uint8_t>((e.down ? 1 : 0) | (e.repeat ? 2 : 0)));
            break;
        case K::text:
            PutVarint(out, e.text.size());
            out.insert(out.end(), e.text.begin(), e.text.end());
            break;
    }
}

bool ReadInput(Cursor& c, InputEvent& e) {
    using K = InputEvent::Kind;
    const std::uint8_t kind = c.Byte();
    // Relies on text being the last Kind: one added after it would be refused here.
    if (kind > static_cast<std::uint8_t>(K::text)) return false;
    // Callers reuse one ReplayRecord across reads, so what an earlier event left in the fields
    // this kind does not carry is cleared.
    e = {};
    e.kind = static_cast<K>(kind);
    switch (e.kind) {
        case K::fingerDown:
        case K::fingerMove:
        case K::fingerUp:
            e.id = c.Signed();
            e.position = c.Point();
            break;
        case K::mouseMove:
            e.position = c.Point();
            break;
        case K::mouseButton:
        case K::key: {
            e.id = static_cast<std::int64_t>(c.Varint());
            const std::uint8_t flags = c.Byte();
            e.down = flags & 1;
            e.repeat = flags & 2;
            const auto limit = e.kind == K::key ? static_cast<std::int64_t>(engine::Key::Count) : 3;
            // A mouse button must be 0 to 2 and a key below Key::Count; a varint above the signed
            // range turns negative in the cast and is refused too.
            if (e.id < 0 || e.id >= limit) return false;
            break;
        }
        case K::text: {
            const std::uint64_t n = c.Varint();
            // Compared with the bytes left rather than as pos + n, which a huge n could wrap
            // round.
            if (!c.ok || n > c.in.size() - c.pos) return false;
            e.text.assign(c.in.begin() + static_cast<long>(c.pos),
                          c.in.begin() + static_cast<long>(c.pos + n));
            c.pos += n;
            break;
        }
    }
    return c.ok;
}

}  // namespace

void AppendRecord(Bytes& out, const ReplayRecord& r) {
    using T = ReplayRecord::Type;
    out.push_back(static_cast<std::uint8_t>(r.type));
    switch (r.type) {
        case T::input:
            PutInput(out, r.input);
            break;
        case T::action:
            out.push_back(static_cast<std::uint8_t>(r.action.kind));
            PutFloat(out, r.action.value);
            break;
        case T::screen:
            PutVarint(out, static_cast<std::uint64_t>(r.width));
            PutVarint(out, static_cast<std::uint64_t>(r.height));
            break;
        case T::frame:
            PutFloat(out, r.dt);
            break;
        case T::sameFrame:
            break;
        case T::checkpoint:
            PutU64(out, r.hash);
            break;
        case T::end:
            PutVarint(out, r.frames);
            PutU64(out, r.hash);
            break;
    }
}

bool ReadRecord(const Bytes& in, std::size_t& pos, ReplayRecord& r) {
    using T = ReplayRecord::Type;
    // The cursor works on a copy of pos, so a failed read leaves the caller's position where it
    // was; r may be partly overwritten by then.
    Cursor c{in, pos};
    const std::uint8_t type = c.Byte();
    if (!c.ok || type < static_cast<std::uint8_t>(T::input) ||
        type > static_cast<std::uint8_t>(T::end))
        return false;
    r.type = static_cast<T>(type);
    switch (r.type) {
        case T::input:
            if (!ReadInput(c, r.input)) return false;
            break;
        case T::action: {
            const std::uint8_t kind = c.Byte();
            if (kind >= ReplayAction::kKinds) return false;
            r.action = {static_cast<ReplayAction::Kind>(kind), c.Float()};
            break;
        }
        case T::screen:
            r.width = static_cast<int>(c.Varint());
            r.height = static_cast<int>(c.Varint());
            break;
        case T::frame:
            r.dt = c.Float();
            break;
        case T::sameFrame:
            break;
        case T::checkpoint:
            r.hash = c.U64();
            break;
        case T::end:
            r.frames = c.Varint();
            r.hash = c.U64();
            break;
    }
    if (!c.ok) return false;
    pos = c.pos;
    return true;
}

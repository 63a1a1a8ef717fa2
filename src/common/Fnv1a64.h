#pragma once
// FNV-1a, 64 bits: the checksum of replay files and of their ball
// checkpoints. The two constants are the published ones, so anyone can check
// a file with a few lines of their own.
#include <cstddef>
#include <cstdint>
#include <cstring>

class Fnv1a64 {
public:
    static constexpr std::uint64_t kOffsetBasis = 14695981039346656037ull;
    static constexpr std::uint64_t kPrime = 1099511628211ull;

    void AddBytes(const std::uint8_t* data, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) _h = (_h ^ data[i]) * kPrime;
    }
    // The bits of a plain value as they lie in memory (little-endian here).
    template <class T>
    void Add(const T& v) {
        std::uint8_t bytes[sizeof v];
        std::memcpy(bytes, &v, sizeof v);
        AddBytes(bytes, sizeof v);
    }
    std::uint64_t value() const { return _h; }

    static std::uint64_t Of(const std::uint8_t* data, std::size_t n) {
        Fnv1a64 f;
        f.AddBytes(data, n);
        return f.value();
    }

private:
    std::uint64_t _h = kOffsetBasis;
};

#pragma once

#include <cstdint>
#include <cstring>
#include <span>

// FNV-1a over bit patterns, least significant byte first, so that a digest does
// not depend on the machine's byte order.
class Digest {
public:
    void Add(std::uint64_t bits, int bytes)
    {
        for (int byte = 0; byte < bytes; ++byte) {
            Value ^= (bits >> (8 * byte)) & 0xff;
            Value *= 0x100000001b3;
        }
    }
    void Add(double value)
    {
        std::uint64_t bits;  // not std::bit_cast: emscripten's libc++ lacks it
        std::memcpy(&bits, &value, sizeof bits);
        Add(bits, 8);
    }
    void Add(std::uint32_t pixel) { Add(pixel, 4); }
    template <typename T>
    void Add(std::span<const T> values)
    {
        for (T value : values)
            Add(value);
    }
    std::uint64_t Value = 0xcbf29ce484222325;
};

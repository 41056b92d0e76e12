#pragma once

#include <bit>
#include <cstdint>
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
    void Add(double value) { Add(std::bit_cast<std::uint64_t>(value), 8); }
    void Add(std::uint32_t pixel) { Add(pixel, 4); }
    template <typename T>
    void Add(std::span<const T> values)
    {
        for (T value : values)
            Add(value);
    }
    std::uint64_t Value = 0xcbf29ce484222325;
};

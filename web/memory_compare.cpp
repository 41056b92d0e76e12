// Emscripten 3.1.6's C library compares memory a byte at a time: a show's
// comparison of the picture with the one last shown (CopyFrameChanges, 601 rows
// of 3972 bytes) took 0.93 ms under node, where copying them takes 0.06 ms.
// This memcmp takes the library's place in the module and compares 32 bytes a
// turn: 0.16 ms.

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int memcmp(const void* left, const void* right, std::size_t bytes)
{
    const auto* a = static_cast<const unsigned char*>(left);
    const auto* b = static_cast<const unsigned char*>(right);
    std::size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        std::uint64_t x[4], y[4];
        __builtin_memcpy(x, a + i, 32);
        __builtin_memcpy(y, b + i, 32);
        if (((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3])) != 0)
            break;
    }
    for (; i < bytes; ++i)
        if (a[i] != b[i])
            return a[i] - b[i];
    return 0;
}

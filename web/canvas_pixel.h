#pragma once

#include <cstdint>

// A pixel of the picture (0xffRRGGBB) as a canvas takes it: bytes R, G, B, A
// in memory, which on WebAssembly's little-endian memory is the word 0xAABBGGRR.
inline std::uint32_t CanvasPixel(std::uint32_t argb)
{
    return (argb & 0xff00ff00u) | ((argb >> 16) & 0xffu) | ((argb & 0xffu) << 16);
}

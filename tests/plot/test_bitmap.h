#pragma once

#include "digest.h"
#include "field_plot.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr std::uint32_t White = 0xffffffff, Black = 0xff000000, Red = 0xffff0000, Green = 0xff008000,
                               Blue = 0xff0000ff;

// A plot bitmap of its own, in the window's pixel layout, for drawing frames into.
class TestBitmap {
public:
    explicit TestBitmap(std::uint32_t colour = White) : Pixels(PlotWidth * PlotHeight, colour) {}

    std::uint32_t At(int x, int y) const { return Pixels[y * PlotWidth + x]; }
    std::uint32_t* Data() { return Pixels.data(); }

    // Draws a frame; the error's message, or "no error".
    std::string Draw(const SimulationState& state)
    {
        try {
            DrawFieldPlot(Pixels.data(), PlotWidth, state);
        } catch (const RunError& error) {
            return error.what();
        }
        return "no error";
    }

    std::uint64_t Hash() const
    {
        Digest digest;
        digest.Add(std::span<const std::uint32_t>(Pixels));
        return digest.Value;
    }

    bool operator==(const TestBitmap&) const = default;

private:
    std::vector<std::uint32_t> Pixels;
};

// The picture the desktop window holds after a sequence of runs on the double
// path, computed natively from the same core and plot: each argument is one
// "Start", as rows of the three choice tables and the steps taken before the
// next one, "p,c,t:steps". A run stops at its first error. Writes the picture
// to standard output as the canvas holds it, bytes R, G, B, A row by row, and
// the error's message, if any, with its step to standard error.
//
// Usage: web_reference_picture 0,0,0:60001 [2,0,8:1000 ...]

#include "field_plot.h"
#include "frame_copy.h"
#include "simulation.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::uint32_t> plotBitmap(std::size_t{PlotWidth} * PlotHeight, 0xffffffffu);
    std::vector<std::uint32_t> picture(std::size_t{PictureWidth} * PictureHeight, 0xffffffffu);
    SimulationState state;
    long long stepsDone = 0;
    for (int arg = 1; arg < argc; ++arg) {
        unsigned permittivity, conductivity, thickness;
        long long steps;
        if (std::sscanf(argv[arg], "%u,%u,%u:%lld", &permittivity, &conductivity, &thickness, &steps) != 4 ||
            permittivity >= PermittivityChoices.size() || conductivity >= ConductivityChoices.size() ||
            thickness >= ThicknessChoices.size()) {
            std::fprintf(stderr, "usage: %s p,c,t:steps...\n", argv[0]);
            return 2;
        }
        try {
            PrepareRun(state, PermittivityChoices[permittivity], ConductivityChoices[conductivity],
                       ThicknessChoices[thickness]);
            for (long long step = 0; step < steps; ++step) {
                FDTD_OneIteration(state);
                ++stepsDone;
                DrawFieldPlot(plotBitmap.data(), PlotWidth, state);
                CopyFrame(plotBitmap.data(), PlotWidth, picture.data(), PictureWidth);
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "step %lld: %s\n", stepsDone, error.what());
        }
    }
    std::vector<unsigned char> bytes;
    bytes.reserve(picture.size() * 4);
    for (const std::uint32_t pixel : picture)  // 0xffRRGGBB
        bytes.insert(bytes.end(), {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                   static_cast<unsigned char>(pixel), static_cast<unsigned char>(pixel >> 24)});
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return 0;
}

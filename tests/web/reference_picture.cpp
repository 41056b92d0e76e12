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

namespace {

struct Run {
    unsigned permittivity, conductivity, thickness;
    long long steps;
};

// The runs taken from rest, each frame drawn and, where whole, copied into the
// picture, as the window does.
void DrawEveryFrame(const std::vector<Run>& runs, std::uint32_t* plotBitmap, std::uint32_t* picture)
{
    SimulationState state;
    long long stepsDone = 0;
    for (const Run& run : runs) {
        try {
            PrepareRun(state, PermittivityChoices[run.permittivity], ConductivityChoices[run.conductivity],
                       ThicknessChoices[run.thickness]);
            for (long long step = 0; step < run.steps; ++step) {
                FDTD_OneIteration(state);
                ++stepsDone;
                DrawFieldPlot(plotBitmap, PlotWidth, state);
                CopyFrame(plotBitmap, PlotWidth, picture, PictureWidth);
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "step %lld: %s\n", stepsDone, error.what());
        }
    }
}

// The same picture, faster: a frame is drawn whole from its state alone, so
// only the last is drawn, and the others only where they might fail. False,
// with nothing drawn, where a step or a frame fails.
bool DrawLastFrame(const std::vector<Run>& runs, std::uint32_t* plotBitmap, std::uint32_t* picture)
{
    SimulationState state, framed;
    bool anyFrame = false;
    try {
        for (const Run& run : runs) {
            PrepareRun(state, PermittivityChoices[run.permittivity], ConductivityChoices[run.conductivity],
                       ThicknessChoices[run.thickness]);
            for (long long step = 0; step < run.steps; ++step) {
                FDTD_OneIteration(state);
                if (!FieldPlotSurelyDraws(state))
                    DrawFieldPlot(plotBitmap, PlotWidth, state);
            }
            if (run.steps > 0) {
                framed = state;
                anyFrame = true;
            }
        }
    } catch (const std::exception&) {
        return false;
    }
    if (anyFrame) {
        DrawFieldPlot(plotBitmap, PlotWidth, framed);
        CopyFrame(plotBitmap, PlotWidth, picture, PictureWidth);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<Run> runs;
    for (int arg = 1; arg < argc; ++arg) {
        Run run;
        if (std::sscanf(argv[arg], "%u,%u,%u:%lld", &run.permittivity, &run.conductivity, &run.thickness, &run.steps) != 4 ||
            run.permittivity >= PermittivityChoices.size() || run.conductivity >= ConductivityChoices.size() ||
            run.thickness >= ThicknessChoices.size()) {
            std::fprintf(stderr, "usage: %s p,c,t:steps...\n", argv[0]);
            return 2;
        }
        runs.push_back(run);
    }
    std::vector<std::uint32_t> plotBitmap(std::size_t{PlotWidth} * PlotHeight, 0xffffffffu);
    std::vector<std::uint32_t> picture(std::size_t{PictureWidth} * PictureHeight, 0xffffffffu);
    if (!DrawLastFrame(runs, plotBitmap.data(), picture.data()))
        DrawEveryFrame(runs, plotBitmap.data(), picture.data());
    std::vector<unsigned char> bytes;
    bytes.reserve(picture.size() * 4);
    for (const std::uint32_t pixel : picture)  // 0xffRRGGBB
        bytes.insert(bytes.end(), {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                   static_cast<unsigned char>(pixel), static_cast<unsigned char>(pixel >> 24)});
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return 0;
}

#pragma once

#include "frame_copy.h"
#include "picture_reduction.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// What the page's canvases show of the run's frames: Image1 the picture, the
// frame's pixels from its top-left corner as on the desktop, and where it has
// fewer screen pixels than the picture, a view over it of the picture reduced
// to the screen's pixels. Each show finds what changed since the last, brings
// both up to date, and names the parts it brought, so that the page puts only
// those into its canvases. The run draws some hundred frames between two
// shows: comparing each would cost more than drawing it.
class ShownPicture {
public:
    // A part of the picture shown, and the part of the view that shows it (empty without a view).
    struct Part {
        PictureRect InPicture, InView;
    };

    ShownPicture();

    // The frame's pixels, rows pixelsPerRow apart, copied into the picture as
    // CopyFrame copies a plot bitmap: the whole picture at the first show, then
    // the changed parts.
    std::span<const Part> Show(const std::uint32_t* frame, std::ptrdiff_t pixelsPerRow);

    // A view of width x height pixels, reduced in full from the picture as
    // last shown, or none at 0 x 0.
    void SetViewSize(int width, int height);

    // Rows PictureWidth pixels apart, each pixel as a canvas takes it.
    const std::uint32_t* CanvasPixels() const { return Canvas.data(); }
    // Rows the view's width apart.
    const std::uint32_t* ViewPixels() const { return View.Pixels(); }

private:
    void CopyToCanvas(const PictureRect& part);

    std::vector<std::uint32_t> Picture;  // as last shown, 0xffRRGGBB
    std::vector<std::uint32_t> Canvas;
    bool HasView = false;
    PictureReduction View;
    bool ShownBefore = false;
    std::array<Part, PictureChanges::Bands> Parts{};
};

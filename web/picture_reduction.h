#pragma once

#include "frame_copy.h"

#include <array>
#include <cstdint>
#include <vector>

// The picture shown with fewer screen pixels than it has: each pixel of the
// smaller view takes the darkest of the picture's pixels it covers. Every
// one-pixel line of the plot then keeps a pixel of its own colour at any size,
// where sampling would drop it and averaging would fade it into the white
// background.
class PictureReduction {
public:
    // The view's pixels for the largest view, made once.
    PictureReduction();

    // A view of width x height pixels, at most the picture's size, reduced in
    // full from the picture.
    void Resize(int width, int height, const std::uint32_t* picture);

    // Reduces again the view's pixels that cover `part` of the picture, and
    // returns them as a part of the view.
    PictureRect Update(const std::uint32_t* picture, const PictureRect& part);

    // A view of no pixels until the first Resize.
    int Width() const { return ViewWidth; }
    int Height() const { return ViewHeight; }
    // Rows Width() pixels apart, each pixel as a canvas takes it.
    const std::uint32_t* Pixels() const { return View.data(); }

private:
    // Reduces the view's columns left..right-1 of its rows top..bottom-1.
    void Reduce(const std::uint32_t* picture, int left, int top, int right, int bottom);

    int ViewWidth = 0, ViewHeight = 0;
    std::vector<std::uint32_t> View;
    // The picture's first column (row) that each view column (row) covers, and
    // one past the last view column's (row's) last.
    std::array<int, PictureWidth + 1> FirstColumn{};
    std::array<int, PictureHeight + 1> FirstRow{};
    // The view column (row) that covers each column (row) of the picture.
    std::array<int, PictureWidth> ViewColumn{};
    std::array<int, PictureHeight> ViewRow{};
};

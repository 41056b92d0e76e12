#pragma once

#include <cstddef>
#include <cstdint>

// The image control's own picture, which shows the plot unscaled from its
// top-left corner.
inline constexpr int PictureWidth = 1017, PictureHeight = 601;

// Copies the PlotWidth x PlotHeight plot bitmap into the PictureWidth x
// PictureHeight picture pixel for pixel, from the top-left corner, as far as both
// reach: 993 columns, rows 0 to 600. Rows lie the given number of pixels apart;
// the rest of the picture is left as it is.
void CopyFrame(const std::uint32_t* plotBitmap, std::ptrdiff_t plotPixelsPerRow, std::uint32_t* picture,
               std::ptrdiff_t picturePixelsPerRow);

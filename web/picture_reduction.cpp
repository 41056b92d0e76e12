#include "picture_reduction.h"

#include "canvas_pixel.h"

#include <cmath>

namespace {

// Relative luminance (WCAG 2) of a pixel 0xffRRGGBB: the weighted sum of its
// channels made linear, which sorts the plot's red and green the way the eye
// does (green 0,128,0 is the darker).
float Luminance(std::uint32_t argb)
{
    static const auto Linear = [] {
        std::array<float, 256> linear{};
        for (int value = 0; value < 256; ++value) {
            const double s = value / 255.0;
            linear[value] = static_cast<float>(s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4));
        }
        return linear;
    }();
    return 0.2126f * Linear[(argb >> 16) & 0xff] + 0.7152f * Linear[(argb >> 8) & 0xff] + 0.0722f * Linear[argb & 0xff];
}

}  // namespace

PictureReduction::PictureReduction() : View(std::size_t{PictureWidth} * PictureHeight) {}

void PictureReduction::Resize(int width, int height, const std::uint32_t* picture)
{
    ViewWidth = width;
    ViewHeight = height;
    // View column X covers the picture's columns from X * PictureWidth / width
    // up to the next one's first: one or more, none left out.
    for (int x = 0; x <= width; ++x)
        FirstColumn[x] = x * PictureWidth / width;
    for (int column = 0; column < PictureWidth; ++column)
        ViewColumn[column] = ((column + 1) * width - 1) / PictureWidth;
    for (int y = 0; y <= height; ++y)
        FirstRow[y] = y * PictureHeight / height;
    for (int row = 0; row < PictureHeight; ++row)
        ViewRow[row] = ((row + 1) * height - 1) / PictureHeight;
    Reduce(picture, 0, 0, width, height);
}

PictureRect PictureReduction::Update(const std::uint32_t* picture, const PictureRect& part)
{
    const int left = ViewColumn[part.Left], right = ViewColumn[part.Left + part.Width - 1] + 1;
    const int top = ViewRow[part.Top], bottom = ViewRow[part.Top + part.Height - 1] + 1;
    Reduce(picture, left, top, right, bottom);
    return {left, top, right - left, bottom - top};
}

void PictureReduction::Reduce(const std::uint32_t* picture, int left, int top, int right, int bottom)
{
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            std::uint32_t darkest = picture[FirstRow[y] * PictureWidth + FirstColumn[x]];
            float darkestLuminance = Luminance(darkest);
            for (int row = FirstRow[y]; row < FirstRow[y + 1]; ++row) {
                for (int column = FirstColumn[x]; column < FirstColumn[x + 1]; ++column) {
                    // Most pixels are the white background, the same as the first.
                    const std::uint32_t pixel = picture[row * PictureWidth + column];
                    if (pixel == darkest)
                        continue;
                    const float luminance = Luminance(pixel);
                    if (luminance < darkestLuminance) {
                        darkest = pixel;
                        darkestLuminance = luminance;
                    }
                }
            }
            View[y * ViewWidth + x] = CanvasPixel(darkest);
        }
    }
}

#include "shown_picture.h"

#include "canvas_pixel.h"

#include <algorithm>

ShownPicture::ShownPicture()
    : LastShown(std::size_t{PictureWidth} * PictureHeight), Canvas(std::size_t{PictureWidth} * PictureHeight)
{
}

std::span<const ShownPicture::Part> ShownPicture::Show(const std::uint32_t* picture)
{
    std::size_t count = 0;
    const auto bring = [&](const PictureRect& part) {
        CopyToCanvas(part);
        Parts[count++] = {part, HasView ? View.Update(LastShown.data(), part) : PictureRect{}};
    };
    if (ShownBefore) {
        PictureChanges changes;
        CopyFrameChanges(picture, PictureWidth, LastShown.data(), PictureWidth, changes);
        changes.ForEachRect(bring);
    } else {
        // The canvas is clear until the first show; the columns right of the
        // plot's are the picture's white from then on.
        std::copy_n(picture, LastShown.size(), LastShown.data());
        bring({0, 0, PictureWidth, PictureHeight});
        ShownBefore = true;
    }
    return {Parts.data(), count};
}

void ShownPicture::SetViewSize(int width, int height)
{
    HasView = width > 0 && height > 0;
    if (HasView)
        View.Resize(width, height, LastShown.data());
}

void ShownPicture::CopyToCanvas(const PictureRect& part)
{
    for (int y = part.Top; y < part.Top + part.Height; ++y)
        for (int x = part.Left; x < part.Left + part.Width; ++x)
            Canvas[y * PictureWidth + x] = CanvasPixel(LastShown[y * PictureWidth + x]);
}

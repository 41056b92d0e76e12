#include "shown_picture.h"

#include "canvas_pixel.h"

ShownPicture::ShownPicture() : Canvas(std::size_t{PictureWidth} * PictureHeight) {}

std::span<const ShownPicture::Part> ShownPicture::Show(const std::uint32_t* picture, const PictureChanges& changes)
{
    std::size_t count = 0;
    const auto bring = [&](const PictureRect& part) {
        CopyToCanvas(picture, part);
        Parts[count++] = {part, HasView ? View.Update(picture, part) : PictureRect{}};
    };
    if (ShownBefore) {
        changes.ForEachRect(bring);
    } else {
        // The canvas is clear until the first show; the columns right of the
        // plot's are the picture's white from then on.
        bring({0, 0, PictureWidth, PictureHeight});
        ShownBefore = true;
    }
    return {Parts.data(), count};
}

void ShownPicture::SetViewSize(int width, int height, const std::uint32_t* picture)
{
    HasView = width > 0 && height > 0;
    if (HasView)
        View.Resize(width, height, picture);
}

void ShownPicture::CopyToCanvas(const std::uint32_t* picture, const PictureRect& part)
{
    for (int y = part.Top; y < part.Top + part.Height; ++y)
        for (int x = part.Left; x < part.Left + part.Width; ++x)
            Canvas[y * PictureWidth + x] = CanvasPixel(picture[y * PictureWidth + x]);
}

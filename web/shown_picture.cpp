/*
 * Brings each frame into a kept picture, then passes the rectangles that changed on to the canvas
 * pixels and, if one is set, the reduced view.
 */
#include "shown_picture.h"

#include "canvas_pixel.h"

ShownPicture::ShownPicture()
    : Picture(std::size_t{PictureWidth} * PictureHeight, 0xffffffff), Canvas(std::size_t{PictureWidth} * PictureHeight)
{
}

std::span<const ShownPicture::Part> ShownPicture::Show(const std::uint32_t* frame, std::ptrdiff_t pixelsPerRow)
{
    std::size_t count = 0;
    const auto bring = [&](const PictureRect& part) {
        CopyToCanvas(part);
        Parts[count++] = {part, HasView ? View.Update(Picture.data(), part) : PictureRect{}};
    };
    if (ShownBefore) {
        PictureChanges changes;
        // The picture takes the new frame first, since the canvas and the view are both filled
        // from it.
        CopyFrameChanges(frame, pixelsPerRow, Picture.data(), PictureWidth, changes);
        changes.ForEachRect(bring);
    } else {
        // The canvas is clear until the first show; the columns right of the
        // frame's are the picture's white from then on.
        CopyFrame(frame, pixelsPerRow, Picture.data(), PictureWidth);
        bring({0, 0, PictureWidth, PictureHeight});
        ShownBefore = true;
    }
    // The span points into a member array, so its parts hold only until the next show.
    return {Parts.data(), count};
}

void ShownPicture::SetViewSize(int width, int height)
{
    // A zero or negative side switches the view off, and shows then return empty view parts.
    HasView = width > 0 && height > 0;
    if (HasView)
        View.Resize(width, height, Picture.data());
}

void ShownPicture::CopyToCanvas(const PictureRect& part)
{
    for (int y = part.Top; y < part.Top + part.Height; ++y)
        for (int x = part.Left; x < part.Left + part.Width; ++x)
            Canvas[y * PictureWidth + x] = CanvasPixel(Picture[y * PictureWidth + x]);
}

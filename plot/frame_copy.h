#pragma once

#include <QImage>

// Step 5 of the field plot: copies the plot bitmap into the image control's own
// picture pixel for pixel, from the top-left corner, as far as both reach (the
// 993 x 800 bitmap into the 1017 x 601 picture: 993 columns, rows 0 to 600).
// Both images must be QImage::Format_RGB32; the rest of the picture is left as it is.
void CopyFrame(const QImage& plotBitmap, QImage& picture);

#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

// The plot's own pixel primitives, so that every platform draws the same pixels.
// They set the pixels Qt's raster engine sets for an aliased one-pixel pen with
// flat caps and a solid brush, without transformation (QPainter::drawRect,
// drawLine and drawPolyline into a QImage), which the desktop's picture was
// first drawn with.

// A bitmap in QImage::Format_RGB32's layout: one 0xffRRGGBB word per pixel,
// rows top to bottom, PixelsPerRow words apart. Drawing outside it is clipped.
struct Bitmap {
    std::uint32_t* Pixels;
    std::ptrdiff_t PixelsPerRow;
    int Width, Height;

    void Set(int x, int y, std::uint32_t colour) const
    {
        if (x >= 0 && x < Width && y >= 0 && y < Height)
            Pixels[y * PixelsPerRow + x] = colour;
    }
};

// Fills the columns left..right-1 of the rows top..bottom-1.
void FillRectangle(const Bitmap& bitmap, int left, int top, int right, int bottom, std::uint32_t colour);

// The outline of the rectangle with corners (left, top) and (right, bottom), in
// either order: its two columns and two rows, ends included.
void OutlineRectangle(const Bitmap& bitmap, int left, int top, int right, int bottom, std::uint32_t colour);

// Lines and polylines one pixel wide. A segment is one 8-connected run of pixels
// from its start towards its end, which it leaves out; within a polyline each
// segment continues the last one's pixels without doubling or dropping a pixel
// where the direction turns.
class LineStroker {
public:
    LineStroker(const Bitmap& bitmap, std::uint32_t colour);

    // Starts a polyline at (x, y).
    void MoveTo(int x, int y);
    // The segment from the polyline's last point to (x, y).
    void LineTo(int x, int y);
    // A line on its own.
    void Line(int x1, int y1, int x2, int y2);

    enum Direction { NoDirection = 0, TopToBottom = 1, BottomToTop = 2, LeftToRight = 4, RightToLeft = 8 };
    struct Pixel {
        int x, y;
        bool operator==(const Pixel&) const = default;
    };
    // Where a polyline stands: its pen, and how its last segment ended, which
    // decides how the next one joins it. The same points from the same state
    // set the same pixels.
    struct State {
        int PenX, PenY;
        Pixel LastPixel;
        Direction LastDirection;
        bool LastAxisAligned;
        bool operator==(const State&) const = default;
    };
    State Save() const { return {PenX, PenY, LastPixel, LastDirection, LastAxisAligned}; }
    void Restore(const State& state);

private:

    void Stroke(double x1, double y1, double x2, double y2);
    bool Clip(double& x1, double& y1, double& x2, double& y2);
    bool ClipAlong(double& a1, double& b1, double& a2, double& b2, double min, double max);
    // The axis a segment steps along one pixel at a time: y for a steep one, x
    // for a flat one.
    enum Axis { X, Y };
    template <Axis Along>
    void StrokeAlong(int along1, int across1, int along2, int across2);

    Bitmap Target;
    std::uint32_t Colour;
    // The bounds lines are clipped to: a pixel around the bitmap.
    double XMin, XMax, YMin, YMax;
    int PenX = 0, PenY = 0;
    // The last pixel of the segment before, and its direction, which decide how
    // the next segment joins it.
    static constexpr int NoPixel = INT_MIN;
    Pixel LastPixel{NoPixel, NoPixel};
    Direction LastDirection = NoDirection;
    bool LastAxisAligned = false;
};

#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

// Line rules (those of Qt's cosmetic stroker for an aliased solid pen): the ends
// are clipped in floating point to a pixel around the bitmap, then converted to
// 26.6 fixed point, truncated; a line steps along its longer axis one pixel at a
// time, from the pixel whose centre row (column) is nearest its start to the one
// before its end, and moves along the other axis in 16.16 fixed point, each pixel
// in the column (row) its middle falls in. Where a polyline turns back along the
// same axis, the new segment starts half a pixel earlier. A segment's first pixel
// is left out if the last one drew it, and one is added before it if the two
// would otherwise not touch.

namespace {

using Fixed = std::int64_t;  // 16.16

constexpr int CapBegin = 1, CapEnd = 2;

int ToF26Dot6(double value)
{
    return static_cast<int>(value * 64.);
}

Fixed FixedDivide(int numerator, int denominator)
{
    return Fixed{numerator} * (1 << 16) / denominator;
}

// Moves the ends half a pixel out where a segment has a cap.
void AdjustForCaps(int caps, int& start, int& end, Fixed& across, Fixed increment)
{
    if (caps & CapBegin) {
        start -= 32;
        across -= increment >> 1;
    }
    if (caps & CapEnd)
        end += 32;
}

}  // namespace

void FillRectangle(const Bitmap& bitmap, int left, int top, int right, int bottom, std::uint32_t colour)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, bitmap.Width);
    bottom = std::min(bottom, bitmap.Height);
    if (left >= right)
        return;
    // A colour of four equal bytes (white, black) is a memset, which the C library
    // does many bytes at a time; the compiler makes a plain fill a loop of words.
    const bool byteFill = colour == (colour & 0xff) * 0x01010101u;
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* row = bitmap.Pixels + y * bitmap.PixelsPerRow;
        if (byteFill)
            std::memset(row + left, static_cast<int>(colour & 0xff), (right - left) * sizeof colour);
        else
            std::fill(row + left, row + right, colour);
    }
}

void OutlineRectangle(const Bitmap& bitmap, int left, int top, int right, int bottom, std::uint32_t colour)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    FillRectangle(bitmap, left, top, right + 1, top + 1, colour);
    FillRectangle(bitmap, left, bottom, right + 1, bottom + 1, colour);
    FillRectangle(bitmap, left, top, left + 1, bottom + 1, colour);
    FillRectangle(bitmap, right, top, right + 1, bottom + 1, colour);
}

LineStroker::LineStroker(const Bitmap& bitmap, std::uint32_t colour)
    : Target(bitmap), Colour(colour), XMin(-1), XMax(bitmap.Width + 1), YMin(-1), YMax(bitmap.Height + 1)
{
}

void LineStroker::MoveTo(int x, int y)
{
    PenX = x;
    PenY = y;
    LastPixel = {NoPixel, NoPixel};
    LastDirection = NoDirection;
}

void LineStroker::Restore(const State& state)
{
    PenX = state.PenX;
    PenY = state.PenY;
    LastPixel = state.LastPixel;
    LastDirection = state.LastDirection;
    LastAxisAligned = state.LastAxisAligned;
}

// With whole-pixel ends every segment but one of no length draws, so the next
// segment always starts where this one ends.
void LineStroker::LineTo(int x, int y)
{
    // The next pixel of a row the polyline runs along from left to right (most
    // of a trace of a quiet field): what Stroke would set, without its set-up.
    if (y == PenY && x == PenX + 1 && LastDirection == LeftToRight && LastAxisAligned &&
        LastPixel.x == PenX - 1 && LastPixel.y == PenY && PenX >= XMin && x <= XMax && PenY >= YMin &&
        PenY <= YMax) {
        Target.Set(PenX, PenY, Colour);
        LastPixel = {PenX, PenY};
        PenX = x;
        return;
    }
    Stroke(PenX, PenY, x, y);
    PenX = x;
    PenY = y;
}

void LineStroker::Line(int x1, int y1, int x2, int y2)
{
    MoveTo(x1, y1);
    if (x1 == x2 && y1 == y2)
        Target.Set(x1, y1, Colour);
    else
        LineTo(x2, y2);
}

// Clips the line to the bounds; true if nothing of it is left. A clipped end
// forgets the last pixel, so the next segment joins nothing.
bool LineStroker::Clip(double& x1, double& y1, double& x2, double& y2)
{
    if (x1 < XMin) {
        if (x2 <= XMin)
            return LastPixel.x = NoPixel, true;
        y1 += (y2 - y1) / (x2 - x1) * (XMin - x1);
        x1 = XMin;
    } else if (x1 > XMax) {
        if (x2 >= XMax)
            return LastPixel.x = NoPixel, true;
        y1 += (y2 - y1) / (x2 - x1) * (XMax - x1);
        x1 = XMax;
    }
    if (x2 < XMin) {
        LastPixel.x = NoPixel;
        y2 += (y2 - y1) / (x2 - x1) * (XMin - x2);
        x2 = XMin;
    } else if (x2 > XMax) {
        LastPixel.x = NoPixel;
        y2 += (y2 - y1) / (x2 - x1) * (XMax - x2);
        x2 = XMax;
    }
    if (y1 < YMin) {
        if (y2 <= YMin)
            return LastPixel.x = NoPixel, true;
        x1 += (x2 - x1) / (y2 - y1) * (YMin - y1);
        y1 = YMin;
    } else if (y1 > YMax) {
        if (y2 >= YMax)
            return LastPixel.x = NoPixel, true;
        x1 += (x2 - x1) / (y2 - y1) * (YMax - y1);
        y1 = YMax;
    }
    if (y2 < YMin) {
        LastPixel.x = NoPixel;
        x2 += (x2 - x1) / (y2 - y1) * (YMin - y2);
        y2 = YMin;
    } else if (y2 > YMax) {
        LastPixel.x = NoPixel;
        x2 += (x2 - x1) / (y2 - y1) * (YMax - y2);
        y2 = YMax;
    }
    return false;
}

void LineStroker::Stroke(double x1, double y1, double x2, double y2)
{
    if (Clip(x1, y1, x2, y2))
        return;
    const int fx1 = ToF26Dot6(x1), fy1 = ToF26Dot6(y1), fx2 = ToF26Dot6(x2), fy2 = ToF26Dot6(y2);
    if (std::abs(fx2 - fx1) < std::abs(fy2 - fy1))
        StrokeSteep(fx1, fy1, fx2, fy2);
    else if (fx1 != fx2)
        StrokeFlat(fx1, fy1, fx2, fy2);
}

// One pixel per row; ends in 26.6 fixed point.
void LineStroker::StrokeSteep(int x1, int y1, int x2, int y2)
{
    Pixel last = LastPixel;
    Direction direction = TopToBottom;
    bool swapped = false;
    int caps = 0;
    if (y1 > y2) {
        swapped = true;
        std::swap(y1, y2);
        std::swap(x1, x2);
        direction = BottomToTop;
    }
    const Fixed xStep = FixedDivide(x2 - x1, y2 - y1);
    Fixed x = Fixed{x1} * (1 << 10);
    if (LastDirection == (swapped ? TopToBottom : BottomToTop))
        caps |= swapped ? CapEnd : CapBegin;
    AdjustForCaps(caps, y1, y2, x, xStep);

    int y = (y1 + 32) >> 6;
    int yEnd = (y2 + 32) >> 6;
    const int round = xStep > 0 ? 32 : 0;
    // A start moved back by the cap that would leave the row the last segment ended in.
    if ((caps & CapBegin) && LastPixel.y == y + 1)
        ++y;
    if (y != yEnd) {
        x += ((y * (1 << 6)) + round - y1) * xStep >> 6;
        Pixel first{static_cast<int>(x >> 16), y};
        last = {static_cast<int>((x + (yEnd - y - 1) * xStep) >> 16), yEnd - 1};
        if (swapped)
            std::swap(first, last);
        const bool axisAligned = std::abs(xStep) < (1 << 14);
        if (LastPixel.x != NoPixel) {
            if (first.x == LastPixel.x && first.y == LastPixel.y) {
                // Drawn already.
                if (swapped) {
                    --yEnd;
                } else {
                    ++y;
                    x += xStep;
                }
            } else if (LastDirection != direction &&
                       ((axisAligned && LastAxisAligned && LastPixel.x != first.x && LastPixel.y != first.y) ||
                        std::abs(LastPixel.x - first.x) > 1 || std::abs(LastPixel.y - first.y) > 1)) {
                // A gap at the turn: one more pixel.
                if (swapped) {
                    ++yEnd;
                } else {
                    --y;
                    x -= xStep;
                }
            } else if (LastDirection == direction && std::abs(LastPixel.x - first.x) <= 1 &&
                       std::abs(LastPixel.y - first.y) > 1) {
                x += xStep >> 1;
                last.x = static_cast<int>((swapped ? x : x + (yEnd - y - 1) * xStep) >> 16);
            }
        }
        LastDirection = direction;
        LastAxisAligned = axisAligned;
        do {
            Target.Set(static_cast<int>(x >> 16), y, Colour);
            x += xStep;
        } while (++y < yEnd);
    }
    LastPixel = last;
}

// One pixel per column; ends in 26.6 fixed point.
void LineStroker::StrokeFlat(int x1, int y1, int x2, int y2)
{
    Pixel last = LastPixel;
    Direction direction = LeftToRight;
    bool swapped = false;
    int caps = 0;
    if (x1 > x2) {
        swapped = true;
        std::swap(x1, x2);
        std::swap(y1, y2);
        direction = RightToLeft;
    }
    const Fixed yStep = FixedDivide(y2 - y1, x2 - x1);
    Fixed y = Fixed{y1} * (1 << 10);
    if (LastDirection == (swapped ? LeftToRight : RightToLeft))
        caps |= swapped ? CapEnd : CapBegin;
    AdjustForCaps(caps, x1, x2, y, yStep);

    int x = (x1 + 32) >> 6;
    int xEnd = (x2 + 32) >> 6;
    const int round = yStep > 0 ? 32 : 0;
    if ((caps & CapBegin) && LastPixel.x == x + 1)
        ++x;
    if (x != xEnd) {
        y += ((x * (1 << 6)) + round - x1) * yStep >> 6;
        Pixel first{x, static_cast<int>(y >> 16)};
        last = {xEnd - 1, static_cast<int>((y + (xEnd - x - 1) * yStep) >> 16)};
        if (swapped)
            std::swap(first, last);
        const bool axisAligned = std::abs(yStep) < (1 << 14);
        if (LastPixel.x != NoPixel) {
            if (first.x == LastPixel.x && first.y == LastPixel.y) {
                if (swapped) {
                    --xEnd;
                } else {
                    ++x;
                    y += yStep;
                }
            } else if (LastDirection != direction &&
                       ((axisAligned && LastAxisAligned && LastPixel.x != first.x && LastPixel.y != first.y) ||
                        std::abs(LastPixel.x - first.x) > 1 || std::abs(LastPixel.y - first.y) > 1)) {
                if (swapped) {
                    ++xEnd;
                } else {
                    --x;
                    y -= yStep;
                }
            } else if (LastDirection == direction && std::abs(LastPixel.x - first.x) <= 1 &&
                       std::abs(LastPixel.y - first.y) > 1) {
                y += yStep >> 1;
                last.y = static_cast<int>((swapped ? y : y + (xEnd - x - 1) * yStep) >> 16);
            }
        }
        LastDirection = direction;
        LastAxisAligned = axisAligned;
        do {
            Target.Set(x, static_cast<int>(y >> 16), Colour);
            y += yStep;
        } while (++x < xEnd);
    }
    LastPixel = last;
}

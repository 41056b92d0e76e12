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
    return ClipAlong(x1, y1, x2, y2, XMin, XMax) || ClipAlong(y1, x1, y2, x2, YMin, YMax);
}

// Clips the line to between min and max along one axis, a, moving the other
// coordinate, b, along the line with it: first its start, then its end.
bool LineStroker::ClipAlong(double& a1, double& b1, double& a2, double& b2, double min, double max)
{
    if (a1 < min) {
        if (a2 <= min)
            return LastPixel.x = NoPixel, true;
        b1 += (b2 - b1) / (a2 - a1) * (min - a1);
        a1 = min;
    } else if (a1 > max) {
        if (a2 >= max)
            return LastPixel.x = NoPixel, true;
        b1 += (b2 - b1) / (a2 - a1) * (max - a1);
        a1 = max;
    }
    if (a2 < min) {
        LastPixel.x = NoPixel;
        b2 += (b2 - b1) / (a2 - a1) * (min - a2);
        a2 = min;
    } else if (a2 > max) {
        LastPixel.x = NoPixel;
        b2 += (b2 - b1) / (a2 - a1) * (max - a2);
        a2 = max;
    }
    return false;
}

void LineStroker::Stroke(double x1, double y1, double x2, double y2)
{
    if (Clip(x1, y1, x2, y2))
        return;
    const int fx1 = ToF26Dot6(x1), fy1 = ToF26Dot6(y1), fx2 = ToF26Dot6(x2), fy2 = ToF26Dot6(y2);
    if (std::abs(fx2 - fx1) < std::abs(fy2 - fy1))
        StrokeAlong<Y>(fy1, fx1, fy2, fx2);
    else if (fx1 != fx2)
        StrokeAlong<X>(fx1, fy1, fx2, fy2);
}

// One pixel per row (along y) or per column (along x); ends in 26.6 fixed point,
// along the axis and across it. The steep and the flat case are each other's
// mirror image, x for y, but where said.
template <LineStroker::Axis Along>
void LineStroker::StrokeAlong(int along1, int across1, int along2, int across2)
{
    constexpr Direction forwards = Along == Y ? TopToBottom : LeftToRight;
    constexpr Direction backwards = Along == Y ? BottomToTop : RightToLeft;
    // The pixel at `along` on the axis and `across` (in 16.16) on the other.
    const auto pixel = [](int along, Fixed across) {
        const int acrossPixel = static_cast<int>(across >> 16);
        return Along == Y ? Pixel{acrossPixel, along} : Pixel{along, acrossPixel};
    };
    const auto alongOf = [](const Pixel& p) { return Along == Y ? p.y : p.x; };
    const auto acrossOf = [](Pixel& p) -> int& { return Along == Y ? p.x : p.y; };

    Pixel last = LastPixel;
    Direction direction = forwards;
    bool swapped = false;
    int caps = 0;
    if (along1 > along2) {
        swapped = true;
        std::swap(along1, along2);
        std::swap(across1, across2);
        direction = backwards;
    }
    const Fixed step = FixedDivide(across2 - across1, along2 - along1);
    Fixed across = Fixed{across1} * (1 << 10);
    if (LastDirection == (swapped ? forwards : backwards))
        caps |= swapped ? CapEnd : CapBegin;
    AdjustForCaps(caps, along1, along2, across, step);

    int along = (along1 + 32) >> 6;
    int end = (along2 + 32) >> 6;
    const int round = step > 0 ? 32 : 0;
    // A start moved back by the cap that would leave the row (column) the last
    // segment ended in.
    if ((caps & CapBegin) && alongOf(LastPixel) == along + 1)
        ++along;
    if (along != end) {
        across += ((along * (1 << 6)) + round - along1) * step >> 6;
        Pixel first = pixel(along, across);
        last = pixel(end - 1, across + (end - along - 1) * step);
        if (swapped)
            std::swap(first, last);
        const bool axisAligned = std::abs(step) < (1 << 14);
        if (LastPixel.x != NoPixel) {
            if (first == LastPixel) {
                // Drawn already.
                if (swapped) {
                    --end;
                } else {
                    ++along;
                    across += step;
                }
            } else if (LastDirection != direction &&
                       ((axisAligned && LastAxisAligned && LastPixel.x != first.x && LastPixel.y != first.y) ||
                        std::abs(LastPixel.x - first.x) > 1 || std::abs(LastPixel.y - first.y) > 1)) {
                // A gap at the turn: one more pixel.
                if (swapped) {
                    ++end;
                } else {
                    --along;
                    across -= step;
                }
            } else if (LastDirection == direction && std::abs(LastPixel.x - first.x) <= 1 &&
                       std::abs(LastPixel.y - first.y) > 1) {
                // In x and y, not along and across: Qt's stroker asks the same of
                // a steep segment and a flat one.
                across += step >> 1;
                acrossOf(last) = static_cast<int>((swapped ? across : across + (end - along - 1) * step) >> 16);
            }
        }
        LastDirection = direction;
        LastAxisAligned = axisAligned;
        do {
            const Pixel next = pixel(along, across);
            Target.Set(next.x, next.y, Colour);
            across += step;
        } while (++along < end);
    }
    LastPixel = last;
}

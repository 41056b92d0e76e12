// The plot's line stroker against Qt's raster engine: polylines in every
// direction, turning back, turning with gaps, running out of the bitmap at each
// side and coming back in, drawn into a small bitmap, pixel for pixel the same as
// QPainter's.
#include "raster.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The cases below spell the last column and row out as 39 and 29, so another size here would leave
// them testing places their names no longer describe.
constexpr int Width = 40, Height = 30;
// Format_RGB32 keeps 0xff in the top byte, so both colours carry it.
constexpr std::uint32_t White = 0xffffffff, Black = 0xff000000;

// Whole pixels, signed because many polylines leave the bitmap at the left or the top.
struct Point {
    int x, y;
};
using Polyline = std::vector<Point>;

// Every point brings its own leading space, so the text can follow a colon directly: {5, 2}, {8,
// 25} gives " (5, 2) (8, 25)".
std::string Described(const Polyline& points)
{
    std::ostringstream text;
    for (const Point& point : points)
        text << " (" << point.x << ", " << point.y << ")";
    return text.str();
}

// The pixels where the stroker's polyline and QPainter's differ, as "(x, y)" each.
std::string DifferingPixels(const Polyline& points)
{
    QImage ours(Width, Height, QImage::Format_RGB32), theirs(Width, Height, QImage::Format_RGB32);
    // QImage's constructor leaves the pixels uninitialised; without both fills, pixels that
    // neither side draws could differ.
    ours.fill(White);
    theirs.fill(White);
    // QImage counts a row in bytes and the stroker in 32-bit pixels, hence the division by 4. The
    // pointer leads into ours, which therefore has to outlive the stroker.
    LineStroker stroker(Bitmap{reinterpret_cast<std::uint32_t*>(ours.bits()), ours.bytesPerLine() / 4, Width, Height},
                        Black);
    // points[0] is read unchecked, so a polyline needs at least one point.
    stroker.MoveTo(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        stroker.LineTo(points[i].x, points[i].y);
    {
        // The inner block ends the painter, and with it the painting, before the pixels of theirs
        // are read.
        QPainter painter(&theirs);
        // QPen's default cap is square, so the flat one has to be asked for. Antialiasing stays
        // off, as it is by default, which leaves whole black pixels that can be compared exactly.
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap));
        std::vector<QPointF> polyline;
        for (const Point& point : points)
            polyline.emplace_back(point.x, point.y);
        // One call for the whole polyline makes its corners joins of a single path, as they are
        // for the single stroker above; separate lines would each get ends of their own.
        painter.drawPolyline(polyline.data(), static_cast<int>(polyline.size()));
    }
    // Stays empty when the two pictures agree, which is what both tests look for.
    std::ostringstream differing;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (ours.pixel(x, y) != theirs.pixel(x, y))
                differing << " (" << x << ", " << y << ")";
    return differing.str();
}

}  // namespace

// The stroker's cases, each a polyline that takes it through one of them.
TEST(QPainterLines, TheSamePixelsAsQtForEachCase)
{
    // The bounds lines are clipped to are a pixel around the bitmap: -1 to 41
    // across, -1 to 31 down.
    struct Case {
        const char* name;
        Polyline points;
    };
    // Steep means further down than across: {5, 2} to {8, 25} goes 3 across and 23 down. Flat is
    // the other way round, as {2, 5} to {30, 12} with 28 across and 7 down. Exact diagonals go
    // under flat in these names, such as {21, 23} to {24, 26}. Most shapes come in both
    // directions, since the order of the points matters as well as the pixels between them.
    const Case cases[] = {
        {"steep, downwards", {{5, 2}, {8, 25}}},
        {"steep, upwards", {{8, 25}, {5, 2}}},
        {"steep, leaning left", {{20, 3}, {12, 27}}},
        {"flat, to the right", {{2, 5}, {30, 12}}},
        {"flat, to the left", {{30, 12}, {2, 5}}},
        {"flat, rising", {{3, 20}, {35, 9}}},
        {"diagonal", {{3, 3}, {20, 20}, {37, 3}}},
        {"a row to the right", {{3, 7}, {4, 7}, {5, 7}, {6, 7}, {10, 7}, {11, 7}}},
        {"a row to the left", {{30, 7}, {29, 7}, {28, 7}, {20, 7}}},
        {"a column down and up", {{9, 2}, {9, 3}, {9, 4}, {9, 20}, {9, 8}}},
        {"steep, down then back up", {{10, 2}, {12, 20}, {14, 5}}},
        {"steep, up then back down", {{10, 25}, {12, 4}, {14, 22}}},
        {"a column turning back", {{10, 2}, {10, 20}, {10, 5}}},
        {"a column turning back a row over", {{10, 2}, {10, 20}, {11, 5}}},
        {"a column turning back one row", {{10, 10}, {10, 15}, {10, 14}, {10, 16}}},
        {"flat, right then back left", {{2, 10}, {30, 12}, {5, 11}}},
        {"flat, left then back right", {{30, 10}, {2, 12}, {25, 11}}},
        {"a row turning back", {{2, 10}, {30, 10}, {5, 10}}},
        {"a row turning back one column", {{10, 10}, {12, 10}, {11, 10}, {13, 10}}},
        {"a row turning back a row over", {{2, 10}, {30, 10}, {5, 11}}},
        {"steep teeth", {{0, 5}, {1, 25}, {2, 5}, {3, 25}, {4, 5}, {6, 24}, {7, 6}}},
        {"flat teeth", {{5, 5}, {30, 7}, {6, 9}, {31, 11}, {4, 13}}},
        {"square corners", {{5, 5}, {5, 20}, {25, 20}, {25, 5}, {6, 5}}},
        {"corners a pixel off square", {{5, 5}, {5, 20}, {25, 21}, {26, 5}, {6, 4}}},
        {"steep into flat", {{5, 2}, {6, 20}, {30, 22}, {32, 3}}},
        {"flat into steep", {{2, 5}, {20, 7}, {22, 28}, {3, 26}}},
        {"steep, then a pixel sideways", {{10, 2}, {11, 20}, {12, 20}, {13, 3}}},
        {"sharp turns in a small space", {{10, 10}, {12, 11}, {10, 12}, {11, 10}, {13, 13}, {10, 11}}},
        {"flat, then steep back up over its last pixel", {{21, 23}, {24, 26}, {22, 23}}},
        {"a point repeated", {{5, 5}, {5, 5}, {15, 9}, {15, 9}, {6, 20}}},
        {"out at the left", {{10, 8}, {-6, 12}}},
        {"in from the left", {{-6, 12}, {10, 8}}},
        {"out at the right", {{30, 8}, {47, 18}}},
        {"in from the right", {{47, 18}, {30, 8}}},
        {"out at the top", {{12, 10}, {15, -9}}},
        {"in from the top", {{15, -9}, {12, 10}}},
        {"out at the bottom", {{12, 10}, {16, 40}}},
        {"in from the bottom", {{16, 40}, {12, 10}}},
        {"flat out at the top", {{2, 5}, {30, -4}}},
        {"flat out at the bottom", {{2, 25}, {30, 34}}},
        {"steep out at the left", {{4, 2}, {-3, 28}}},
        {"steep out at the right", {{36, 2}, {43, 28}}},
        {"across from side to side", {{-10, 4}, {50, 26}}},
        {"across from top to bottom", {{30, -10}, {8, 40}}},
        {"across a corner", {{-5, 5}, {5, -5}}},
        {"wholly outside", {{-5, -5}, {-2, 40}, {45, 35}, {45, -3}, {-4, -3}}},
        {"along the bounds", {{-1, -1}, {41, -1}, {41, 31}, {-1, 31}, {-1, 2}}},
        {"along the bitmap's edges", {{0, 0}, {39, 0}, {39, 29}, {0, 29}, {0, 1}}},
        {"out and back in at the left", {{8, 5}, {-6, 10}, {9, 15}}},
        {"out and back in at the right", {{30, 5}, {47, 10}, {31, 15}}},
        {"out and back in at the top", {{5, 8}, {10, -6}, {15, 9}}},
        {"out and back in at the bottom", {{5, 20}, {10, 36}, {15, 21}}},
        {"steep, down through the right and back", {{38, 10}, {45, 40}, {35, 70}}},
        {"steep, up through the right and back", {{39, 28}, {43, 20}, {39, 8}}},
        {"steep, down through the left and back", {{1, 5}, {-6, 20}, {0, 30}}},
        {"flat, right through the bottom and back", {{10, 28}, {40, 35}, {70, 25}}},
        {"flat, left through the top and back", {{30, 1}, {10, -6}, {-20, 4}}},
        {"flat, turning back and forth past the top", {{4, 1}, {3, 0}, {0, -2}, {2, 0}, {0, 2}}},
        {"flat, turning back and forth at the top", {{16, 1}, {17, 0}, {14, -2}, {16, 0}, {14, 2}, {15, 3}}},
        {"flat, turning back past the bottom", {{46, 9}, {6, 33}, {9, 30}, {2, 25}}},
        {"steep, up out at the left and back down", {{3, 27}, {-2, 8}, {4, 27}}},
        {"steep, clipped to nothing at a corner", {{-2, 29}, {0, 32}}},
        {"out at a corner and back", {{35, 25}, {45, 35}, {30, 28}}},
        {"far outside and back", {{5, 5}, {-100000, 20}, {20, 25}, {20, 100000}, {25, 8}}},
    };
    // Comparing with an empty string, not just testing for one, makes a failure print the
    // differing pixels; EXPECT lets the remaining cases run.
    for (const Case& c : cases)
        EXPECT_EQ(DifferingPixels(c.points), "") << c.name << ":" << Described(c.points);
}

// Short random polylines around and across the bitmap's edges.
TEST(QPainterLines, TheSamePixelsAsQtForRandomPolylines)
{
    // The fixed seed repeats the same polylines on every run with one standard library. Another
    // library may map the generator's numbers to ranges differently, so a failure has to be
    // reproduced from its printed points, not from its index.
    std::mt19937_64 random(20260305);
    // Both ends of each range are included: x runs from -8 to 48 and y from -8 to 38, so points
    // fall outside every side. A step of 0 both ways repeats a point.
    std::uniform_int_distribution<int> length(2, 7), across(-8, Width + 8), down(-8, Height + 8), step(-3, 3);
    int failed = 0;
    for (int polyline = 0; polyline < 4000; ++polyline) {
        // Braces evaluate from left to right, so x is drawn from the generator before y whatever
        // the compiler; the arguments of an ordinary call would have no fixed order.
        Polyline points{{across(random), down(random)}};
        // Counts the starting point too, so a polyline has one to six segments.
        const int n = length(random);
        // Some polylines take small steps, which turn back and join often.
        const bool small = polyline % 2;
        while (static_cast<int>(points.size()) < n) {
            if (small)
                points.push_back({points.back().x + step(random), points.back().y + step(random)});
            else
                points.push_back({across(random), down(random)});
        }
        const std::string differing = DifferingPixels(points);
        // The count goes up for every polyline that differs, but only the first ten are described;
        // the check after the loop gives the total.
        if (!differing.empty() && ++failed <= 10)
            ADD_FAILURE() << Described(points) << " differ at" << differing;
    }
    EXPECT_EQ(failed, 0) << "polylines that differ from QPainter's";
}

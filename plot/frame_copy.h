#pragma once

#include "field_plot.h"
#include "window_design.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// Copies the PlotWidth x PlotHeight plot bitmap into the PictureWidth x
// PictureHeight picture pixel for pixel, from the top-left corner, as far as both
// reach: 993 columns, rows 0 to 600. Rows lie the given number of pixels apart;
// the rest of the picture is left as it is.
void CopyFrame(const std::uint32_t* plotBitmap, std::ptrdiff_t plotPixelsPerRow, std::uint32_t* picture,
               std::ptrdiff_t picturePixelsPerRow);

// A part of the picture: columns Left to Left + Width - 1, rows Top to Top + Height - 1.
struct PictureRect {
    int Left, Top, Width, Height;
    bool operator==(const PictureRect&) const = default;
};

// Which part of the picture changed, gathered over one or more frames: per band
// of BandWidth columns, the rows from the first to the last that changed. So a
// moving pulse makes a few narrow bands rather than everything between it and a
// reflection of it, and a band costs no more to keep than two numbers.
class PictureChanges {
public:
    static constexpr int BandWidth = 32;
    // The columns a frame reaches; those right of them never change.
    static constexpr int Columns = std::min(PlotWidth, PictureWidth), Rows = std::min(PlotHeight, PictureHeight);
    static constexpr int Bands = (Columns + BandWidth - 1) / BandWidth;

    // Row `row` of band `band` changed.
    void Add(int band, int row)
    {
        Spans[band].First = std::min(Spans[band].First, row);
        Spans[band].Last = std::max(Spans[band].Last, row);
    }
    void Clear() { Spans.fill({}); }

    // The changed part of each band that changed, from the left.
    template <class Visit>
    void ForEachRect(Visit visit) const
    {
        for (int band = 0; band < Bands; ++band) {
            const RowSpan span = Spans[band];
            if (span.First <= span.Last) {
                const int left = band * BandWidth;
                visit(PictureRect{left, span.First, std::min(BandWidth, Columns - left), span.Last - span.First + 1});
            }
        }
    }

private:
    struct RowSpan { int First = Rows, Last = -1; };
    std::array<RowSpan, Bands> Spans{};
};

// CopyFrame that compares each row with the picture first: a row that is the
// same is not copied, and within a changed row only the bands that differ are.
// What it copies is added to `changes`.
void CopyFrameChanges(const std::uint32_t* plotBitmap, std::ptrdiff_t plotPixelsPerRow, std::uint32_t* picture,
                      std::ptrdiff_t picturePixelsPerRow, PictureChanges& changes);

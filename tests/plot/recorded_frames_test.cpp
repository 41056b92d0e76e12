// Frames pinned by digests of their pixels. The x87 column was recorded from the
// frames Qt's raster engine (QPainter) drew before the plot drew its own pixels,
// so the desktop's picture stays what it was; the binary64 column holds the
// double arithmetic's frames, which every IEEE machine must draw the same.
#include "plot_states.h"
#include "test_bitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace {

// As a field it gives a point no row at all, which ends the drawing with a different message from
// a row that is merely too large.
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
// Fields whose pixel rows are the ends of the 32-bit range.
constexpr double TopmostRow = (330.0 - INT_MIN) * 300, BottommostRow = (330.0 - INT_MAX) * 300;

// Takes the state by value, so the caller's own is untouched. The plot draws every fourth cell:
// point 500 is cell 2000. The point is not checked against the field's size.
SimulationState WithPoint(SimulationState state, int point, double field)
{
    state.EField[4 * point] = field;
    return state;
}

// Every drawn point alternately at the top and the bottom end of the coordinates.
SimulationState TeethToTheEnds()
{
    SimulationState state = Prepared(3);
    // The two constants invert row = 330 - field / 300. Odd points land on INT_MIN and even ones
    // on INT_MAX, so the rows of neighbours lie 2^32 - 1 apart, a difference that does not fit in
    // 32 bits.
    for (int point = 0; point < 995; ++point)
        state.EField[4 * point] = point % 2 ? TopmostRow : BottommostRow;
    return state;
}

struct Frame {
    const char* Name;
    // A function and not a state, so that a row can draw several frames into one bitmap.
    std::function<std::string(TestBitmap&)> Draw;
    std::string Message;
    std::uint64_t X87, Binary64;
};

// The state is made only when its row is drawn, so the steps behind it run inside that row's trace
// and the table holds no finished states.
std::function<std::string(TestBitmap&)> Of(std::function<SimulationState()> state)
{
    return [state](TestBitmap& bitmap) { return bitmap.Draw(state()); };
}

}  // namespace

TEST(RecordedFrames, PixelsMatchTheirDigests)
{
    // A failing frame is pinned by the pixels drawn before it stopped. Points 0 and 1 share a
    // digest, since a first segment needs both. Failing at point 994 gives the digest of the
    // complete steep teeth. For the messages, 1e12 / 300 is about 3.3e9, past 32 bits but within
    // 64, while -0x1p63 * 300 gives a row of about 2^63, past 64.
    const Frame frames[] = {
        {"zero field, default slab", Of([] { return Prepared(); }), "no error", 0xd438a9cb8c075c39, 0xd438a9cb8c075c39},
        {"pulse leaving the source", Of([] { return PulseInFlight(0, 0, 0, 400); }), "no error", 0xef64144903bee1b9, 0xef64144903bee1b9},
        {"pulse past a thin slab", Of([] { return PulseInFlight(0, 0, 0, 1500); }), "no error", 0x90abd8a2a46e14e4, 0x90abd8a2a46e14e4},
        {"er=4, 10 mm, pulse inside", Of([] { return PulseInFlight(2, 0, 4, 1500); }), "no error", 0x8ecfc4e024c876c0, 0x8ecfc4e024c876c0},
        {"er=4, 10 mm, echoes", Of([] { return PulseInFlight(2, 0, 4, 2600); }), "no error", 0xcfccbb72fc4e0b70, 0xcfccbb72fc4e0b70},
        {"er=16, 128 S/m, 120 mm", Of([] { return PulseInFlight(4, 8, 8, 2500); }), "no error", 0x3e615d77b0403287, 0x3e615d77b0403287},
        {"er=8, 16 S/m, 1/2 mm", Of([] { return PulseInFlight(3, 5, 9, 1300); }), "no error", 0x41752f2f7c4c0ab9, 0x41752f2f7c4c0ab9},
        {"er=2, 1 S/m, 80 mm", Of([] { return PulseInFlight(1, 1, 7, 4000); }), "no error", 0x4441efdd471e7376, 0x4441efdd471e7376},
        {"steep teeth inside the frame", Of([] { return Sawtooth(37, 101, 1500); }), "no error", 0x313b8790da2e605c, 0x313b8790da2e605c},
        {"small teeth", Of([] { return Sawtooth(3, 7, 300); }), "no error", 0x4c198ebb189dde34, 0x4c198ebb189dde34},
        {"teeth far past the bitmap", Of([] { return Sawtooth(7919, 2001, 3e5); }), "no error", 0x12774605a1470c38, 0x12774605a1470c38},
        {"teeth to the ends of the coordinates", Of(TeethToTheEnds), "no error", 0x96ea26e519359e8c, 0x96ea26e519359e8c},
        {"a stray frame, then a zero field",
         [](TestBitmap& bitmap) {
             // This frame's message is dropped; its pixels matter, because whatever the next frame
             // fails to paint over would change the digest.
             bitmap.Draw(Sawtooth(7919, 2001, 3e5));
             return bitmap.Draw(Prepared(9));
         },
         "no error", 0x2d50049f6e78976c, 0x2d50049f6e78976c},
        {"no coordinate at point 0", Of([] { return WithPoint(Sawtooth(37, 101, 1500), 0, Nan); }),
         "Invalid floating point operation", 0x9d96acceb88c1f05, 0x9d96acceb88c1f05},
        {"no coordinate at point 1", Of([] { return WithPoint(Sawtooth(37, 101, 1500), 1, Nan); }),
         "Invalid floating point operation", 0x9d96acceb88c1f05, 0x9d96acceb88c1f05},
        {"no coordinate at point 2", Of([] { return WithPoint(Sawtooth(37, 101, 1500), 2, Nan); }),
         "Invalid floating point operation", 0x3ca18021604ac5c4, 0x3ca18021604ac5c4},
        {"no coordinate at point 500", Of([] { return WithPoint(Sawtooth(37, 101, 1500), 500, Nan); }),
         "Invalid floating point operation", 0xce042f1e84b7114, 0xce042f1e84b7114},
        {"no coordinate at the last point", Of([] { return WithPoint(Sawtooth(37, 101, 1500), 994, Nan); }),
         "Invalid floating point operation", 0x313b8790da2e605c, 0x313b8790da2e605c},
        {"row past 32 bits at point 700", Of([] { return WithPoint(Sawtooth(3, 7, 300), 700, 1e12); }),
         "Range check error", 0x8e046d1caee0dc28, 0x8e046d1caee0dc28},
        {"row past 64 bits at point 300", Of([] { return WithPoint(PulseInFlight(2, 0, 4, 1500), 300, -0x1p63 * 300); }),
         "Integer overflow", 0x63cdd8c7398a0bc0, 0x63cdd8c7398a0bc0},
    };
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.Name);
        // A new white bitmap for each row keeps the digests independent of the table's order.
        TestBitmap bitmap;
        EXPECT_EQ(frame.Draw(bitmap), frame.Message);
        // Checked even when the message was wrong, and printed in hex so that it can be compared
        // with the table.
        EXPECT_EQ(bitmap.Hash(), ExtendedIsX87 ? frame.X87 : frame.Binary64)
            << std::hex << "digest 0x" << bitmap.Hash();
    }
}

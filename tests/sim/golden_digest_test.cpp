// The fields after a few thousand steps, pinned by a digest of their bits: one
// set for the x87 extended arithmetic, one for double, which every IEEE machine
// (x86-64 built with FDTD_NO_EXTENDED, arm64, ...) must reproduce exactly.
#include "prepared_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <span>

namespace {

// FNV-1a over the bit patterns, least significant byte first, so the digest does
// not depend on the machine's byte order.
class Digest {
public:
    void Add(double value)
    {
        std::uint64_t bits;  // not std::bit_cast: emscripten's libc++ lacks it
        std::memcpy(&bits, &value, sizeof bits);
        for (int byte = 0; byte < 8; ++byte) {
            Value ^= (bits >> (8 * byte)) & 0xff;
            Value *= 0x100000001b3;
        }
    }
    void Add(std::span<const double> values)
    {
        for (double value : values)
            Add(value);
    }
    std::uint64_t Value = 0xcbf29ce484222325;
};

std::uint64_t EvolutionDigest(const SimulationState& s)
{
    Digest digest;
    digest.Add(s.EField);
    digest.Add(s.HField);
    for (double value : {s.SimTime, s.LeftStore1, s.LeftStore2, s.RightStore1, s.RightStore2})
        digest.Add(value);
    return digest.Value;
}

struct Slab { int permittivity, conductivity, thickness; };

}  // namespace

TEST(GoldenDigest, FieldsAfterAFewThousandSteps)
{
    struct Row {
        const char* name;
        Slab first;
        int steps;
        int secondRunAt;  // a second PrepareRun before this step; -1: none
        Slab second;
        std::uint64_t x87, binary64;
    };
    const Row rows[] = {
        {"er=1, 0 S/m, 1 mm", {0, 0, 0}, 3000, -1, {}, 0x6c3e1df592e0df0a, 0x9e054fb4bc0a0c65},
        {"er=4, 1 S/m, 10 mm", {2, 1, 4}, 4000, -1, {}, 0xd31afeab405a7b72, 0xbe887cf2276b6276},
        {"er=16, 128 S/m, 120 mm", {4, 8, 8}, 3000, -1, {}, 0x99677ed34329b126, 0x08da94ea3e27f59d},
        {"er=2, 0 S/m, 20 mm, then er=8, 16 S/m, 1/2 mm", {1, 0, 5}, 4000, 1500, {3, 5, 9},
         0x2e2c1ffb4e06fc00, 0x0432aab069375e3b},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimulationState state = Prepared(row.first.permittivity, row.first.conductivity, row.first.thickness);
        for (int step = 0; step < row.steps; ++step) {
            if (step == row.secondRunAt)
                PrepareRun(state, PermittivityChoices[row.second.permittivity],
                           ConductivityChoices[row.second.conductivity], ThicknessChoices[row.second.thickness]);
            FDTD_OneIteration(state);
        }
        EXPECT_EQ(EvolutionDigest(state), ExtendedIsX87 ? row.x87 : row.binary64)
            << std::hex << "digest 0x" << EvolutionDigest(state);
    }
}

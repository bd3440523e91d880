// The fixed-point sine, vector direction, tangent search and integer length of rotated text.
#include "gr2k/text/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace tavl::gr {
namespace {

// Pins down the integer arithmetic behind rotated text. Sines are scaled by 16384 and tangents by
// 32767, the latter in steps of a tenth of a degree from 0 to 44.9. The tests go from the tables
// to the functions and concentrate on rounding, quadrant signs and the extremes of 32-bit input.
TEST(AnglesTest, TablesHoldTheListedValues) {
    const auto sine = SineTable();
    EXPECT_EQ(sine[0], 0);
    EXPECT_EQ(sine[1], 286);
    EXPECT_EQ(sine[2], 572);
    EXPECT_EQ(sine[89], 16382);
    EXPECT_EQ(sine[90], 16384);
    const auto tangent = TangentTable();
    EXPECT_EQ(tangent[0], 0);
    // The search needs strictly rising entries, or a tangent would not have a single place in the
    // table.
    for (int i = 1; i < 450; ++i) ASSERT_GT(tangent[i], tangent[i - 1]) << i;
    EXPECT_EQ(tangent[449], std::lround(std::tan(44.9 * std::numbers::pi / 180) * 32767));
}

TEST(AnglesTest, SineAndCosineOfWholeDegrees) {
    struct Case {
        int degrees;
        int sine;
        int cosine;
    };
    // Angles outside one turn, negative ones included, are reduced first: 720030 degrees is 2000
    // turns plus 30.
    const Case cases[] = {{0, 0, 16384},    {30, 8192, 14189},   {90, 16384, 0},     {180, 0, -16384},
                          {270, -16384, 0}, {360, 0, 16384},     {-90, -16384, 0},   {-30, -8192, 14189},
                          {450, 16384, 0},  {-720, 0, 16384},    {720 * 1000 + 30, 8192, 14189}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(FixedSine(c.degrees), c.sine);
        EXPECT_EQ(FixedCosine(c.degrees), c.cosine);
    }
    // The minimum has no positive counterpart in 32 bits. Its remainder is -128, so it must equal
    // the sine of 232 degrees.
    EXPECT_EQ(FixedSine(std::numeric_limits<int32_t>::min()), FixedSine(std::numeric_limits<int32_t>::min() % 360 + 360));
}

TEST(AnglesTest, VectorDirectionsInWholeDegrees) {
    struct Case {
        int x;
        int y;
        int angle;
    };
    // Results round to the nearest degree in the range -179 to 180: (-10, -1) lies at about -174.3
    // and gives -174, while (10, -1) lies at about -5.7 and gives -6. The negative x axis is 180,
    // not -180.
    const Case cases[] = {{10, 10, 45},       {-10, 0, 180},     {0, -5, -90},      {10, 0, 0},
                          {0, 7, 90},         {-10, 10, 135},    {-10, -10, -135},  {10, -10, -45},
                          {-10, -1, -174},    {10, -1, -6},      {1000, 577, 30},   {-32768, 0, 180},
                          {-32768, -32768, -135}, {-32768, 1, 180}, {1, -32768, -90}, {32767, -32768, -45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(VectorAngle(c.x, c.y), c.angle);
    }
    // Every whole degree comes back from its own direction.
    for (int degrees = -179; degrees <= 180; ++degrees) {
        const double radians = degrees * std::numbers::pi / 180;
        // At a length of 30000, rounding the coordinates shifts the direction by under 0.002
        // degrees, far too little to change the whole degree.
        const auto x = static_cast<int32_t>(std::lround(std::cos(radians) * 30000));
        const auto y = static_cast<int32_t>(std::lround(std::sin(radians) * 30000));
        EXPECT_EQ(VectorAngle(x, y), degrees);
    }
}

TEST(AnglesTest, TangentSearchStaysInsideTheTable) {
    EXPECT_EQ(TangentSearch(0, 450, 0), 0);
    // The last entry is about 32653, so 32767 lies beyond it and must stop at index 449.
    EXPECT_EQ(TangentSearch(0, 450, 32767), 449);
    EXPECT_EQ(TangentSearch(0, 450, std::numeric_limits<int32_t>::max()), 449);
    // A count larger than the table must not carry the search past its end.
    EXPECT_EQ(TangentSearch(0, 4500, 32767), 449);
    const auto tangent = TangentTable();
    // One above an entry is still below the next, as neighbours differ by at least 57, so the
    // search must settle on the lower index.
    for (int i = 1; i < 450; i += 7) EXPECT_EQ(TangentSearch(0, 450, tangent[i] + 1), i) << i;
}

TEST(AnglesTest, IntegerHypotIsTheSmallestCoveringLength) {
    EXPECT_EQ(IntegerHypot(3, 4), 5);
    EXPECT_EQ(IntegerHypot(-7, 0), 7);
    EXPECT_EQ(IntegerHypot(0, -9), 9);
    EXPECT_EQ(IntegerHypot(1, 1), 2);
    // Squares beyond 32 bits.
    EXPECT_EQ(IntegerHypot(300000, 400000), 500000);
    // The sum of squares exceeds a perfect square by one, so the length rounds up. A double cannot
    // hold that extra one at this size.
    EXPECT_EQ(IntegerHypot(2000000000, 1), 2000000001);
    // The result needs more than 32 bits, since this length is one above the largest int32_t.
    EXPECT_EQ(IntegerHypot(std::numeric_limits<int32_t>::min(), 0), 2147483648LL);
}

TEST(AnglesTest, ScaleAndRatio) {
    EXPECT_FLOAT_EQ(ScaleFloat(0.5f, 300), 150.0f);
    EXPECT_FLOAT_EQ(RatioFloat(1, 4), 0.25f);
    // A zero divisor gives 0 instead of infinity.
    EXPECT_FLOAT_EQ(RatioFloat(5, 0), 0.0f);
}

}  // namespace
}  // namespace tavl::gr

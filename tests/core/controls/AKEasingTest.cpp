/*
 * Checks AKEasing::getEaseValue(method, t, b, c, d), which maps time t within a duration d onto a
 * value running from start b by change c, for each of the kMethodCount curves. Two tables pin
 * every curve at its middle and at four inner times, plus a scaled case and a point past the end.
 * The remaining tests cover exact ends, unknown methods, overshoot, time beyond d, zero change and
 * zero duration.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/controls/AKEasing.h"

using AKEasing::getEaseValue;

// Every curve at its start, its middle and its end: the middle values are
// those of the published equations with b = 0, c = 1, d = 1.
struct MidPoint {
    int method;
    double middle;
};

// One row per method, in method order; the assertion below ties the row count to kMethodCount.
static const MidPoint kMidPoints[] = {
    {0, 0.5},
    {1, 0.25},
    {2, 0.75},
    {3, 0.5},
    {4, 0.125},
    {5, 0.875},
    {6, 0.5},
    {7, 0.0625},
    {8, 0.9375},
    {9, 0.5},
    {10, 0.03125},
    {11, 0.96875},
    {12, 0.5},
    {13, 1 - std::sqrt(0.5)},
    {14, std::sqrt(0.5)},
    {15, 0.5},
    {16, 0.03125},
    {17, 0.96875},
    {18, 0.5},
    {19, 1 - std::sqrt(0.75)},
    {20, std::sqrt(0.75)},
    {21, 0.5},
    {22, -0.015625},
    {23, 1.015625},
    {24, 0.5},
    {25, -0.0876975},
    {26, 1.0876975},
    {27, 0.5},
    {28, 0.234375},
    {29, 0.765625},
    {30, 0.5},
};

TEST(AKEasing, AllCurvesAtKeyPoints) {
    ASSERT_EQ(std::size(kMidPoints), size_t(AKEasing::kMethodCount));
    for (const MidPoint &m : kMidPoints) {
        // The tolerance is 1e-6 because the rows for 25 and 26 are given to seven places.
        EXPECT_NEAR(getEaseValue(m.method, 0.5, 0, 1, 1), m.middle, 1e-6) << "method " << m.method;
        // Start and end with another start, change and duration.
        EXPECT_NEAR(getEaseValue(m.method, 0, 10, 5, 2), 10, 1e-9) << "method " << m.method;
        EXPECT_NEAR(getEaseValue(m.method, 2, 10, 5, 2), 15, 1e-9) << "method " << m.method;
        // A microsecond-scale duration running from 300 by −200 must end on 100.
        EXPECT_NEAR(getEaseValue(m.method, 150000, 300, -200, 150000), 100, 1e-9) << "method " << m.method;
    }
}

// Every curve's values between its ends, scaled, and past its end, as the
// published equations give them (to 12 digits): at t = 0.1, 0.35, 0.6 and 0.9
// with b = 0, c = 1, d = 1; at t = 1.2 with b = 10, c = -7, d = 3.3; and at
// t = 1.25 with b = 0, c = 1, d = 1, where no curve stops at its end (NAN:
// the circle has no value there).
struct CurveValues {
    int method;
    double inside[4];
    double scaled;
    double past;
};

// The scaled column is at t = 1.2 of d = 3.3 from 10 by −7, so every curve is also checked at a
// fraction that is not one of the table times.
static const CurveValues kCurveValues[] = {
    {0, {0.1, 0.35, 0.6, 0.9}, 7.45454545455, 1.25},
    {1, {0.01, 0.1225, 0.36, 0.81}, 9.07438016529, 1.5625},
    {2, {0.19, 0.5775, 0.84, 0.99}, 5.8347107438, 0.9375},
    {3, {0.02, 0.245, 0.68, 0.98}, 8.14876033058, 0.875},
    {4, {0.001, 0.042875, 0.216, 0.729}, 9.6634109692, 1.953125},
    {5, {0.271, 0.725375, 0.936, 0.999}, 4.80390683696, 1.015625},
    {6, {0.004, 0.1715, 0.744, 0.996}, 8.65364387678, 1.0625},
    {7, {0.0001, 0.01500625, 0.1296, 0.6561}, 9.8776039888, 2.44140625},
    {8, {0.3439, 0.82149375, 0.9744, 0.9999}, 4.14794071443, 0.99609375},
    {9, {0.0008, 0.12005, 0.7952, 0.9992}, 9.02083191039, 0.96875},
    {10, {1e-05, 0.0052521875, 0.07776, 0.59049}, 9.95549235956, 3.0517578125},
    {11, {0.40951, 0.8839709375, 0.98976, 0.99999}, 3.73050772737, 1.0009765625},
    {12, {0.00016, 0.084035, 0.83616, 0.99984}, 9.28787775301, 1.015625},
    {13, {0.0123116594049, 0.147359835646, 0.412214747708, 0.84356553496}, 8.88877472982, 1.38268343237},
    {14, {0.15643446504, 0.522498564716, 0.809016994375, 0.987688340595}, 6.21551427781, 0.923879532511},
    {15, {0.0244717418524, 0.27300475013, 0.654508497187, 0.975528258148}, 7.95395254551, 0.853553390593},
    {16, {0.001953125, 0.011048543456, 0.0625, 0.5}, 9.91499340647, 5.65685424949},
    {17, {0.5, 0.911611652352, 0.984375, 0.998046875}, 3.56291589288, 0.999827366508},
    {18, {0.001953125, 0.0625, 0.875, 0.998046875}, 9.47146086807, 0.999984741211},
    {19, {0.00501256289338, 0.0632503002402, 0.2, 0.564110105646}, 9.52078685107, NAN},
    {20, {0.435889894354, 0.759934207679, 0.916515138991, 0.994987437107}, 4.60027548912, 0.968245836552},
    {21, {0.0101020514434, 0.142928578573, 0.8, 0.989897948557}, 8.90222004759, 0.933012701892},
    {22, {0.001953125, 0.00552427172802, -0.03125, -0.25}, 9.9384778348, 2.82842712475},
    {23, {1.25, 0.955805826176, 0.984375, 0.998046875}, 3.13271245169, 0.999913683254},
    {24, {0.000339156597006, -0.03125, 1.1174615776, 0.999660843403}, 10.4154598203, 1.00000762939},
    {25, {-0.01431422, -0.0926133075, -0.02902752, 0.59117202}, 10.6656940045, 2.6178046875},
    {26, {0.40882798, 0.9769961425, 1.09935168, 1.01431422}, 3.04991152517, 1.1485609375},
    {27, {-0.037518552, -0.01922584825, 0.910074208, 1.037518552}, 9.96377098723, 1.54904553125},
    {28, {0.011875, 0.16734375, 0.09, 0.924375}, 8.6875, 0.52734375},
    {29, {0.075625, 0.92640625, 0.7725, 0.988125}, 3, 1.64453125},
    {30, {0.03, 0.1596875, 0.65125, 0.97}, 8.46875, 2.1171875},
};

TEST(AKEasing, EveryCurveFollowsItsEquationInsideAndPastItsEnds) {
    // Like the middle-point table, this one must have exactly one row per curve.
    ASSERT_EQ(std::size(kCurveValues), size_t(AKEasing::kMethodCount));
    const double ts[] = {0.1, 0.35, 0.6, 0.9};
    for (const CurveValues &row : kCurveValues) {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(getEaseValue(row.method, ts[i], 0, 1, 1), row.inside[i], 1e-9)
                << "method " << row.method << " t " << ts[i];
        EXPECT_NEAR(getEaseValue(row.method, 1.2, 10, -7, 3.3), row.scaled, 1e-9) << "method " << row.method;
        // Past the end, at t = 1.25, no curve is clamped; row 19 expects NaN and is checked with
        // isnan, because NaN never compares near anything.
        const double past = getEaseValue(row.method, 1.25, 0, 1, 1);
        if (std::isnan(row.past))
            EXPECT_TRUE(std::isnan(past)) << "method " << row.method;
        else
            EXPECT_NEAR(past, row.past, 1e-9) << "method " << row.method;
    }
}

TEST(AKEasing, ElasticAndExponentialEndsAreExact) {
    // Exact equality, not a tolerance: these curves must hit b and b + c bit for bit at t = 0 and
    // t = d.
    for (int method : {16, 17, 18, 22, 23, 24}) {
        EXPECT_EQ(getEaseValue(method, 0, 0.1, 0.7, 3.3), 0.1) << method;
        EXPECT_EQ(getEaseValue(method, 3.3, 0.1, 0.7, 3.3), 0.1 + 0.7) << method;
    }
}

TEST(AKEasing, UnknownMethodIsZero) {
    // Method numbers outside 0 to 30 give 0, not b or b + c.
    EXPECT_EQ(getEaseValue(31, 1, 5, 5, 2), 0.0);
    EXPECT_EQ(getEaseValue(-1, 1, 5, 5, 2), 0.0);
}

TEST(AKEasing, BackCurvesOvershoot) {
    // 26 exceeds 1 at t = 0.8 and 25 dips below 0 at t = 0.2, matching their rows in kCurveValues.
    EXPECT_GT(getEaseValue(26, 0.8, 0, 1, 1), 1.0);
    EXPECT_LT(getEaseValue(25, 0.2, 0, 1, 1), 0.0);
}

TEST(AKEasing, TimeIsNotLimited) {
    // Method 1 at t = 2 of d = 1 gives 3 + 1 · 2² = 7, so t is not cut back to d.
    EXPECT_DOUBLE_EQ(getEaseValue(1, 2, 3, 1, 1), 3 + 4);
}

TEST(AKEasing, NoChangeStaysAtTheStartOnEveryCurve) {
    // Curves 23 and 24 have no amplitude to swing with when nothing changes:
    // they stay at the start like the rest.
    for (int method = 0; method < AKEasing::kMethodCount; ++method) {
        for (double t : {0.0, 0.1, 0.5, 0.77, 1.0}) {
            // With c = 0, every t must give exactly b = 42, and no curve may produce NaN.
            const double v = getEaseValue(method, t, 42, 0, 1);
            EXPECT_FALSE(std::isnan(v)) << method << " " << t;
            EXPECT_NEAR(v, 42, 1e-12) << method << " " << t;
        }
    }
}

TEST(AKEasing, NoDurationGivesTheEnd) {
    for (int method = 0; method < AKEasing::kMethodCount; ++method) {
        // A duration of 0 or −1 returns b + c = 15 whatever t is.
        EXPECT_EQ(getEaseValue(method, 0, 10, 5, 0), 15) << method;
        EXPECT_EQ(getEaseValue(method, 3, 10, 5, -1), 15) << method;
    }
}

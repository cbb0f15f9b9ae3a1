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
        EXPECT_NEAR(getEaseValue(m.method, 0.5, 0, 1, 1), m.middle, 1e-6) << "method " << m.method;
        // Start and end with another start, change and duration.
        EXPECT_NEAR(getEaseValue(m.method, 0, 10, 5, 2), 10, 1e-9) << "method " << m.method;
        EXPECT_NEAR(getEaseValue(m.method, 2, 10, 5, 2), 15, 1e-9) << "method " << m.method;
        EXPECT_NEAR(getEaseValue(m.method, 150000, 300, -200, 150000), 100, 1e-9) << "method " << m.method;
    }
}

TEST(AKEasing, ElasticAndExponentialEndsAreExact) {
    for (int method : {16, 17, 18, 22, 23, 24}) {
        EXPECT_EQ(getEaseValue(method, 0, 0.1, 0.7, 3.3), 0.1) << method;
        EXPECT_EQ(getEaseValue(method, 3.3, 0.1, 0.7, 3.3), 0.1 + 0.7) << method;
    }
}

TEST(AKEasing, UnknownMethodIsZero) {
    EXPECT_EQ(getEaseValue(31, 1, 5, 5, 2), 0.0);
    EXPECT_EQ(getEaseValue(-1, 1, 5, 5, 2), 0.0);
}

TEST(AKEasing, BackCurvesOvershoot) {
    EXPECT_GT(getEaseValue(26, 0.8, 0, 1, 1), 1.0);
    EXPECT_LT(getEaseValue(25, 0.2, 0, 1, 1), 0.0);
}

TEST(AKEasing, TimeIsNotLimited) {
    EXPECT_DOUBLE_EQ(getEaseValue(1, 2, 3, 1, 1), 3 + 4);
}

TEST(AKEasing, NoChangeStaysAtTheStartOnEveryCurve) {
    // Curves 23 and 24 have no amplitude to swing with when nothing changes:
    // they stay at the start like the rest.
    for (int method = 0; method < AKEasing::kMethodCount; ++method) {
        for (double t : {0.0, 0.1, 0.5, 0.77, 1.0}) {
            const double v = getEaseValue(method, t, 42, 0, 1);
            EXPECT_FALSE(std::isnan(v)) << method << " " << t;
            EXPECT_NEAR(v, 42, 1e-12) << method << " " << t;
        }
    }
}

TEST(AKEasing, NoDurationGivesTheEnd) {
    for (int method = 0; method < AKEasing::kMethodCount; ++method) {
        EXPECT_EQ(getEaseValue(method, 0, 10, 5, 0), 15) << method;
        EXPECT_EQ(getEaseValue(method, 3, 10, 5, -1), 15) << method;
    }
}

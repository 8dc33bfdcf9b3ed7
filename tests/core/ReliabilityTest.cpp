// The F distribution's quantiles as Boost.Math gives them, against the printed tables of the
// F distribution (two decimals), and Feldt's interval of alpha built from them.

#include "Reliability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

using namespace quendral;

namespace {

struct TableValue {
    double probability;
    double df1;
    double df2;
    double printed;  // as the tables print it, to two decimals
};

void PrintTo(const TableValue& v, std::ostream* os)
{
    *os << "F(" << v.probability << "; " << v.df1 << ", " << v.df2 << ") = " << v.printed;
}

class FTable : public ::testing::TestWithParam<TableValue> { };

TEST_P(FTable, QuantileRoundsToThePrintedValue)
{
    const TableValue& v = GetParam();
    const std::optional<double> quantile = fQuantile(v.probability, v.df1, v.df2);
    ASSERT_TRUE(quantile);
    EXPECT_NEAR(*quantile, v.printed, 0.005);
    // The tables print upper quantiles only; the lower ones are their reciprocals with the
    // degrees of freedom swapped.
    const std::optional<double> lower = fQuantile(1 - v.probability, v.df2, v.df1);
    ASSERT_TRUE(lower);
    EXPECT_NEAR(*lower * *quantile, 1, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Printed, FTable,
    ::testing::Values(TableValue{0.95, 1, 10, 4.96}, TableValue{0.95, 5, 10, 3.33},
        TableValue{0.95, 10, 10, 2.98}, TableValue{0.95, 2, 20, 3.49},
        TableValue{0.95, 4, 30, 2.69}, TableValue{0.95, 3, 60, 2.76},
        TableValue{0.975, 1, 10, 6.94}, TableValue{0.975, 5, 10, 4.24},
        TableValue{0.975, 10, 10, 3.72}, TableValue{0.975, 2, 20, 4.46},
        TableValue{0.975, 20, 20, 2.46}, TableValue{0.975, 30, 120, 1.69},
        TableValue{0.99, 1, 10, 10.04}, TableValue{0.99, 5, 10, 5.64},
        TableValue{0.99, 10, 10, 4.85}, TableValue{0.99, 2, 20, 5.85},
        TableValue{0.99, 4, 30, 4.02}, TableValue{0.99, 3, 60, 4.13}));

TEST(FQuantile, IsEmptyOutsideItsDomain)
{
    EXPECT_FALSE(fQuantile(0, 5, 10));
    EXPECT_FALSE(fQuantile(1, 5, 10));
    EXPECT_FALSE(fQuantile(0.5, 0, 10));
    EXPECT_FALSE(fQuantile(0.5, 5, -1));
    EXPECT_FALSE(fQuantile(std::numeric_limits<double>::quiet_NaN(), 5, 10));
    // Very many degrees of freedom, as for 100,000 participants of all 348 options: the
    // distribution narrows around 1.
    const std::optional<double> wide = fQuantile(0.975, 99999, 99999.0 * 347);
    ASSERT_TRUE(wide);
    EXPECT_GT(*wide, 1);
    EXPECT_LT(*wide, 1.02);
}

struct FeldtCase {
    const char* name;
    double alpha;
    std::uint64_t participants;
    int items;
    double lower;  // from the printed F values
    double upper;
};

void PrintTo(const FeldtCase& c, std::ostream* os)
{
    *os << c.name;
}

class Feldt : public ::testing::TestWithParam<FeldtCase> { };

TEST_P(Feldt, IsOneMinusTheErrorShareTimesTheFQuantiles)
{
    const FeldtCase& c = GetParam();
    const std::optional<AlphaInterval> interval = feldtInterval(c.alpha, c.participants, c.items);
    ASSERT_TRUE(interval);
    // The printed F values have two decimals; (1 - alpha) scales their rounding.
    const double tolerance = 0.005 * (1 - c.alpha) + 1e-9;
    EXPECT_NEAR(interval->lower, c.lower, tolerance);
    EXPECT_NEAR(interval->upper, c.upper, tolerance * 1.5);
    EXPECT_LT(interval->lower, c.alpha);
    EXPECT_GT(interval->upper, c.alpha);
}

// n = 11 and k = 2: F(0.975; 10, 10) = 3.72, F(0.025; 10, 10) = 1/3.72. n = 21 and k = 2:
// F(0.975; 20, 20) = 2.46. n = 31 and k = 5: F(0.975; 30, 120) = 1.69, F(0.025; 30, 120)
// = 1/F(0.975; 120, 30) = 1/1.87.
INSTANTIATE_TEST_SUITE_P(Printed, Feldt,
    ::testing::Values(FeldtCase{"Eleven", 0.8, 11, 2, 1 - 0.2 * 3.72, 1 - 0.2 / 3.72},
        FeldtCase{"TwentyOne", 0.8, 21, 2, 1 - 0.2 * 2.46, 1 - 0.2 / 2.46},
        FeldtCase{"ThirtyOne", 0.9, 31, 5, 1 - 0.1 * 1.69, 1 - 0.1 / 1.87},
        FeldtCase{"NegativeAlpha", -0.5, 11, 2, 1 - 1.5 * 3.72, 1 - 1.5 / 3.72}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FeldtInterval, NeedsTwoParticipantsAndTwoItems)
{
    EXPECT_FALSE(feldtInterval(0.8, 1, 10));
    EXPECT_FALSE(feldtInterval(0.8, 10, 1));
    EXPECT_FALSE(feldtInterval(std::numeric_limits<double>::quiet_NaN(), 10, 10));
    EXPECT_TRUE(feldtInterval(0.8, 2, 2));
}

}  // namespace

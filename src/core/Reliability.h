#pragma once

// How far a course's reliability figure can be trusted: Feldt's confidence interval of
// KR-20 (Cronbach's alpha), from the quantiles of Fisher's F distribution as Boost.Math
// computes them.

#include <cstdint>
#include <optional>

namespace quendral {

// The value below which the share `probability` of an F(df1, df2) distribution lies; none
// where the distribution or the probability is out of range.
std::optional<double> fQuantile(double probability, double df1, double df2);

struct AlphaInterval {
    double lower = 0;
    double upper = 0;
};

// Feldt's 95 % interval of `alpha` from n participants and k items: with df1 = n - 1 and
// df2 = (n - 1)(k - 1), from 1 - (1 - alpha) F(0.975) to 1 - (1 - alpha) F(0.025). None
// below two participants or two items.
std::optional<AlphaInterval> feldtInterval(double alpha, std::uint64_t participants, int items);

}  // namespace quendral

#include "Reliability.h"

#include <boost/math/distributions/fisher_f.hpp>

#include <cmath>
#include <exception>

namespace quendral {

std::optional<double> fQuantile(double probability, double df1, double df2)
{
    if (!(probability > 0 && probability < 1 && df1 > 0 && df2 > 0))
        return std::nullopt;
    try {
        const double value = boost::math::quantile(
            boost::math::fisher_f_distribution<double>(df1, df2), probability);
        if (std::isfinite(value))
            return value;
    } catch (const std::exception&) {
        // Boost reports a quantile it cannot reach by an exception; the figure stays empty.
    }
    return std::nullopt;
}

std::optional<AlphaInterval> feldtInterval(double alpha, std::uint64_t participants, int items)
{
    if (participants < 2 || items < 2 || !std::isfinite(alpha))
        return std::nullopt;
    const double df1 = double(participants - 1);
    const double df2 = df1 * double(items - 1);
    const std::optional<double> high = fQuantile(0.975, df1, df2);
    const std::optional<double> low = fQuantile(0.025, df1, df2);
    if (!high || !low)
        return std::nullopt;
    return AlphaInterval{1 - (1 - alpha) * *high, 1 - (1 - alpha) * *low};
}

}  // namespace quendral

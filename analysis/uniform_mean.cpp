#include "uniform_mean.h"

#include <cmath>

namespace hxpp::analysis {

double poisson_sqrt_mean(double lambda) {
  if (!(lambda > 0)) return 0;
  if (lambda >= 1e4) {
    // The asymptotic series; its next term is below 1e-16 of the value here.
    const double l2 = lambda * lambda;
    return std::sqrt(lambda) * (1 - 1 / (8 * lambda) - 7 / (128 * l2) - 33 / (1024 * l2 * lambda));
  }
  // The sum over counts within 12 standard deviations of the mean.
  const double spread = 12 * std::sqrt(lambda) + 10;
  const double lo = std::fmax(1, std::floor(lambda - spread)), hi = std::ceil(lambda + spread);
  const double log_lambda = std::log(lambda);
  double sum = 0;
  for (double k = lo; k <= hi; k += 1)
    sum += std::sqrt(k) * std::exp(k * log_lambda - lambda - std::lgamma(k + 1));
  return sum;
}

std::vector<double> uniform_mean_lhat(const std::vector<double> &t, std::int64_t n, double area) {
  constexpr double library_pi = 3.14159265;  // L-hat's own
  constexpr double circle = 3.141592653589793;
  std::vector<double> mean(t.size(), 0.0);
  if (n < 2 || !(area > 0)) return mean;
  const double nn = static_cast<double>(n);
  const double unit = std::sqrt(2 * area / (nn * nn * library_pi));
  const double pairs = nn * (nn - 1) / 2;
  for (std::size_t b = 0; b < t.size(); ++b)
    mean[b] = unit * poisson_sqrt_mean(pairs * circle * t[b] * t[b] / area);
  return mean;
}

}  // namespace hxpp::analysis

// The mean of L-hat under the uniform model (n points placed independently
// and uniformly), the centre the MAD and DCLF tests and the plots use for
// that model.
//
// L-hat carries the pair factor 2 / n^2, so K-hat = pi L-hat^2 has mean
// (n - 1) / n pi t^2 (the isotropic correction makes the weighted pair count
// unbiased), and L-hat itself is the square root of a pair count: with
// lambda(t) = n (n - 1) / 2 pi t^2 / |W| pairs expected closer than t and
// one pair worth u = sqrt(2 |W| / (n^2 pi)), L-hat(t) is about u sqrt(N),
// N ~ Poisson(lambda(t)). Its mean u E[sqrt(N)] tends to sqrt((n - 1) / n) t
// where many pairs are closer than t, and lies below it where few are (at
// small t, where L-hat is mostly 0). The edge weights are taken as 1, which
// keeps the mean and slightly understates the spread; checked against the
// mean of simulated curves (tests/analysis/uniform_mean_test.cpp).
#ifndef HXPP_ANALYSIS_UNIFORM_MEAN_H
#define HXPP_ANALYSIS_UNIFORM_MEAN_H

#include <cstdint>
#include <vector>

namespace hxpp::analysis {

// E[sqrt(N)] for N ~ Poisson(lambda), lambda >= 0.
double poisson_sqrt_mean(double lambda);

// The uniform model's mean of L-hat at the bin ends t for n points in a
// region of the given area (the library's pi in L-hat = sqrt(K-hat / pi)).
std::vector<double> uniform_mean_lhat(const std::vector<double> &t, std::int64_t n, double area);

}  // namespace hxpp::analysis

#endif

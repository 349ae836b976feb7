// Edge-corrected estimates of a distance distribution function (G or F)
// from each observation's distance d_i (to the nearest data point) and its
// distance b_i to the boundary, at bin ends t_0 < t_1 < ... < t_{m-1}, with
// t_{-1} = 0 and a bin -1 for distances at or below 0. Distance v falls in
// the bin k with t_{k-1} < v <= t_k (Baddeley and Gill 1997; the histogram
// form of spatstat's Gest and Fest, whose numbers it reproduces):
//
// - reduced sample (border): rs(t_k) = #{i : d_i <= t_k, b_i > t_{k-1},
//   d_i <= b_i} / #{i : b_i > t_{k-1}} (NaN when no b_i exceeds t_{k-1});
// - Kaplan-Meier: with o_i = min(d_i, b_i) observed (uncensored) when
//   d_i <= b_i, km(t_k) = 1 - prod_{j <= k} (1 - D_j / N_j) over the bins
//   j = -1 .. k, D_j the uncensored o_i in bin j, N_j the o_i in bin j or
//   later (a bin with N_j = 0 contributes 1);
// - Hanisch (1984), for G: the uncensored d_i weighted by 1 / A(t_{k(d_i)}),
//   A(r) the area of the points at least r inside, k(d_i) the bin of d_i,
//   han(t_k) = sum over d_i <= t_k / sum over all uncensored (the weights
//   form that ratio, so the intensity estimate cancels).
#ifndef HXPP_SUMMARY_CDF_H
#define HXPP_SUMMARY_CDF_H

#include <cstdint>
#include <functional>
#include <vector>

namespace hxpp::summary {

// The bin of v for bin ends t[0 .. m-1] (scale s = m_requested / rmax gives
// t_k = (k + 1) / s): -1 for v <= 0, m for v > t[m-1] or NaN.
std::int32_t bin_of(double v, const double *t, std::int32_t m, double s);

// The bins of v[0 .. n-1].
std::vector<std::int32_t> bins_of(const double *v, std::int64_t n, const double *t,
                                  std::int32_t m, double s);

// rs and km (each m values, either may be null) from n pairs (d_i, b_i);
// b_bins, when given, holds the bins of the b_i (bins_of), for boundary
// distances that stay fixed from call to call (F's test points).
void border_and_km(const double *d, const double *b, std::int64_t n, const double *t,
                   std::int32_t m, double s, double *rs, double *km,
                   const std::int32_t *b_bins = nullptr);

// The Hanisch estimate (m values) from n pairs; eroded(k) is A at bin end
// t_k for k >= -1 (t_{-1} = 0), for any k a distance falls in; bins with
// A <= 0 add nothing.
void hanisch(const double *d, const double *b, std::int64_t n, const double *t, std::int32_t m,
             double s, const std::function<double(std::int64_t)> &eroded, double *han);

}  // namespace hxpp::summary

#endif

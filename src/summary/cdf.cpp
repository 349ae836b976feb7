#include "summary/cdf.h"

#include <cmath>
#include <vector>

namespace hxpp::summary {

std::int32_t bin_of(double v, const double *t, std::int32_t m, double s) {
  if (!(v > 0)) return v <= 0 ? -1 : m;  // NaN past the end
  if (!(v <= t[m - 1])) return m;
  // Near (v s) - 1 (any start gives the same bin), then the exact
  // comparisons with the stored ends.
  const double g = v * s;
  std::int32_t k = !(g >= 1) ? 0 : g >= m ? m - 1 : static_cast<std::int32_t>(g);
  while (k > 0 && v <= t[k - 1]) --k;
  while (v > t[k]) ++k;
  return k;
}

std::vector<std::int32_t> bins_of(const double *v, std::int64_t n, const double *t,
                                  std::int32_t m, double s) {
  std::vector<std::int32_t> k(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) k[static_cast<std::size_t>(i)] = bin_of(v[i], t, m, s);
  return k;
}

void border_and_km(const double *d, const double *b, std::int64_t n, const double *t,
                   std::int32_t m, double s, double *rs, double *km, const std::int32_t *b_bins) {
  // Slots 0 .. m + 1 hold bins -1 .. m.
  const std::size_t slots = static_cast<std::size_t>(m) + 2;
  std::vector<std::int64_t> censor_from(slots, 0), obs(slots, 0), events(slots, 0),
      rs_start(slots + 1, 0), rs_stop(slots + 1, 0);
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int32_t kd = bin_of(d[i], t, m, s), kb = b_bins ? b_bins[i] : bin_of(b[i], t, m, s);
    const bool observed = d[i] <= b[i];
    const std::int32_t ko = observed ? kd : kb;
    ++obs[ko + 1];
    if (observed) ++events[ko + 1];
    ++censor_from[kb + 1];
    // Counted in the numerator of rs at bins kd .. kb.
    if (observed && kd <= kb) {
      ++rs_start[kd + 1];
      ++rs_stop[kb + 2];
    }
  }
  // At risk in bin j: observations in bin j or later; b_i > t_{j-1}: b in bin j or later.
  std::int64_t at_risk = n, border = n, in_rs = 0;
  double surv = 1.0;
  for (std::int32_t j = -1; j < m; ++j) {
    const std::size_t q = static_cast<std::size_t>(j + 1);
    in_rs += rs_start[q] - rs_stop[q];
    if (at_risk > 0)
      surv *= 1.0 - static_cast<double>(events[q]) / static_cast<double>(at_risk);
    if (j >= 0) {
      if (rs) rs[j] = border > 0 ? static_cast<double>(in_rs) / static_cast<double>(border) : NAN;
      if (km) km[j] = 1.0 - surv;
    }
    at_risk -= obs[q];
    border -= censor_from[q];
  }
}

void hanisch(const double *d, const double *b, std::int64_t n, const double *t, std::int32_t m,
             double s, const std::function<double(std::int64_t)> &eroded, double *han) {
  std::vector<double> mass(static_cast<std::size_t>(m) + 1, 0.0);
  double beyond = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    if (!(d[i] <= b[i])) continue;
    const std::int32_t k = bin_of(d[i], t, m, s);
    std::int64_t at = k;
    if (k == m) at = static_cast<std::int64_t>(std::ceil(d[i] * s)) - 1;  // a bin past rmax
    const double a = eroded(at);
    if (!(a > 0)) continue;
    if (k < m)
      mass[static_cast<std::size_t>(k + 1)] += 1.0 / a;
    else
      beyond += 1.0 / a;
  }
  double total = beyond;
  for (double v : mass) total += v;
  double sum = 0;
  for (std::int32_t j = -1; j < m; ++j) {
    sum += mass[static_cast<std::size_t>(j + 1)];
    if (j >= 0) han[j] = total > 0 ? sum / total : NAN;
  }
}

}  // namespace hxpp::summary

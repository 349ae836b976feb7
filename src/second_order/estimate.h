// What the K-function routines share: the values derived once per call, the
// accumulation of one pair into its bin, and the cumulative pass.
#ifndef HXPP_SECOND_ORDER_ESTIMATE_H
#define HXPP_SECOND_ORDER_ESTIMATE_H

#include <cmath>
#include <cstdint>

#include "second_order/half_weight.h"

namespace hxpp::khat {

// floor(v) as an int. NaN, infinities and values whose floor lies outside the
// int range give `outside` in place of an undefined conversion. For v in
// [-2^31, 2^31) the conversion truncates, one step down for a negative
// fraction: floor(v) without a call.
inline int32_t floor_to_int(double v, int32_t outside) {
  if (!(v >= -2147483648.0 && v < 2147483648.0)) return outside;
  const int32_t t = static_cast<int32_t>(v);
  return static_cast<double>(t) > v ? t - 1 : t;
}

// Values derived from the region and the arguments once per call.
struct Binning {
  double area_root;    // a = sqrt(wx * wy)
  double pair_factor;  // g = 2 / n^2
  double limit;        // e = min(rmax, half diagonal)
  double scale;        // s = k / rmax; bin b holds distances d with floor(s d) = b
  int32_t used;        // m = floor(s e); 0 when that is no int (NaN, infinite)
};

// The values of a call for a region of the given area and half diagonal
// (the largest distance binned).
inline Binning derive(int32_t count, int32_t requested, double rmax, double area,
                      double half_diagonal) {
  const double n = static_cast<double>(count);
  Binning b;
  b.area_root = std::sqrt(area);
  b.pair_factor = 2.0 / (n * n);
  b.limit = rmax < half_diagonal ? rmax : half_diagonal;
  b.scale = static_cast<double>(requested) / rmax;
  // e <= rmax, so s e exceeds k by at most a rounding that floor absorbs.
  b.used = floor_to_int(b.scale * b.limit, 0);
  return b;
}

// Checks the region and rmax (reporting, before anything is written) and
// derives the values of the call.
Binning derive_checked(int32_t count, int32_t requested, double rmax);

// Writes the bins used and clears the k requested entries of lhat.
inline void start_output(const Binning &bins, int32_t requested, int32_t *nbins, double *lhat) {
  *nbins = bins.used;
  for (int32_t b = 0; b < requested; ++b) lhat[b] = 0.0;
}

// The cumulative pass and the two scalar results.
inline void finish_output(const Binning &bins, double smallest, double *lhat, double *dmin,
                          double *maxdev) {
  double sum = 0.0;
  double largest = 0.0;
  for (int32_t b = 0; b < bins.used; ++b) {
    sum = sum + lhat[b];
    lhat[b] = std::sqrt(sum / pi) * bins.area_root;
    const double dev = std::fabs(lhat[b] - static_cast<double>(b + 1) / bins.scale);
    if (!(dev < largest)) largest = dev;
  }
  *dmin = smallest;
  *maxdev = largest;
}

// The pair pass's running state: each pair closer than the limit goes
// through add(), in the order (i, then j < i) of the plain double loop.
struct PairSums {
  const Binning &bins;
  double *lhat;
  double smallest;

  // The pair of point i (sides si) and point (xj, yj) at squared distance
  // q < limit^2.
  void add(PointSides &si, double xj, double yj, double q) {
    const double d = std::sqrt(q);
    if (d < smallest) smallest = d;
    const int32_t b = floor_to_int(bins.scale * d, bins.used);
    if (b < bins.used) {
      PointSides sj(xj, yj);
      lhat[b] = lhat[b] + bins.pair_factor * (si.half_weight(d, q) + sj.half_weight(d, q));
    }
  }
};

}  // namespace hxpp::khat

#endif

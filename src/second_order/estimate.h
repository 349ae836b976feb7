// What the K-function routines share: the values derived once per call, the
// accumulation of one pair into its bin, and the cumulative pass.
#ifndef HXPP_SECOND_ORDER_ESTIMATE_H
#define HXPP_SECOND_ORDER_ESTIMATE_H

#include <cmath>
#include <cstdint>

#include "core/core.h"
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

inline constexpr char rmax_not_positive[] = "Distance limit rmax must be positive";

// Checks the region and rmax (an error before anything is written) and
// derives the values of the call into bins.
core::Status derive_checked(const core::Region &g, int32_t count, int32_t requested, double rmax,
                            Binning &bins);

// The values of a call for a region of the given area and half diagonal
// (the distance binned at most), rmax > 0.
Binning derive(int32_t count, int32_t requested, double rmax, double area, double half_diagonal);

// Writes the bins used and clears the k requested entries of lhat.
void start_output(const Binning &bins, int32_t requested, int32_t &nbins, double *lhat);

// The cumulative pass and the two scalar results.
void finish_output(const Binning &bins, double smallest, double *lhat, double &dmin,
                   double &maxdev);

// The share of one pair closer than the limit: the pair of point i (sides
// si) and point (xj, yj) at squared distance q < limit^2 gives its distance
// d to out.nearest(d) and, when its bin b is used, g (w_i + w_j) to
// out.bin(b, share). Pairs go through add() in the order (i, then j < i) of
// the plain double loop, or their shares are replayed into the bins in that
// order.
struct PairShares {
  const core::Region &region;
  const Binning &bins;

  template <class Out>
  void add(PointSides &si, double xj, double yj, double q, Out &out) const {
    const double d = std::sqrt(q);
    out.nearest(d);
    const int32_t b = floor_to_int(bins.scale * d, bins.used);
    if (b < bins.used) {
      PointSides sj(region, xj, yj);
      out.bin(b, bins.pair_factor * (si.half_weight(d, q) + sj.half_weight(d, q)));
    }
  }
};

// Shares added straight into the bin sums, and the running minimum, which
// starts at rmax. checkpoint(), called between runs of candidates, has
// nothing to do.
struct DirectSums {
  double *lhat;
  double smallest;
  void nearest(double d) {
    if (d < smallest) smallest = d;
  }
  void bin(int32_t b, double share) { lhat[b] = lhat[b] + share; }
  static void checkpoint() {}
};

}  // namespace hxpp::khat

#endif

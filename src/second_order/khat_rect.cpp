// Edge-corrected K-function estimate of a pattern in the study region,
// returned as L-hat at the upper ends of equal-width distance bins.
#include "hxpp.h"
#include "second_order/estimate.h"
#include "simd/dispatch.h"

namespace {

using hxpp::khat::PairSums;
using hxpp::khat::PointSides;

// Candidates j tested per kernel call; bounds the stack buffers.
constexpr int32_t block = 256;

// Every pair j < i closer than the limit, in the order of the plain double
// loop: the kernel returns the close j of each block in increasing order.
void pair_pass(const double *x, const double *y, int32_t count, PairSums &sums) {
  const hxpp::simd::Kernels &kern = hxpp::simd::kernels();
  const double limit_sq = sums.bins.limit * sums.bins.limit;
  int32_t idx[block];
  double q[block];
  for (int32_t i = 1; i < count; ++i) {
    PointSides si(x[i], y[i]);
    for (int32_t j0 = 0; j0 < i; j0 += block) {
      const int32_t j1 = i - j0 < block ? i : j0 + block;
      const int32_t found = kern.collect_close(x, y, j0, j1, x[i], y[i], limit_sq, idx, q);
      for (int32_t f = 0; f < found; ++f) sums.add(si, x[idx[f]], y[idx[f]], q[f]);
    }
  }
}

}  // namespace

extern "C" void hxkhat_rect(const double *x, const double *y, const int32_t *n, int32_t *nbins,
                            double *lhat, double *dmin, double *maxdev, const double *rmax) {
  const int32_t count = *n;
  const int32_t requested = *nbins;
  const double limit = *rmax;
  const hxpp::khat::Binning bins = hxpp::khat::derive_checked(count, requested, limit);
  hxpp::khat::start_output(bins, requested, nbins, lhat);
  PairSums sums{bins, lhat, limit};
  pair_pass(x, y, count, sums);
  hxpp::khat::finish_output(bins, sums.smallest, lhat, dmin, maxdev);
}

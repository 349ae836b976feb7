// Edge-corrected K-function estimate of a pattern in the study region,
// returned as L-hat at the upper ends of equal-width distance bins.
#include "core/core.h"
#include "core/watch.h"
#include "second_order/estimate.h"
#include "second_order/plain_rows.h"
#include "simd/dispatch.h"

namespace hxpp::core {

Status khat_rect(const Region &region, const double *x, const double *y, std::int32_t n,
                 std::int32_t &nbins, double *lhat, double &dmin, double &maxdev, double rmax,
                 Watch *watch) {
  const std::int32_t requested = nbins;
  khat::Binning bins;
  if (Status s = khat::derive_checked(region, n, requested, rmax, bins); !s) return s;
  khat::start_output(bins, requested, nbins, lhat);
  const simd::Kernels &kern = simd::kernels();
  const khat::PairShares shares{region, bins};
  khat::DirectSums sums{lhat, rmax};
  // Every pair j < i closer than the limit, in the order of the plain double
  // loop: the kernel returns the close j of each block in increasing order.
  Ticker ticker(watch, n > 1 ? std::int64_t{n} * (n - 1) / 2 : 0, khat::pairs_per_tick);
  for (std::int32_t i = 1; i < n; ++i) {
    khat::plain_row(kern, shares, x, y, i, 0, i, sums);
    if (!ticker.add(i)) return Status::cancelled();
  }
  khat::finish_output(bins, sums.smallest, lhat, dmin, maxdev);
  return {};
}

}  // namespace hxpp::core

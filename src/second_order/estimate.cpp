/*
 * Derives the bin settings of a call, clears its output and, once the pair shares are in, turns
 * the bin sums into the final curve. The settings come first, then start_output, the accumulation
 * and finish_output.
 */
#include "second_order/estimate.h"

namespace hxpp::khat {

core::Status derive_checked(const core::Region &g, int32_t count, int32_t requested, double rmax,
                            Binning &b) {
  if (core::Status s = core::check_region(g); !s) return s;
  // Without a positive limit the bin indices would be negative or undefined.
  if (!(rmax > 0.0)) return core::Status::error(rmax_not_positive);
  const double wx = g.xu - g.xl;
  const double wy = g.yu - g.yl;
  b = derive(count, requested, rmax, wx * wy, std::sqrt(wx * wx + wy * wy) * 0.5);
  return {};
}

Binning derive(int32_t count, int32_t requested, double rmax, double area, double half_diagonal) {
  const double n = static_cast<double>(count);
  Binning b;
  b.area_root = std::sqrt(area);
  b.pair_factor = 2.0 / (n * n);
  // With rmax 10, 5 bins requested and a half diagonal of 7, limit is 7, scale 0.5 and used
  // floor(3.5) = 3.
  b.limit = rmax < half_diagonal ? rmax : half_diagonal;
  b.scale = static_cast<double>(requested) / rmax;
  // e <= rmax, so s e exceeds k by at most a rounding that floor absorbs.
  b.used = floor_to_int(b.scale * b.limit, 0);
  return b;
}

void start_output(const Binning &bins, int32_t requested, int32_t &nbins, double *lhat) {
  nbins = bins.used;
  // Clears beyond used as well, so the entries finish_output does not visit read 0.
  for (int32_t b = 0; b < requested; ++b) lhat[b] = 0.0;
}

void finish_output(const Binning &bins, double smallest, double *lhat, double &dmin,
                   double &maxdev) {
  double sum = 0.0;
  double largest = 0.0;
  for (int32_t b = 0; b < bins.used; ++b) {
    // The bin's share must be added before lhat[b] is overwritten with the curve value. The
    // deviation is taken from the bin's upper distance, which is 2 for bin 0 at scale 0.5.
    sum = sum + lhat[b];
    lhat[b] = std::sqrt(sum / pi) * bins.area_root;
    const double dev = std::fabs(lhat[b] - static_cast<double>(b + 1) / bins.scale);
    if (!(dev < largest)) largest = dev;
  }
  dmin = smallest;
  maxdev = largest;
}

}  // namespace hxpp::khat

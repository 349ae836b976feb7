/*
 * Estimates L-hat of a point pattern in a rectangle, settling the settings before a core routine
 * sees the points. estimate_lhat goes through lhat_result, which adjusts rmax, checks n and the
 * memory, allocates, runs the fill it is handed and trims the result to the bins reported used.
 * That fill works on the calling thread through estimate_lhat_into or calls the threaded routine.
 * The bin count is also worked out here, so unusable settings are refused before any pair is
 * visited.
 */
#include "estimate.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "error.h"
#include "grid_rule.h"
#include "memory.h"
#include "models.h"
#include "routine_error.h"
#include "text.h"

namespace hxpp::analysis {

namespace {

double half_diagonal(const Region &g) {
  const double wx = g.xu - g.xl, wy = g.yu - g.yl;
  return std::sqrt(wx * wx + wy * wy) * 0.5;
}

// The routine's rule, with the conversion range-checked (0 when the product
// is not a number).
std::int32_t routine_bins(double half_diag, std::int32_t nbins, double rmax) {
  // Bins cover distances up to the smaller of rmax and half the diagonal: in a unit square
  // (0.7071), 100 bins with rmax 1 give floor(70.71) = 70.
  const double limit = rmax < half_diag ? rmax : half_diag;
  const double m = std::floor(static_cast<double>(nbins) / rmax * limit);
  // The negated test also catches NaN, and the comparison with nbins comes before the cast because
  // converting an out-of-range double to an integer is undefined.
  if (!(m >= 0)) return 0;
  return m >= static_cast<double>(nbins) ? nbins : static_cast<std::int32_t>(m);
}

// Area and squared diagonal as the routine forms them must be normal doubles.
void check_lhat_region(const Region &g) {
  analysis::check_region(g);
  const double wx = g.xu - g.xl, wy = g.yu - g.yl;
  const double area = wx * wy, diagonal2 = wx * wx + wy * wy;
  const std::string sides = short_text(wx, 6) + " x " + short_text(wy, 6);
  // Finite sides can still overflow once multiplied, as 1e200 x 1e200 does.
  if (!std::isfinite(area) || !std::isfinite(diagonal2))
    argument_error("region", "sides " + sides + " are too large for L-hat: the area or squared diagonal "
                                 "overflows a double; rescale the coordinates");
  // Sides of 1e-160 give an area near 1e-320, above 0 but subnormal, so a comparison with 0 would
  // miss it.
  if (!(area >= DBL_MIN) || !(diagonal2 >= DBL_MIN))
    argument_error("region", "sides " + sides + " are too small for L-hat: the area or squared "
                                 "diagonal underflows a double; rescale the coordinates");
}

// The calling-thread and threaded paths both decide here, so they pick the same variant for the
// same input.
bool grid_for(const Region &region, std::int32_t n, const LhatSettings &s) {
  return s.grid && grid_pays(n, s.rmax, shorter_side(region));
}

}  // namespace

double default_rmax(const Region &region) { return shorter_side(region) / 4; }

void check_lhat_settings(const LhatSettings &s) {
  if (s.nbins < 1 || s.nbins > 1000000) argument_error("nbins", "must lie between 1 and 1000000");
  if (!std::isfinite(s.rmax) || !(s.rmax > 0))
    argument_error("rmax", number_text(s.rmax) + " must be a finite number above 0");
}

LhatSettings routine_settings(const Region &region, const LhatSettings &s) {
  // Comes first because the width and the bin counts below divide by nbins and rmax.
  check_lhat_settings(s);
  check_lhat_region(region);
  const double width = s.rmax / static_cast<double>(s.nbins);
  if (!(width * width >= DBL_MIN))
    argument_error("rmax", number_text(s.rmax) + " is too small for " + std::to_string(s.nbins) +
                               " bins: the bin width rmax / nbins must be at least 1.5e-154, so "
                               "that squared distances stay normal doubles");
  const double h = half_diagonal(region);
  // Only rmax may differ from the request. Settings already settled for this region come back
  // unchanged, since the loop then has nothing to raise.
  LhatSettings out = s;
  // One or two steps of one unit in the last place suffice.
  for (int step = 0; step < 64 && out.rmax < h && routine_bins(h, s.nbins, out.rmax) < s.nbins;
       ++step)
    out.rmax = std::nextafter(out.rmax, std::numeric_limits<double>::infinity());
  const std::int32_t used = routine_bins(h, s.nbins, out.rmax);
  // With 3 bins, rmax 5 and a half diagonal of 0.7, 3 / 5 * 0.7 = 0.42 floors to 0: the first bin
  // would end at 1.67.
  if (used < 1)
    argument_error("rmax", number_text(s.rmax) + " leaves no bin: " + std::to_string(s.nbins) +
                               " bins of width " + short_text(width, 6) +
                               " end their first bin beyond half the region's diagonal (" +
                               short_text(h, 6) + "); use rmax below " + short_text(h, 6));
  // Applies when the capped loop ran out of steps; with rmax at or beyond the half diagonal, fewer
  // bins are a valid result.
  if (used < s.nbins && out.rmax < h)
    argument_error("rmax", number_text(s.rmax) + " gives " + std::to_string(used) + " of " +
                               std::to_string(s.nbins) + " bins: use a rounder rmax");
  return out;
}

std::vector<double> bin_ends(const Region &region, const LhatSettings &s) {
  const LhatSettings r = routine_settings(region, s);
  return bin_ends(r.nbins, r.rmax, routine_bins(half_diagonal(region), r.nbins, r.rmax));
}

std::vector<double> bin_ends(std::int32_t nbins, double rmax, std::int32_t used) {
  std::vector<double> t(static_cast<std::size_t>(used > 0 ? used : 0));
  // With nbins 4 and rmax 2 the scale is 2 and the ends are 0.5, 1, 1.5 and 2.
  const double scale = static_cast<double>(nbins) / rmax;
  for (std::int32_t b = 0; b < used; ++b)
    t[static_cast<std::size_t>(b)] = static_cast<double>(b + 1) / scale;
  return t;
}

std::int32_t bins_used(const Region &g, const LhatSettings &s) {
  const LhatSettings r = routine_settings(g, s);
  return routine_bins(half_diagonal(g), r.nbins, r.rmax);
}

// The buffers never shrink, and a resize may move them, so the pointers are taken afresh on each
// call. The returned reference is to a member that the next call overwrites.
const core::GridWork &Workspace::get(std::int32_t n, bool khat) {
  std::int32_t li = 0, ld = 0;
  core::Status st = khat ? core::khat_grid_work(n, li, ld) : core::grid_work(n, li, ld);
  check_routine("the grid's workspace", st);
  if (iwork_.size() < static_cast<std::size_t>(li)) iwork_.resize(static_cast<std::size_t>(li));
  if (dwork_.size() < static_cast<std::size_t>(ld)) dwork_.resize(static_cast<std::size_t>(ld));
  work_ = {iwork_.data(), li, dwork_.data(), ld};
  return work_;
}

std::int32_t estimate_lhat_into(const Region &region, const double *x, const double *y,
                                std::int32_t n, const LhatSettings &s, double *lhat,
                                Workspace &work, double *dmin, double *maxdev,
                                core::Watch *watch) {
  // Goes in as the bins requested and comes back as the bins used.
  std::int32_t used = s.nbins;
  double smallest = 0, largest = 0;
  core::Status st =
      grid_for(region, n, s)
          ? core::khat_rect_grid(region, x, y, n, used, lhat, smallest, largest, s.rmax,
                                 work.get(n, true), watch)
          : core::khat_rect(region, x, y, n, used, lhat, smallest, largest, s.rmax, watch);
  check_routine("L-hat", st);
  if (dmin) *dmin = smallest;
  if (maxdev) *maxdev = largest;
  return used;
}

void check_lhat_memory(std::int64_t n, const LhatSettings &s, unsigned threads) {
  check_memory(lhat_bytes(n, s.nbins, threads),
               "L-hat of " + std::to_string(n) + " points in " + std::to_string(s.nbins) + " bins");
}

Lhat lhat_result(const Region &box, std::int32_t n, const LhatSettings &asked, unsigned threads,
                 const Progress &progress, const LhatFill &fill) {
  // From here on the settled settings count, not the asked ones: the fill and the bin ends must
  // share one rmax.
  const LhatSettings s = routine_settings(box, asked);
  if (n < 0) argument_error("n", "must not be negative");
  check_lhat_memory(n, s, threads);
  Lhat out;
  out.rmax = s.rmax;
  // Sized for every requested bin, since the fill reports how many it used only after writing.
  out.lhat.assign(static_cast<std::size_t>(s.nbins), 0.0);
  const std::unique_ptr<core::Watch> watch = watch_for(progress);
  const std::int32_t used = fill(s, out, watch.get());
  out.lhat.resize(static_cast<std::size_t>(used));
  out.t = bin_ends(s.nbins, s.rmax, used);
  return out;
}

Lhat estimate_lhat(const Region &region, const double *x, const double *y, std::int32_t n,
                   const LhatSettings &asked, unsigned threads, const Progress &progress) {
  return lhat_result(region, n, asked, threads, progress,
                     [&](const LhatSettings &s, Lhat &out, core::Watch *watch) {
    // Any other thread count, 0 included, goes to the threaded routine, which takes no Workspace
    // from here.
    if (threads == 1) {
      Workspace work;
      return estimate_lhat_into(region, x, y, n, s, out.lhat.data(), work, &out.dmin,
                                &out.maxdev, watch);
    }
    std::int32_t used = s.nbins;
    check_routine("L-hat", core::khat_rect_threaded(region, x, y, n, used, out.lhat.data(),
                                                    out.dmin, out.maxdev, s.rmax,
                                                    grid_for(region, n, s), threads, watch));
    return used;
  });
}

}  // namespace hxpp::analysis

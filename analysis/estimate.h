// L-hat of one pattern: the routine's estimate with the bin ends t, choosing
// the grid variant where it pays (grid_rule.h) and the threaded form when
// asked for more than one thread. Every choice gives the same numbers.
#ifndef HXPP_ANALYSIS_ESTIMATE_H
#define HXPP_ANALYSIS_ESTIMATE_H

#include <cstdint>
#include <functional>
#include <vector>

#include "core/core.h"
#include "progress.h"

namespace hxpp::analysis {

using core::Region;

// One bin count for every front end, and the default distance limit.
constexpr std::int32_t default_nbins = 100;
// A quarter of the region's shorter side.
double default_rmax(const Region &region);

struct LhatSettings {
  std::int32_t nbins = default_nbins;  // bins requested, 1 .. 10^6
  double rmax = 0;                     // > 0 and finite
  bool grid = true;                    // false: never the grid variants
};

// Throws Error (argument "nbins" or "rmax") when a setting is out of range.
void check_lhat_settings(const LhatSettings &settings);

// The settings the routine is given. The routine uses floor((nbins / rmax)
// min(rmax, half diagonal)) bins, which rounding can make one fewer than
// nbins for an rmax below the half diagonal (rmax 0.19, 100 bins): rmax is
// raised to the smallest double at or above it that gives every bin there
// (the bin ends stay t_b = (b + 1) / (nbins / rmax) for that rmax). Refused
// with the reason (Error, argument "rmax" or "region"), before any work:
// settings out of range, an rmax that leaves no bin (its first bin ends
// beyond half the diagonal), a bin width whose square is no longer a normal
// double, a region whose area or squared diagonal overflows or underflows.
LhatSettings routine_settings(const Region &region, const LhatSettings &settings);

// The bin ends t_b = (b + 1) / (nbins / rmax), b < used, as the routine forms them.
std::vector<double> bin_ends(std::int32_t nbins, double rmax, std::int32_t used);
// The bin ends of routine_settings(region, settings), every bin used.
std::vector<double> bin_ends(const Region &region, const LhatSettings &settings);

// The number of bins the routine uses with routine_settings(region,
// settings): nbins, or fewer when rmax exceeds the half diagonal.
std::int32_t bins_used(const Region &region, const LhatSettings &settings);

struct Lhat {
  std::vector<double> t, lhat;  // one entry per bin used
  double dmin = 0;              // smallest pair distance, rmax when there is none
  double maxdev = 0;            // largest |L-hat - t| over the bins used
  double rmax = 0;              // the distance limit used (routine_settings)
  // False when no pair is closer than the distance limit (dmin is then
  // rmax, the routine's convention for "none", not a distance).
  bool any_pair() const { return dmin < rmax; }
};

// A grid variant's workspace, grown as needed and kept for the next call:
// one per thread that runs estimates or simulations.
class Workspace {
 public:
  // For hxkhat_rect_grid (khat = true) or the other grid variants.
  const core::GridWork &get(std::int32_t n, bool khat);

 private:
  std::vector<std::int32_t> iwork_;
  std::vector<double> dwork_;
  core::GridWork work_;
};

// Throws Error when L-hat of n points with the settings would need more
// memory than this process may use (memory.h).
void check_lhat_memory(std::int64_t n, const LhatSettings &settings, unsigned threads);

// L-hat of the n points (x[i], y[i]) in the region on `threads` threads
// (1: the calling thread alone; 0: all cores). Throws Error with the
// routine's message on failure or when it cannot fit in memory, Cancelled
// when progress stops it (its units are pairs for the plain forms, rows for
// the grid variant, blocks of pairs threaded).
Lhat estimate_lhat(const Region &region, const double *x, const double *y, std::int32_t n,
                   const LhatSettings &settings, unsigned threads = 1,
                   const Progress &progress = {});

// What estimate_lhat does for any kind of region: settles the settings for
// the region's box, checks n and the memory, and trims the result to the
// bins that fill (which writes them on the watch) reports used.
using LhatFill = std::function<std::int32_t(const LhatSettings &settings, Lhat &out,
                                            core::Watch *watch)>;
Lhat lhat_result(const Region &box, std::int32_t n, const LhatSettings &asked, unsigned threads,
                 const Progress &progress, const LhatFill &fill);

// The same on the calling thread with a caller-kept workspace, writing the
// used bins' values into lhat (nbins entries) and, when given, dmin and
// maxdev; returns the bins used. No argument checks: for inner loops.
// Throws Cancelled when the watch (when given) is stopped.
std::int32_t estimate_lhat_into(const Region &region, const double *x, const double *y,
                                std::int32_t n, const LhatSettings &settings, double *lhat,
                                Workspace &work, double *dmin = nullptr,
                                double *maxdev = nullptr, core::Watch *watch = nullptr);

}  // namespace hxpp::analysis

#endif

// L-hat of a pattern in a window with the isotropic edge correction, in the
// conventions of hxkhat_rect: the library's pi, the pair factor 2 / n^2, the
// window's area, k bins of width rmax / k up to the effective limit
// e = min(rmax, half the diagonal of the window's bounding box), dmin and
// maxdev. A rectangle given as a window gives hxkhat_rect's L-hat up to
// rounding.
//
// The half weight of point i for a pair at distance d is 1 / (2 - T / pi),
// T the angle of the circle of radius d about point i that falls outside the
// window, as in hxkhat_rect: half of 2 pi d over the length of the circle
// inside. Where T is 6.28 or more (less than about 0.0032 rad, 0.05 %, of the
// circle inside) the half weight is 0, not the near-infinite 1 / (2 - T / pi)
// (above 1973): the same cut-off as hxkhat_rect's, where it applies near the
// half diagonal. In a window it also drops pairs whose circle about one end
// lies almost wholly outside, as across the neck of a narrow spike, where
// a single pair would otherwise outweigh thousands of others and the
// estimate would be dominated by rounding in the circle's crossings.
#ifndef HXPP_WINDOW_LHAT_H
#define HXPP_WINDOW_LHAT_H

#include <cstdint>

#include "core/core.h"
#include "window/window.h"

namespace hxpp::window {

// Workspace past the window's index for n points in a window of `edges`
// edges.
IndexSizes khat_sizes(std::int32_t n, std::int32_t edges);

// nbins: bins requested in, bins used out. Reports
// "Distance limit rmax must be positive" before anything is written.
// Points with a coordinate that is not finite are left out; points are
// expected inside the window.
core::Status khat(const Window &w, const double *x, const double *y, std::int32_t n,
                  std::int32_t &nbins, double *lhat, double &dmin, double &maxdev, double rmax,
                  std::int32_t *iwork, double *dwork, core::Watch *watch = nullptr);

// The same on `threads` threads (0: all cores), bit for bit khat: the
// points are taken in chunks, each point's additions recorded by a worker
// and added into the bins point after point, in the order of the single
// pass. Allocates its own working arrays (beyond the window's index);
// reports "Not enough memory for the estimate" when it cannot.
core::Status khat_threaded(const Window &w, const double *x, const double *y, std::int32_t n,
                           std::int32_t &nbins, double *lhat, double &dmin, double &maxdev,
                           double rmax, unsigned threads, core::Watch *watch = nullptr);

}  // namespace hxpp::window

#endif

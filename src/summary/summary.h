// The core's summary functions of a pattern beyond L-hat: nearest-neighbour
// distances (for G), empty-space distances from a raster of test points
// (for F), the distances to the boundary, and the kernel estimate of the
// pair correlation function g. Re-entrant; the threaded forms give the
// same numbers for every thread count. Not part of the plug-in.
#ifndef HXPP_SUMMARY_SUMMARY_H
#define HXPP_SUMMARY_SUMMARY_H

#include <cstdint>
#include <memory>
#include <vector>

#include "core/core.h"
#include "core/watch.h"
#include "core/window_core.h"
#include "summary/domain.h"
#include "window/window.h"

namespace hxpp::summary {

// A rectangle, or a window with its index built (owned).
class Area {
 public:
  explicit Area(const core::Region &r) : domain_(r) {}
  // Builds the window's index, or takes the one the rings carry; the rings
  // (and their index) must outlive the area.
  static core::Status of_window(const core::WindowRings &rings, std::unique_ptr<Area> &out);
  const Domain &domain() const { return domain_; }

 private:
  Area(std::vector<std::int32_t> iwork, std::vector<double> dwork);
  std::vector<std::int32_t> iwork_;
  std::vector<double> dwork_;
  window::Window win_;
  Domain domain_;
};

// The raster of test points: nx x ny pixels over the box, pixel (i, j) with
// centre (xlo + sx / 2 + i sx, ylo + sy / 2 + j sy), sx = wx / nx, sy = wy / ny, kept when the
// centre lies inside; row after row from the bottom (spatstat's as.mask
// convention for dimyx = c(ny, nx)).
void raster_points(const Domain &d, std::int32_t nx, std::int32_t ny, std::vector<double> &x,
                   std::vector<double> &y);

// The routines below take an optional watch (core/watch.h), ticked in points
// (test points for empty_space); they return false, their outputs partial,
// once it is stopped.

// For each point: its distance to the nearest other point (+inf for a
// single point) and to the boundary, nn[k] and bd[k] in an order fixed by
// the pattern (not the points' order: the estimators need only the pairs).
bool nearest_neighbours(const Domain &d, const double *x, const double *y, std::int32_t n,
                        double *nn, double *bd, unsigned threads, core::Watch *watch = nullptr);

// For each test point k < nt: its distance to the nearest of the n points
// (+inf when n = 0) and to the boundary.
bool empty_space(const Domain &d, const double *x, const double *y, std::int32_t n,
                 const double *tx, const double *ty, std::int64_t nt, double *dist, double *bd,
                 unsigned threads, core::Watch *watch = nullptr);

// g at bin ends t[0 .. m-1] with the isotropic correction and the
// Epanechnikov kernel of half-width h > 0:
//   g(t) = area / (n (n - 1)) * sum_{i != j} k_h(t - d_ij) w_ij / (2 pi t),
// k_h(u) = 3 / (4 h) (1 - (u / h)^2) for |u| < h, w_ij the isotropic weight
// of the circle about point i through point j. g = 0 for n < 2.
bool pair_correlation(const Domain &d, const double *x, const double *y, std::int32_t n,
                      const double *t, std::int32_t m, double h, double *g, unsigned threads,
                      core::Watch *watch = nullptr);

}  // namespace hxpp::summary

#endif

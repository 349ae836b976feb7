// The core's summary functions of a pattern beyond L-hat: nearest-neighbour
// distances (for G), the distances to the boundary, and the kernel estimate of the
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

// The routines below take an optional watch (core/watch.h), ticked in
// points; they return false, their outputs partial, once it is stopped.
// F's empty-space distances: summary/raster.h.

// For each point: its distance to the nearest other point (+inf for a
// single point) and to the boundary, nn[k] and bd[k] in an order fixed by
// the pattern (not the points' order: the estimators need only the pairs).
bool nearest_neighbours(const Domain &d, const double *x, const double *y, std::int32_t n,
                        double *nn, double *bd, unsigned threads, core::Watch *watch = nullptr);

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

// F's test points: the centres of a raster of pixels over a domain's box
// that lie inside it, with their distances to the boundary (which do not
// depend on the pattern, so they are found once), and the exact distance
// from every test point to the nearest point of a pattern.
#ifndef HXPP_SUMMARY_RASTER_H
#define HXPP_SUMMARY_RASTER_H

#include <cstdint>
#include <vector>

#include "core/watch.h"
#include "summary/domain.h"

namespace hxpp::summary {

class PointGrid;

class Raster {
 public:
  // nx x ny pixels over the box, pixel (i, j) with centre (xlo + sx / 2 + i sx,
  // ylo + sy / 2 + j sy), sx = wx / nx, sy = wy / ny, kept when the centre
  // lies inside; row after row from the bottom (spatstat's as.mask convention
  // for dimyx = c(ny, nx)). The boundary distances are found on `threads`
  // threads.
  Raster(const Domain &d, std::int32_t nx, std::int32_t ny, unsigned threads = 1);

  std::int64_t size() const { return static_cast<std::int64_t>(x_.size()); }
  const double *x() const { return x_.data(); }
  const double *y() const { return y_.data(); }
  // Each test point's distance to the boundary.
  const double *boundary() const { return bd_.data(); }
  const std::vector<double> &boundary_distances() const { return bd_; }

  // For each test point k: its distance to the nearest of the n points
  // (+inf when n = 0) into dist[k], exact (the smallest of the distances
  // sqrt(dx^2 + dy^2) to every point), the same for every thread count.
  // Ticks the watch in test points; false, dist partial, once it is stopped.
  bool nearest_distances(const double *x, const double *y, std::int32_t n, double *dist,
                         unsigned threads, core::Watch *watch = nullptr) const;

 private:
  // Many points a pixel: every point sets the nearest candidate of its own
  // pixel's centre; pixels whose candidate is closer than any point outside
  // the pixel can be are done, the rest are searched in a grid of the points.
  bool dense(const double *x, const double *y, std::int32_t n, double *dist, unsigned threads,
             core::Watch *watch) const;
  // Few points a pixel: blocks of pixels about as wide as the points' spacing,
  // each with the points that can be nearest to one of its centres.
  bool sparse(const double *x, const double *y, std::int32_t n, double *dist, unsigned threads,
              core::Watch *watch) const;
  // The points that can be nearest to a block's centres (x, y), and their
  // squared distances in y to one row of centres.
  struct BlockScratch {
    std::vector<double> x, y, dy2;
  };
  // The centres of pixels i0 .. i1 - 1 by j0 .. j1 - 1.
  void block(const PointGrid &grid, std::int32_t i0, std::int32_t i1, std::int32_t j0,
             std::int32_t j1, BlockScratch &scratch, double *dist) const;
  std::size_t pixel(std::int32_t i, std::int32_t j) const;

  double box_[4] = {0, 0, 0, 0};
  std::int32_t nx_, ny_;
  double sx_ = 0, sy_ = 0, inv_sx_ = 0, inv_sy_ = 0;
  // Below this (squared) distance a pixel's own nearest candidate is the
  // nearest point: no point outside the pixel comes as close to its centre.
  double own_limit_sq_ = 0;
  double margin_ = 0;                  // for the rounding of coordinates near the box
  std::vector<double> cx_, cy_;         // the pixel centres along each axis
  std::vector<std::int64_t> row_start_;  // the first test point of pixel row j (ny + 1)
  std::vector<std::int32_t> index_;     // the test point of pixel i + nx j, -1 outside
  std::vector<double> x_, y_, bd_;
};

}  // namespace hxpp::summary

#endif

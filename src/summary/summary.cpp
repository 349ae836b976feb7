/*
 * Estimates nearest-neighbour distances and the pair correlation of a point pattern over a domain,
 * and keeps a window together with the storage its index is built in. A caller makes an Area,
 * takes its Domain and passes that with the coordinates to the routines, which file the points in
 * a PointGrid over the domain's box and ask it for near points. The domain supplies boundary
 * distances, edge weights and the area. Threads write results only to slots of their own, so they
 * need no lock, and a stopped watch ends the work early with false.
 */
#include "summary/summary.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/threads.h"
#include "core/watch.h"
#include "summary/point_grid.h"
#include "summary/ranges.h"

namespace hxpp::summary {

Area::Area(std::vector<std::int32_t> iwork, std::vector<double> dwork)
    : iwork_(std::move(iwork)), dwork_(std::move(dwork)), domain_(core::Region{}) {}

core::Status Area::of_window(const core::WindowRings &rings, std::unique_ptr<Area> &out) {
  if (rings.index != nullptr) {
    std::unique_ptr<Area> a(new Area({}, {}));
    a->win_ = rings.index->win;
    // The Area is already on the heap when its Domain is made from win_, so win_ keeps its address
    // when out takes the pointer over.
    a->domain_ = Domain(a->win_);
    out = std::move(a);
    return {};
  }
  window::IndexSizes sizes;
  if (core::Status s = window::Window::index_sizes(rings, sizes); !s) return s;
  std::unique_ptr<Area> a(new Area(std::vector<std::int32_t>(static_cast<std::size_t>(sizes.ints)),
                                   std::vector<double>(static_cast<std::size_t>(sizes.doubles))));
  if (core::Status s = a->win_.build(rings, a->iwork_.data(), a->dwork_.data()); !s) return s;
  a->domain_ = Domain(a->win_);
  out = std::move(a);
  return {};
}

bool nearest_neighbours(const Domain &d, const double *x, const double *y, std::int32_t n,
                        double *nn, double *bd, unsigned threads, core::Watch *watch) {
  const PointGrid grid(x, y, n, d.box());
  // In the grid's order, so that consecutive queries meet the same cells.
  return for_ranges(n, threads, watch, [&](std::int64_t k0, std::int64_t k1) {
    for (std::int64_t k = k0; k < k1; ++k) {
      const auto q = static_cast<std::int32_t>(k);
      const double px = grid.x_of(q), py = grid.y_of(q);
      nn[k] = grid.nearest(px, py, grid.point(q));
      bd[k] = d.boundary_distance(px, py);
    }
  });
}

bool pair_correlation(const Domain &d, const double *x, const double *y, std::int32_t n,
                      const double *t, std::int32_t m, double h, double *g, unsigned threads,
                      core::Watch *watch) {
  std::fill(g, g + m, 0.0);
  if (n < 2 || m < 1) return true;
  const double reach = t[m - 1] + h;
  // Cells a quarter of the reach wide: the box about a point holds few more
  // points than its circle.
  const PointGrid grid(x, y, n, d.box(), reach / 4);
  // Each block of points sums into its own bins, in point order; the blocks
  // are added in order, so the sums do not depend on the threads.
  constexpr std::int32_t block = 512;
  // Rounded up: 1000 points give 2 blocks, the second holding points 512 to 999.
  const std::int32_t blocks = (n + block - 1) / block;
  std::vector<double> sums(static_cast<std::size_t>(blocks) * static_cast<std::size_t>(m), 0.0);
  const double c = 0.75 / h, inv_h = 1.0 / h, bin_w = t[0];
  std::atomic<std::int32_t> next{0};
  if (watch) watch->begin(n);
  core::run_threads(core::thread_count(threads, blocks), [&](unsigned) {
    core::Ticker ticker(watch, block);
    for (std::int32_t b = next++; b < blocks; b = next++) {
      if (!ticker.add(block)) return;
      double *acc = sums.data() + static_cast<std::size_t>(b) * static_cast<std::size_t>(m);
      const std::int32_t i1 = std::min(n, (b + 1) * block);
      for (std::int32_t i = b * block; i < i1; ++i) {
        const double px = x[i], py = y[i];
        Domain::PointWeights weights(d, px, py, d.boundary_distance(px, py));
        grid.near(px, py, reach, [&](std::int32_t j, double xj, double yj) {
          // Each pair is met twice, once from either end, because the weight belongs to the circle
          // about point i.
          if (j == i) return;
          const double dx = xj - px, dy = yj - py;
          const double dist = std::sqrt(dx * dx + dy * dy);
          if (!(dist < reach)) return;
          double w = 0;
          bool weighed = false;
          // Bins whose end lies within h of dist, from an estimate of the
          // first, checked against the stored ends.
          std::int32_t k = static_cast<std::int32_t>(std::max(0.0, std::floor((dist - h) / bin_w) - 1.0));
          // With ends 0.1, 0.2, 0.3 and so on, h = 0.25 and dist = 1, the estimate starts at k = 6
          // (end 0.7, u = -1.2, skipped); ends 0.8 to 1.2 count and 1.3 stops the loop. The
          // estimate relies on ends rising in equal steps of t[0].
          for (; k < m && t[k] < dist + h; ++k) {
            const double u = (t[k] - dist) * inv_h;
            if (!(u > -1.0 && u < 1.0)) continue;
            if (!weighed) {
              w = weights.weight(dist);
              weighed = true;
            }
            acc[k] += c * (1.0 - u * u) * w;
          }
        });
      }
    }
    ticker.flush();
  }, watch);
  if (watch && watch->stopped()) return false;
  for (std::int32_t b = 0; b < blocks; ++b) {
    const double *acc = sums.data() + static_cast<std::size_t>(b) * static_cast<std::size_t>(m);
    for (std::int32_t k = 0; k < m; ++k) g[k] += acc[k];
  }
  // Multiplied as doubles, since n (n - 1) leaves the int32 range from n = 46342 on.
  const double nn1 = static_cast<double>(n) * static_cast<double>(n - 1);
  for (std::int32_t k = 0; k < m; ++k) g[k] = g[k] * d.area() / (nn1 * 2.0 * pi * t[k]);
  return true;
}

}  // namespace hxpp::summary

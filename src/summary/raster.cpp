#include "summary/raster.h"

#include <algorithm>
#include <cmath>

#include "core/threads.h"
#include "summary/point_grid.h"
#include "summary/ranges.h"

namespace hxpp::summary {

namespace {

// Points a pixel from which one pass over the points beats a search per
// test point.
constexpr double dense_points_per_pixel = 8;
// The dense pass gives each thread its own pixel array while all of them
// together hold at most this many doubles, and eight points a pixel to each.
constexpr std::int64_t dense_scratch = std::int64_t{1} << 22;
// The widest block of pixels (in pixels) of the sparse search.
constexpr std::int32_t max_block = 16;
constexpr std::int64_t lump = 4096;

// The cell of v among cells of width 1 / inv from lo, clamped; u >= 0 is
// converted toward zero, which is its floor.
std::int32_t cell_of(double v, double lo, double inv, std::int32_t cells) {
  const double u = (v - lo) * inv;
  if (!(u >= 0)) return 0;
  if (!(u < static_cast<double>(cells))) return cells - 1;
  return static_cast<std::int32_t>(u);
}

}  // namespace

Raster::Raster(const Domain &d, std::int32_t nx, std::int32_t ny, unsigned threads)
    : nx_(nx), ny_(ny) {
  std::copy(d.box(), d.box() + 4, box_);
  const double *b = box_;
  sx_ = (b[1] - b[0]) / nx;
  sy_ = (b[3] - b[2]) / ny;
  inv_sx_ = 1.0 / sx_;
  inv_sy_ = 1.0 / sy_;
  cx_.resize(static_cast<std::size_t>(nx));
  cy_.resize(static_cast<std::size_t>(ny));
  for (std::int32_t i = 0; i < nx; ++i) cx_[i] = b[0] + sx_ / 2 + static_cast<double>(i) * sx_;
  for (std::int32_t j = 0; j < ny; ++j) cy_[j] = b[2] + sy_ / 2 + static_cast<double>(j) * sy_;
  index_.assign(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), -1);
  row_start_.assign(static_cast<std::size_t>(ny) + 1, 0);
  for (std::int32_t j = 0; j < ny; ++j) {
    row_start_[j] = size();
    for (std::int32_t i = 0; i < nx; ++i) {
      if (!d.contains(cx_[i], cy_[j])) continue;
      index_[pixel(i, j)] = static_cast<std::int32_t>(x_.size());
      x_.push_back(cx_[i]);
      y_.push_back(cy_[j]);
    }
  }
  row_start_[ny] = size();
  bd_.resize(x_.size());
  for_ranges(size(), threads, nullptr, [&](std::int64_t k0, std::int64_t k1) {
    for (std::int64_t k = k0; k < k1; ++k) bd_[k] = d.boundary_distance(x_[k], y_[k]);
  });
  // The coordinates' rounding (of the pixel a point falls in, of a centre)
  // moves a point by far less than this.
  const double scale = std::max(std::max(std::fabs(b[0]), std::fabs(b[1])),
                                std::max(std::fabs(b[2]), std::fabs(b[3])));
  const double half = 0.5 * std::min(sx_, sy_);
  margin_ = 1e-13 * scale + 1e-9 * half;
  const double own = half - margin_;
  own_limit_sq_ = own > 0 ? own * own : 0;
}

std::size_t Raster::pixel(std::int32_t i, std::int32_t j) const {
  return static_cast<std::size_t>(i) + static_cast<std::size_t>(nx_) * static_cast<std::size_t>(j);
}

bool Raster::nearest_distances(const double *x, const double *y, std::int32_t n, double *dist,
                               unsigned threads, core::Watch *watch) const {
  if (n <= 0) {
    std::fill(dist, dist + size(), HUGE_VAL);
    return true;
  }
  const double pixels = static_cast<double>(nx_) * static_cast<double>(ny_);
  if (static_cast<double>(n) >= dense_points_per_pixel * pixels)
    return dense(x, y, n, dist, threads, watch);
  return sparse(x, y, n, dist, threads, watch);
}

bool Raster::dense(const double *x, const double *y, std::int32_t n, double *dist,
                   unsigned threads, core::Watch *watch) const {
  const auto pixels = static_cast<std::int64_t>(index_.size());
  const std::int64_t most =
      std::max<std::int64_t>(1, std::min<std::int64_t>(n / (8 * pixels), dense_scratch / pixels));
  const unsigned parts = core::thread_count(threads, most);
  // Per part: the smallest squared distance of each pixel's centre to the
  // part's points that fall in that pixel.
  std::vector<double> best(static_cast<std::size_t>(parts) * static_cast<std::size_t>(pixels),
                           HUGE_VAL);
  if (watch) watch->begin(size());
  core::run_threads(parts, [&](unsigned t) {
    core::Ticker ticker(watch, lump);
    double *own = best.data() + static_cast<std::size_t>(t) * static_cast<std::size_t>(pixels);
    const std::int64_t i0 = n * static_cast<std::int64_t>(t) / parts;
    const std::int64_t i1 = n * static_cast<std::int64_t>(t + 1) / parts;
    const double *cx = cx_.data(), *cy = cy_.data();
    const double x0 = box_[0], y0 = box_[2], ix = inv_sx_, iy = inv_sy_;
    const std::int32_t nx = nx_, ny = ny_;  // locals: the loop keeps them in registers
    for (std::int64_t c0 = i0; c0 < i1; c0 += lump) {
      const std::int64_t c1 = std::min(i1, c0 + lump);
      for (std::int64_t i = c0; i < c1; ++i) {
        const std::int32_t ci = cell_of(x[i], x0, ix, nx), cj = cell_of(y[i], y0, iy, ny);
        const double dx = x[i] - cx[ci], dy = y[i] - cy[cj];
        const double q = dx * dx + dy * dy;
        double &b = own[static_cast<std::size_t>(ci) + static_cast<std::size_t>(nx) * static_cast<std::size_t>(cj)];
        b = q < b ? q : b;
      }
      if (!ticker.work(c1 - c0)) return;
    }
  }, watch);
  if (watch && watch->stopped()) return false;
  for (unsigned t = 1; t < parts; ++t) {
    const double *other = best.data() + static_cast<std::size_t>(t) * static_cast<std::size_t>(pixels);
    for (std::int64_t p = 0; p < pixels; ++p)
      if (other[p] < best[p]) best[p] = other[p];
  }
  // Test points whose nearest point may lie outside their pixel.
  std::vector<std::int64_t> open;
  for (std::int64_t p = 0; p < pixels; ++p) {
    const std::int32_t k = index_[p];
    if (k < 0) continue;
    if (best[p] < own_limit_sq_)
      dist[k] = std::sqrt(best[p]);
    else
      open.push_back(k);
  }
  if (watch && !watch->tick(size() - static_cast<std::int64_t>(open.size()))) return false;
  if (open.empty()) return true;
  const PointGrid grid(x, y, n, box_);
  return run_pieces(static_cast<std::int64_t>(open.size()), lump, lump, threads, watch,
                    [&](std::int64_t k0, std::int64_t k1) {
                      for (std::int64_t k = k0; k < k1; ++k) {
                        const std::int64_t q = open[k];
                        dist[q] = grid.nearest(x_[q], y_[q], -1);
                      }
                      return k1 - k0;
                    });
}

bool Raster::sparse(const double *x, const double *y, std::int32_t n, double *dist,
                    unsigned threads, core::Watch *watch) const {
  const PointGrid grid(x, y, n, box_);
  // Blocks about as wide as the points' spacing: a block's centre has its
  // nearest point close by, and that point bounds the search of every
  // centre in the block.
  const double spacing = std::sqrt((box_[1] - box_[0]) * (box_[3] - box_[2]) / n);
  const double per = std::floor(spacing / std::max(sx_, sy_));
  const std::int32_t side = !(per >= 1) ? 1 : per >= max_block ? max_block : static_cast<std::int32_t>(per);
  const std::int64_t block_rows = (ny_ + side - 1) / side;
  if (watch) watch->begin(size());
  return run_pieces(block_rows, 1, lump, threads, watch, [&](std::int64_t r0, std::int64_t r1) {
    BlockScratch scratch;
    scratch.x.resize(static_cast<std::size_t>(n));
    scratch.y.resize(static_cast<std::size_t>(n));
    const auto j_first = static_cast<std::int32_t>(r0 * side);
    const auto j_end = static_cast<std::int32_t>(std::min<std::int64_t>(ny_, r1 * side));
    for (std::int32_t j0 = j_first; j0 < j_end; j0 += side) {
      const std::int32_t j1 = std::min(ny_, j0 + side);
      for (std::int32_t i0 = 0; i0 < nx_; i0 += side) {
        const std::int32_t i1 = std::min(nx_, i0 + side);
        if (side == 1) {
          const std::int32_t k = index_[pixel(i0, j0)];
          if (k >= 0) dist[k] = grid.nearest(cx_[i0], cy_[j0], -1);
          continue;
        }
        block(grid, i0, i1, j0, j1, scratch, dist);
      }
    }
    return row_start_[j_end] - row_start_[j_first];
  });
}

void Raster::block(const PointGrid &grid, std::int32_t i0, std::int32_t i1, std::int32_t j0,
                   std::int32_t j1, BlockScratch &scratch, double *dist) const {
  bool any = false;
  for (std::int32_t j = j0; j < j1 && !any; ++j)
    for (std::int32_t i = i0; i < i1 && !any; ++i) any = index_[pixel(i, j)] >= 0;
  if (!any) return;
  const double x0 = cx_[i0], x1 = cx_[i1 - 1], y0 = cy_[j0], y1 = cy_[j1 - 1];
  const double mx = 0.5 * (x0 + x1), my = 0.5 * (y0 + y1);
  const double hx = 0.5 * (x1 - x0), hy = 0.5 * (y1 - y0);
  // No centre of the block lies farther than this from its nearest point
  // (the block centre's nearest point is at most that far from each).
  const double reach = (grid.nearest(mx, my, -1) + std::sqrt(hx * hx + hy * hy)) * (1 + 1e-9) + margin_;
  const double reach_sq = reach * reach;
  // Every point of the cells about the block, kept when within reach of it.
  std::vector<double> &px = scratch.x, &py = scratch.y;
  std::size_t m = 0;
  grid.in_box(x0 - reach, x1 + reach, y0 - reach, y1 + reach, [&](std::int32_t, double xj, double yj) {
    const double ox = std::max(0.0, std::max(x0 - xj, xj - x1));
    const double oy = std::max(0.0, std::max(y0 - yj, yj - y1));
    px[m] = xj;
    py[m] = yj;
    m += ox * ox + oy * oy <= reach_sq;
  });
  std::vector<double> &dy2 = scratch.dy2;
  dy2.resize(m);
  for (std::int32_t j = j0; j < j1; ++j) {
    const double ty = cy_[j];
    for (std::size_t c = 0; c < m; ++c) {
      const double dy = py[c] - ty;
      dy2[c] = dy * dy;
    }
    const std::int32_t *k = index_.data() + pixel(i0, j) - static_cast<std::size_t>(i0);
    std::int32_t i = i0;
    // Four centres of the row at a time.
    for (; i + 4 <= i1; i += 4) {
      const double t0 = cx_[i], t1 = cx_[i + 1], t2 = cx_[i + 2], t3 = cx_[i + 3];
      double b0 = HUGE_VAL, b1 = HUGE_VAL, b2 = HUGE_VAL, b3 = HUGE_VAL;
      for (std::size_t c = 0; c < m; ++c) {
        const double xc = px[c], e = dy2[c];
        const double d0 = xc - t0, d1 = xc - t1, d2 = xc - t2, d3 = xc - t3;
        const double q0 = d0 * d0 + e, q1 = d1 * d1 + e, q2 = d2 * d2 + e, q3 = d3 * d3 + e;
        b0 = q0 < b0 ? q0 : b0;
        b1 = q1 < b1 ? q1 : b1;
        b2 = q2 < b2 ? q2 : b2;
        b3 = q3 < b3 ? q3 : b3;
      }
      const double b[4] = {b0, b1, b2, b3};
      for (std::int32_t u = 0; u < 4; ++u)
        if (k[i + u] >= 0) dist[k[i + u]] = std::sqrt(b[u]);
    }
    for (; i < i1; ++i) {
      if (k[i] < 0) continue;
      const double tx = cx_[i];
      double best = HUGE_VAL;
      for (std::size_t c = 0; c < m; ++c) {
        const double dx = px[c] - tx;
        const double q = dx * dx + dy2[c];
        best = q < best ? q : best;
      }
      dist[k[i]] = std::sqrt(best);
    }
  }
}

}  // namespace hxpp::summary

// Simple sequential inhibition from a stream.
#include <cmath>
#include <cstdint>

#include "core/core.h"
#include "core/watch.h"
#include "grid/cell_lists.h"
#include "grid/workspace.h"
#include "simd/dispatch.h"
#include "simulate/bracket.h"
#include "simulate/retry_limits.h"

namespace {

using hxpp::core::Region;
using hxpp::core::Status;
using hxpp::core::Stream;

// Values fixed for one call.
struct Inhibition {
  const Region &region;
  double w, h, rr;
};

// Earlier points closer than r to point i, found by the kernel (whose
// (x[j] - x[i])^2 is (x[i] - x[j])^2 bit for bit); stops at the first.
struct AllEarlier {
  const hxpp::simd::Kernels &kern;
  bool too_close(const Inhibition &p, std::int32_t i, const double *x, const double *y) const {
    return kern.first_close(x, y, 0, i, x[i], y[i], p.rr) < i;
  }
  void placed(std::int32_t, const double *, const double *) {}
};

// The same through the cells about point i: any close earlier point lies in
// them, and any one rejects, so the order of the search does not matter.
struct NearbyEarlier {
  hxpp::grid::CellLists lists;
  bool too_close(const Inhibition &p, std::int32_t i, const double *x, const double *y) const {
    return lists.any_close(x[i], y[i], p.rr, x, y);
  }
  void placed(std::int32_t i, const double *x, const double *y) { lists.insert(i, x[i], y[i]); }
};

// Draws candidates for point i into x[i], y[i] until one is at least r from
// every earlier point. After max_candidates_per_point rejections x[i], y[i]
// get their entry values back and the call is given up, the stream closed;
// the same when the ticker (each candidate work of `cost`) is stopped.
template <class Earlier, class Tick>
Status place_point(const Inhibition &p, Stream &stream, Earlier &earlier, std::int32_t i,
                   double *x, double *y, Tick &ticker, std::int64_t cost) {
  const double x_entry = x[i], y_entry = y[i];
  for (std::int64_t candidate = 1;; ++candidate) {
    x[i] = stream.next() * p.w + p.region.xl;
    y[i] = stream.next() * p.h + p.region.yl;
    if (!earlier.too_close(p, i, x, y)) {
      earlier.placed(i, x, y);
      return {};
    }
    if (candidate == hxpp::max_candidates_per_point) {
      x[i] = x_entry;
      y[i] = y_entry;
      return hxpp::simulate::fail_in_bracket(stream, "Too many rejected candidates for a point");
    }
    if (!ticker.work(cost)) {
      x[i] = x_entry;
      y[i] = y_entry;
      return hxpp::simulate::stop_in_bracket(stream);
    }
  }
}

// The points in one open stream bracket, closed at the end; the watch
// ticked once a point, each candidate costing about `cost` distances.
template <class Earlier, class Tick>
Status place_all(const Inhibition &p, Stream &stream, std::int32_t count, double *x, double *y,
                 Earlier &earlier, Tick &ticker, std::int64_t cost) {
  for (std::int32_t i = 0; i < count; ++i) {
    if (Status s = place_point(p, stream, earlier, i, x, y, ticker, cost); !s) return s;
    if (!ticker.add(1)) return hxpp::simulate::stop_in_bracket(stream);
  }
  stream.close();
  return {};
}

template <class Earlier>
Status inhibition(const Region &g, Stream &stream, std::int32_t count, double *x, double *y,
                  double radius, Earlier &earlier, hxpp::core::Watch *watch, std::int64_t cost) {
  const Inhibition p{g, g.xu - g.xl, g.yu - g.yl, radius * radius};
  if (watch == nullptr) {
    hxpp::core::NoTicker none;
    return place_all(p, stream, count, x, y, earlier, none, cost);
  }
  hxpp::core::Ticker ticker(watch, count, hxpp::core::Ticker::lump_of(cost));
  return place_all(p, stream, count, x, y, earlier, ticker, cost);
}

}  // namespace

namespace hxpp::core {

Status immat(const Region &region, Stream &stream, std::int32_t n, double *x, double *y,
             double r, Watch *watch) {
  if (Status s = check_region(region); !s) return s;
  stream.open();
  AllEarlier earlier{simd::kernels()};
  // Point i is tested against up to i earlier points.
  return inhibition(region, stream, n, x, y, r, earlier, watch, n);
}

Status immat_grid(const Region &region, Stream &stream, std::int32_t n, double *x, double *y,
                  double r, const GridWork &work, Watch *watch) {
  if (Status s = check_region(region); !s) return s;
  if (Status s = grid::check_workspace(n, work.liwork, work.ldwork); !s) return s;
  stream.open();
  NearbyEarlier earlier{
      grid::CellLists(grid::region_grid(region, std::fabs(r), n), work.iwork, n)};
  return inhibition(region, stream, n, x, y, r, earlier, watch, 64);
}

}  // namespace hxpp::core

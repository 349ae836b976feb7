// The window's L-hat on several threads, bit for bit the single pass: the
// points are taken in chunks, each point's additions recorded by a worker,
// then added into the bins point after point, each thread adding into a
// range of bins of its own; and its core entry point.
// Kept apart from lhat.cpp and entry.cpp so that the plug-in, which calls
// only the single pass, pulls in no threads.
#include <atomic>
#include <new>

#include "core/threads.h"
#include "core/watch.h"
#include "core/window_core.h"
#include "window/lhat.h"
#include "window/lhat_pass.h"

namespace hxpp::window {

using lhat_pass::Additions;
using lhat_pass::Pass;
using lhat_pass::Work;

namespace {

// One thread's working arrays, as the workspace would hold them.
struct ThreadWork {
  std::vector<std::int32_t> ints;
  std::vector<double> doubles;
  Work split_for(std::int32_t n, std::int32_t edges) {
    const IndexSizes s = khat_sizes(n, edges);
    ints.assign(static_cast<std::size_t>(s.ints), -1);
    doubles.assign(static_cast<std::size_t>(s.doubles), 0.0);
    return lhat_pass::split(n, edges, ints.data(), doubles.data());
  }
};

}  // namespace

core::Status khat_threaded(const Window &win, const double *x, const double *y, std::int32_t n,
                           std::int32_t &nbins, double *lhat, double &dmin, double &maxdev,
                           double rmax, unsigned threads, core::Watch *watch) {
  if (core::Status s = lhat_pass::check_call(win, rmax); !s) return s;
  const std::int32_t requested = nbins;
  const khat::Binning bins = lhat_pass::binning(win, n, requested, rmax);
  const std::int32_t count = n > 0 ? n : 0;
  double smallest = rmax;
  try {
    double pbox[4];
    const bool any = grid::finite_box(x, y, count, pbox);
    const unsigned t_count = core::thread_count(threads, count);
    std::vector<ThreadWork> tw(t_count);
    std::vector<Pass> passes;
    for (unsigned t = 0; t < t_count; ++t) {
      passes.push_back({win, bins, x, y, count, lhat, rmax, tw[t].split_for(count, win.edges())});
    }
    khat::start_output(bins, requested, nbins, lhat);
    if (any) {
      const grid::CellGrid g =
          grid::make_grid(pbox[0], pbox[1], pbox[2], pbox[3], bins.limit, grid::max_cells(count));
      // The cells' lists, shared: built once in the first thread's arrays.
      lhat_pass::sort_into_cells(g, x, y, count, passes[0].w);
      for (Pass &p : passes) {
        p.w.cell_start = passes[0].w.cell_start;
        p.w.order = passes[0].w.order;
      }
      const std::int32_t chunk = 64 * static_cast<std::int32_t>(t_count);
      std::vector<Additions> records(static_cast<std::size_t>(chunk));
      std::atomic<bool> failed{false};
      core::Ticker ticker(watch, count, lhat_pass::points_per_tick);
      for (std::int32_t c0 = 0; c0 < count; c0 += chunk) {
        if (ticker.stopped()) return core::Status::cancelled();
        const std::int32_t c1 = count - c0 < chunk ? count : c0 + chunk;
        core::run_threads(t_count, [&](unsigned t) {
          try {
            for (std::int32_t i = c0 + static_cast<std::int32_t>(t); i < c1;
                 i += static_cast<std::int32_t>(t_count)) {
              Additions &rec = records[static_cast<std::size_t>(i - c0)];
              rec.clear();
              passes[t].record = &rec;
              if (g.cell_of(x[i], y[i]) >= 0) passes[t].point(g, i);
            }
          } catch (const std::bad_alloc &) {
            failed = true;
          }
        });
        if (failed) return core::Status::error("Not enough memory for the estimate");
        // The additions point by point, in the order of the single pass:
        // each thread takes a range of bins and adds, from every point's
        // record in turn, the additions into its own bins.
        core::run_threads(t_count, [&](unsigned t) {
          const std::int32_t lo = static_cast<std::int32_t>(std::int64_t{bins.used} * t / t_count);
          const std::int32_t hi =
              static_cast<std::int32_t>(std::int64_t{bins.used} * (t + 1) / t_count);
          for (std::int32_t i = c0; i < c1; ++i)
            for (const auto &[b, share] : records[static_cast<std::size_t>(i - c0)])
              if (b >= lo && b < hi) lhat[b] = lhat[b] + share;
        });
        if (!ticker.add(c1 - c0)) return core::Status::cancelled();
      }
    }
    for (const Pass &p : passes)
      if (p.smallest < smallest) smallest = p.smallest;
  } catch (const std::bad_alloc &) {
    return core::Status::error("Not enough memory for the estimate");
  }
  khat::finish_output(bins, smallest, lhat, dmin, maxdev);
  return {};
}

}  // namespace hxpp::window

namespace hxpp::core {

Status window_khat_threaded(const WindowRings &w, const double *x, const double *y,
                            std::int32_t n, std::int32_t &nbins, double *lhat, double &dmin,
                            double &maxdev, double rmax, unsigned threads, Watch *watch) {
  if (w.index != nullptr)
    return window::khat_threaded(w.index->win, x, y, n, nbins, lhat, dmin, maxdev, rmax, threads,
                                 watch);
  WindowBuffers buffers;
  try {
    if (Status s = buffers.reserve(w, 0); !s) return s;
  } catch (const std::bad_alloc &) {
    return Status::error("Not enough memory for the estimate");
  }
  window::Window win;
  if (Status s = win.build(w, buffers.iwork.data(), buffers.dwork.data()); !s) return s;
  return window::khat_threaded(win, x, y, n, nbins, lhat, dmin, maxdev, rmax, threads, watch);
}

}  // namespace hxpp::core

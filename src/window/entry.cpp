// The core entry points of the window routines: sizes, the workspace check
// and the window's index, then the routine.
#include <algorithm>
#include <cmath>

#include "core/watch.h"
#include "core/window_core.h"
#include "window/lhat.h"
#include "window/plike.h"
#include "window/simulate.h"
#include "window/window.h"

namespace hxpp::core {

namespace {

constexpr char workspace_short[] = "Workspace too small: see hxwin_work";
constexpr std::int64_t max_size = 2147483647;
// Points tested against the window between the ticks of a watch.
constexpr std::int64_t points_per_tick = 4096;

// The window's index, then the largest need of a routine for n points.
Status sizes_of(const WindowRings &w, std::int32_t n, window::IndexSizes &index,
                window::IndexSizes &total) {
  if (w.index != nullptr)
    index = {0, 0, w.index->win.edges()};
  else if (Status s = window::Window::index_sizes(w, index); !s)
    return s;
  const window::IndexSizes extra = window::khat_sizes(n, index.edges);
  // One routine runs per call and uses the space behind the index, so the larger need counts, not
  // the sum: an index of 300 ints with needs of 500 and 200 makes 800.
  total.ints = index.ints + std::max(extra.ints, window::simulate_ints(n));
  total.doubles = index.doubles + std::max(extra.doubles, window::simulate_doubles(n));
  total.edges = index.edges;
  // Checked here because window_work hands both totals out as int32.
  if (total.ints > max_size || total.doubles > max_size)
    return Status::error("Window too large for a workspace");
  return {};
}

// The window built at the front of the workspace, and the rest of it.
struct Prepared {
  window::Window win;
  std::int32_t *iwork = nullptr;
  double *dwork = nullptr;
};

// Works out the sizes again, checks the caller's workspace against them, then sets p. Pass the
// routine's own n if it takes scratch from p, and 0 if it takes none. A window built here lies in
// the caller's arrays, which must stay in place and unchanged while p.win is in use.
Status prepare(const WindowRings &w, std::int32_t n, const GridWork &work, Prepared &p) {
  window::IndexSizes index, total;
  if (Status s = sizes_of(w, n, index, total); !s) return s;
  // Null arrays are refused even when the window carries its index.
  if (work.liwork < total.ints || work.ldwork < total.doubles || !work.iwork || !work.dwork)
    return Status::error(workspace_short);
  if (w.index != nullptr)
    p.win = w.index->win;
  else if (Status s = p.win.build(w, work.iwork, work.dwork); !s)
    return s;
  // The index fills the front of both arrays; a carried one has sizes 0 there, so the routine gets
  // the whole workspace.
  p.iwork = work.iwork + index.ints;
  p.dwork = work.dwork + index.doubles;
  return {};
}

}  // namespace

Status window_work(const WindowRings &w, std::int32_t n, std::int32_t &liwork,
                   std::int32_t &ldwork) {
  window::IndexSizes index, total;
  if (Status s = sizes_of(w, n, index, total); !s) return s;
  // Set only on success; the casts cannot overflow, as sizes_of has bounded both totals.
  liwork = static_cast<std::int32_t>(total.ints);
  ldwork = static_cast<std::int32_t>(total.doubles);
  return {};
}

Status WindowBuffers::reserve(const WindowRings &w, std::int32_t n) {
  std::int32_t li = 0, ld = 0;
  if (Status s = window_work(w, n, li, ld); !s) return s;
  // assign may move the storage, so pointers taken before a second reserve are no longer valid. It
  // can also throw std::bad_alloc, which window_khat_threaded catches around its call.
  iwork.assign(static_cast<std::size_t>(li), 0);
  dwork.assign(static_cast<std::size_t>(ld), 0.0);
  return {};
}

Status window_shape(const WindowRings &w, double &area, double box[4], const GridWork &work) {
  Prepared p;
  // Only the window is needed, so a workspace sized for n = 0 is enough; area and box stay
  // untouched on failure.
  if (Status s = prepare(w, 0, work, p); !s) return s;
  area = p.win.area();
  const polygon::Box &b = p.win.box();
  box[0] = b.xmin;
  box[1] = b.xmax;
  box[2] = b.ymin;
  box[3] = b.ymax;
  return {};
}

Status window_inside(const WindowRings &w, const double *x, const double *y, std::int32_t n,
                     std::int32_t *inside, const GridWork &work, Watch *watch) {
  Prepared p;
  if (Status s = prepare(w, 0, work, p); !s) return s;
  Ticker ticker(watch, n, points_per_tick);
  for (std::int32_t i = 0; i < n; ++i) {
    inside[i] = p.win.contains(x[i], y[i]) ? 1 : 0;
    // The entry is written before the tick, so a cancelled run leaves inside[0 .. i] filled and
    // the later entries untouched.
    if (!ticker.add(1)) return Status::cancelled();
  }
  return {};
}

Status window_boundary_distances(const WindowRings &w, const double *x, const double *y,
                                 std::int32_t n, double *dist, const GridWork &work) {
  Prepared p;
  if (Status s = prepare(w, 0, work, p); !s) return s;
  for (std::int32_t i = 0; i < n; ++i) dist[i] = p.win.boundary_distance(x[i], y[i], HUGE_VAL);
  return {};
}

Status window_khat(const WindowRings &w, const double *x, const double *y, std::int32_t n,
                   std::int32_t &nbins, double *lhat, double &dmin, double &maxdev, double rmax,
                   const GridWork &work, Watch *watch) {
  Prepared p;
  // khat takes scratch from both arrays, so the workspace must be sized for this n.
  if (Status s = prepare(w, n, work, p); !s) return s;
  return window::khat(p.win, x, y, n, nbins, lhat, dmin, maxdev, rmax, p.iwork, p.dwork, watch);
}

Status window_pdata(const WindowRings &w, Stream &stream, std::int32_t n, double *x, double *y,
                    const GridWork &work, Watch *watch) {
  Prepared p;
  // pdata is given no scratch, so the check uses 0 however many points are asked for.
  if (Status s = prepare(w, 0, work, p); !s) return s;
  return window::pdata(p.win, stream, n, x, y, watch);
}

Status window_immat(const WindowRings &w, Stream &stream, std::int32_t n, double *x, double *y,
                    double r, const GridWork &work, Watch *watch) {
  Prepared p;
  // immat is given the integer scratch alone, yet the check still covers the doubles sizes_of
  // counts for n.
  if (Status s = prepare(w, n, work, p); !s) return s;
  return window::immat(p.win, stream, n, x, y, r, p.iwork, watch);
}

Status window_impat(const WindowRings &w, Stream &stream, std::int32_t n, double *x, double *y,
                    double c, double r, std::int32_t longrun, const GridWork &work,
                    Watch *watch) {
  Prepared p;
  if (Status s = prepare(w, n, work, p); !s) return s;
  return window::impat(p.win, stream, n, x, y, c, r, longrun, p.iwork, p.dwork, watch);
}

// state goes on by reference, so whatever clust leaves in it is what the caller's next call starts
// from.
Status window_clust(const WindowRings &w, std::int32_t &state, std::int32_t n, double *x,
                    double *y, float mean, float radius, const GridWork &work,
                    Watch *watch) {
  Prepared p;
  if (Status s = prepare(w, 0, work, p); !s) return s;
  return window::clust(p.win, state, n, x, y, mean, radius, watch);
}

Status window_plike(const WindowRings &w, const double *x, const double *y, std::int32_t n,
                    double c, double r, std::int32_t ng, double target, double &res,
                    const GridWork &work, Watch *watch) {
  Prepared p;
  if (Status s = prepare(w, 0, work, p); !s) return s;
  return window::plike(p.win, x, y, n, c, r, ng, target, res, watch);
}

// Every call prepares the window again, so a caller that splits the range i0 .. i1 over many calls
// saves the rebuilding with rings that carry their index.
Status window_plike_counts(const WindowRings &w, const double *x, const double *y,
                           std::int32_t n, double r, std::int32_t ng, std::int32_t i0,
                           std::int32_t i1, std::int32_t *t, const GridWork &work) {
  Prepared p;
  if (Status s = prepare(w, 0, work, p); !s) return s;
  return window::plike_counts(p.win, x, y, n, r, ng, i0, i1, t);
}

}  // namespace hxpp::core

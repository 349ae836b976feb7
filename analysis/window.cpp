/*
 * Builds windows from polygon rings and runs the core's window routines on them: inside tests,
 * boundary distances, L-hat and simulated patterns. make_window cleans the rings and builds the
 * index, and later calls hand both to the core through w.rings(). A WindowWork supplies buffers
 * large enough for the window and point count of the call at hand, and the status of each routine
 * goes through check_routine. Both simulation entry points end in draw_into; simulate_into checks
 * the model first, simulate_seeded relies on a check made beforehand.
 */
#include "window.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "error.h"
#include "routine_error.h"
#include "seeds.h"
#include "text.h"
#include "window/window.h"

namespace hxpp::analysis {

namespace {

constexpr double circle_pi = 3.14159265358979323846;

}  // namespace

// The rings lie one after another in x and y, with len giving the vertex count of each. With len =
// {5, 4} and a first ring that repeats its first vertex at the end, 4 + 4 vertices are stored and
// w.len becomes {4, 4}.
Window make_window(std::vector<double> x, std::vector<double> y, std::vector<std::int32_t> len) {
  Window w;
  std::size_t from = 0;
  for (std::int32_t l : len) {
    // The sign is tested first: a negative length cast to size_t would become huge. The bounds
    // must hold before x[to - 1] is read below.
    if (l < 0 || from + static_cast<std::size_t>(l) > x.size() || x.size() != y.size())
      throw Error("window: ring lengths do not match the vertices", "window");
    std::size_t to = from + static_cast<std::size_t>(l);
    if (l > 1 && x[from] == x[to - 1] && y[from] == y[to - 1]) --to;  // a closed ring
    w.x.insert(w.x.end(), x.begin() + from, x.begin() + to);
    w.y.insert(w.y.end(), y.begin() + from, y.begin() + to);
    w.len.push_back(static_cast<std::int32_t>(to - from));
    // Steps by the length given, not the length stored, so that a dropped closing vertex is
    // skipped in the input too.
    from += static_cast<std::size_t>(l);
  }
  // rings() still carries a null index here. The lines after the check dereference w.index, so a
  // failed build has to throw before them.
  const core::Status s = core::build_window_index(w.rings(), w.index);
  if (!s) throw Error(std::string("window: ") + s.message(), "window");
  const polygon::Box &b = w.index->win.box();
  w.area = w.index->win.area();
  w.box = {b.xmin, b.xmax, b.ymin, b.ymax};
  return w;
}

// Asks the core for the sizes, then enlarges the buffers where they are too small; they never
// shrink, so a loop over patterns of one size allocates only at first. The result refers to a
// member that the next call overwrites, and a resize can move the buffers under it: finish with
// one result before asking for another, and give each thread its own WindowWork.
const core::GridWork &WindowWork::get(const Window &w, std::int32_t n) {
  std::int32_t li = 0, ld = 0;
  check_routine("the window's workspace", core::window_work(w.rings(), n, li, ld));
  if (buffers_.iwork.size() < static_cast<std::size_t>(li)) buffers_.iwork.resize(li);
  if (buffers_.dwork.size() < static_cast<std::size_t>(ld)) buffers_.dwork.resize(ld);
  work_ = buffers_.work();
  return work_;
}

double boundary_tolerance(const Window &w) {
  // The tolerance follows the size of the coordinates because the spacing of doubles does: a box
  // from 0 to 1000 gives about 3.6e-12.
  const double scale = std::max({std::fabs(w.box.xl), std::fabs(w.box.xu), std::fabs(w.box.yl),
                                 std::fabs(w.box.yu)});
  return 16 * std::numeric_limits<double>::epsilon() * scale;
}

std::vector<bool> inside(const Window &w, const double *x, const double *y, std::int32_t n,
                         const Progress &progress) {
  WindowWork work;
  std::vector<std::int32_t> in(static_cast<std::size_t>(n > 0 ? n : 0));
  check_routine("the inside test", core::window_inside(w.rings(), x, y, n, in.data(),
                                                      work.get(w, 0), watch_for(progress).get()));
  // The points the even-odd test leaves out: on the boundary, they are in.
  std::vector<double> ox, oy;
  // Maps the reduced list back to the input: with in = 1, 0, 1, 0 it holds 1 and 3, and d[1]
  // decides point 3. Distances are computed for the left-out points alone.
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < in.size(); ++i)
    if (!in[i]) {
      ox.push_back(x[i]);
      oy.push_back(y[i]);
      at.push_back(i);
    }
  if (!at.empty()) {
    const std::vector<double> d =
        boundary_distances(w, ox.data(), oy.data(), static_cast<std::int32_t>(at.size()));
    const double tolerance = boundary_tolerance(w);
    for (std::size_t k = 0; k < at.size(); ++k)
      if (d[k] <= tolerance) in[at[k]] = 1;
  }
  return {in.begin(), in.end()};
}

std::vector<double> boundary_distances(const Window &w, const double *x, const double *y,
                                       std::int32_t n) {
  WindowWork work;
  std::vector<double> d(static_cast<std::size_t>(n > 0 ? n : 0));
  check_routine("the window's boundary distances", core::window_boundary_distances(w.rings(), x, y, n, d.data(), work.get(w, 0)));
  return d;
}

std::int32_t estimate_lhat_into(const Window &w, const double *x, const double *y,
                                std::int32_t n, const LhatSettings &s, double *lhat,
                                WindowWork &work, double *dmin, double *maxdev,
                                core::Watch *watch) {
  std::int32_t used = s.nbins;
  double smallest = 0, largest = 0;
  check_routine("L-hat", core::window_khat(w.rings(), x, y, n, used, lhat, smallest, largest, s.rmax,
                                        work.get(w, n), watch));
  // The routine writes to locals, so callers may pass null for either output.
  if (dmin) *dmin = smallest;
  if (maxdev) *maxdev = largest;
  return used;
}

Lhat estimate_lhat(const Window &w, const double *x, const double *y, std::int32_t n,
                   const LhatSettings &asked, unsigned threads, const Progress &progress) {
  return lhat_result(w.box, n, asked, threads, progress,
                     [&](const LhatSettings &s, Lhat &out, core::Watch *watch) {
    // One thread means the calling thread with a workspace made here. Any other count, 0 included,
    // goes to the threaded routine, which is given no workspace.
    if (threads == 1) {
      WindowWork work;
      return estimate_lhat_into(w, x, y, n, s, out.lhat.data(), work, &out.dmin, &out.maxdev,
                                watch);
    }
    std::int32_t used = s.nbins;
    check_routine("L-hat", core::window_khat_threaded(w.rings(), x, y, n, used, out.lhat.data(),
                                                      out.dmin, out.maxdev, s.rmax, threads,
                                                      watch));
    return used;
  });
}

double perimeter(const Window &w) {
  double total = 0;
  std::size_t from = 0;
  for (std::int32_t l : w.len) {
    const auto len = static_cast<std::size_t>(l);
    for (std::size_t k = 0; k < len; ++k) {
      // The remainder joins the last vertex to the first: a ring of 4 has edges 0-1, 1-2, 2-3 and
      // 3-0. Edges of holes count as well.
      const std::size_t a = from + k, b = from + (k + 1) % len;
      total += std::hypot(w.x[b] - w.x[a], w.y[b] - w.y[a]);
    }
    from += len;
  }
  return total;
}

void check_model(const Model &m, const Window &w, std::int64_t n) {
  // The box's own check comes first. The lines after it dereference m.r and m.radius without
  // testing them, so these must be set for the kinds that use them.
  check_model(m, w.box, n);
  const double box_area = (w.box.xu - w.box.xl) * (w.box.yu - w.box.yl);
  // At a fill of 1e-5 a point takes 100,000 draws on average. Comparing with a product avoids
  // dividing by the box's area.
  if (w.area < min_window_fill * box_area)
    argument_error("window", "fills only " + short_text(w.area / box_area) +
                                 " of its bounding box, where points are drawn (at least " +
                                 short_text(min_window_fill) + " is needed)");
  // A Strauss model with c = 0 is held to the same limit as inhibition.
  const bool hard_core = m.kind == ModelKind::inhibition ||
                         (m.kind == ModelKind::strauss && m.c && *m.c == 0);
  if (hard_core && n > 1) {
    const double r = *m.r;
    // A unit square with r = 0.1 grows to 1 + 4 * 0.05 + 0.01 = 1.21, which is 1.1 squared; 50
    // discs of radius 0.05 then cover 0.393 / 1.21, about 0.32 of it.
    const double grown = w.area + perimeter(w) * r / 2 + r * r;
    const double cover = static_cast<double>(n) * circle_pi * (r / 2) * (r / 2) / grown;
    if (cover > max_hard_core_cover)
      argument_error("r", number_text(r) + " is too large for " + std::to_string(n) +
                              " points in the window: discs of diameter r would cover over " +
                              number_text(max_hard_core_cover) + " of it");
  }
  if (m.kind == ModelKind::cluster && circle_pi * *m.radius * *m.radius > max_disc_over_area * w.area)
    argument_error("radius", number_text(*m.radius) + " is too large for the window: pi radius^2 "
                             "exceeds " + number_text(max_disc_over_area) + " times its area");
}

namespace {

// The draws of simulate_into, without its check (envelopes check once).
void draw_into(const Model &m, const Window &w, core::Stream &stream,
               std::int32_t &builtin_state, std::int32_t n, double *x, double *y,
               WindowWork &work, core::Watch *watch) {
  // Inhibition and Strauss keep the points in cells in the workspace; the
  // others need only the window's (n = 0).
  const bool cells = m.kind == ModelKind::inhibition || m.kind == ModelKind::strauss;
  const core::GridWork &g = work.get(w, cells ? n : 0);
  const core::WindowRings rings = w.rings();
  switch (m.kind) {
    case ModelKind::uniform:
      check_routine("the uniform simulation", core::window_pdata(rings, stream, n, x, y, g, watch));
      break;
    case ModelKind::inhibition:
      check_routine("the inhibition simulation",
                    core::window_immat(rings, stream, n, x, y, *m.r, g, watch));
      break;
    case ModelKind::strauss:
      // the chain's start, then the chain
      check_routine("the uniform simulation", core::window_pdata(rings, stream, n, x, y, g, watch));
      check_routine("the Strauss simulation",
                    core::window_impat(rings, stream, n, x, y, *m.c, *m.r, m.longrun ? 1 : 0, g,
                                       watch));
      break;
    case ModelKind::cluster:
      // This case draws from builtin_state and leaves the stream untouched. Mean and radius are
      // rounded to single precision on the way in.
      check_routine("the cluster simulation", core::window_clust(rings, builtin_state, n, x, y,
                                               static_cast<float>(*m.mean),
                                               static_cast<float>(*m.radius), g, watch));
      break;
  }
}

}  // namespace

void simulate_into(const Model &m, const Window &w, core::Stream &stream,
                   std::int32_t &builtin_state, std::int32_t n, double *x, double *y,
                   WindowWork &work, core::Watch *watch) {
  check_model(m, w, n);
  draw_into(m, w, stream, builtin_state, n, x, y, work, watch);
}

void simulate_seeded(const Model &m, const Window &w, std::int32_t seed, std::int32_t n,
                     double *x, double *y, WindowWork &work, core::Watch *watch) {
  // Both sources of random numbers start from the seed inside the call, so no generator state
  // passes from one simulation to the next and they can run in any order.
  core::MtStream stream(seed);
  std::int32_t state = builtin_state(seed);
  draw_into(m, w, stream, state, n, x, y, work, watch);
}

}  // namespace hxpp::analysis

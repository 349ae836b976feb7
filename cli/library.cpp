/*
 * Passes vectors to the library's routines as raw pointers and turns an error raised through the
 * host into a failure that carries the routine's name. The routines with a grid variant first ask
 * use_grid, which depends on the side stored by set_region, so the region must be set before they
 * run. On the grid path, workspace then sizes the calling thread's buffers and the variant runs on
 * them. Two mutexes protect the library's shared state, and each function takes the ones its calls
 * need before entering guarded.
 */
#include "library.h"

#include <cstdlib>
#include <mutex>
#include <string_view>

#include "failure.h"
#include "grid_rule.h"
#include "hxpp.h"
#include "hxpp_host.hpp"

namespace hxcli::lib {

namespace {

std::mutex report_mutex;   // the host's error buffer
std::mutex builtin_mutex;  // the library's built-in generator state

// Runs body under the host's guard; body must hold no object with a
// destructor across the library call.
template <class Body>
void guarded(const char *routine, Body &&body) {
  try {
    hxpp::host::call(body);
  } catch (const hxpp::host::error &e) {
    // The message carries the name the caller passed, so a grid variant reports under its plain
    // routine's name, such as hximmat.
    fail("{}: {}", routine, e.what());
  }
}

// The routines take 32-bit counts, so a vector must hold fewer than 2^31 values for the cast to
// keep its size.
std::int32_t count(const std::vector<double> &x) { return static_cast<std::int32_t>(x.size()); }

// lhat reads this through use_grid without a lock, so it must not change while workers run.
double region_side = 0;  // shorter side of the region set last

// The grid variants unless HXPP_NO_GRID is set to anything but "" or "0"
// (to compare the two paths).
bool use_grid(std::int32_t n, double reach, std::int32_t ng = 0) {
  // The variable is read once, at the first call; later changes to the environment have no effect.
  static const bool disabled = [] {
    const char *v = std::getenv("HXPP_NO_GRID");
    return v != nullptr && *v != '\0' && std::string_view(v) != "0";
  }();
  return !disabled && grid_pays(n, reach, region_side, ng);
}

// A grid variant's workspace, one per thread (envelopes run the routines on
// several threads at once), grown as needed and kept for the next call.
struct Workspace {
  // The vectors never shrink, so they can be longer than the current call needs; li and ld hold
  // the sizes asked for the current n.
  std::vector<std::int32_t> iw;
  std::vector<double> dw;
  std::int32_t li = 0, ld = 0;
};

// The four workspace arguments of a grid variant.
struct GridArgs {
  std::int32_t *iw, *li;
  double *dw;
  std::int32_t *ld;
};

using SizeFn = void(const std::int32_t *, std::int32_t *, std::int32_t *);

// The caller holds report_mutex: the size routines report n too large.
GridArgs workspace(SizeFn *sizes, std::int32_t n, const char *routine) {
  // Both size routines share this one object per thread, so the pointers returned here hold only
  // until the same thread calls workspace again.
  thread_local Workspace w;
  std::int32_t li = 0, ld = 0;
  guarded(routine, [&] { sizes(&n, &li, &ld); });
  if (w.iw.size() < static_cast<std::size_t>(li)) w.iw.resize(static_cast<std::size_t>(li));
  if (w.dw.size() < static_cast<std::size_t>(ld)) w.dw.resize(static_cast<std::size_t>(ld));
  // The sizes are copied into the thread's object because GridArgs hands out their addresses, and
  // the locals end with this function.
  w.li = li;
  w.ld = ld;
  return {w.iw.data(), &w.li, w.dw.data(), &w.ld};
}

}  // namespace

void set_region(const Region &region) {
  const auto bounds = region.bounds();
  // region_side is updated only after hxrect has succeeded. If it fails, the exception leaves the
  // previous side in place.
  std::lock_guard<std::mutex> lock(report_mutex);
  guarded("hxrect", [&] { hxrect(bounds.data()); });
  region_side = region.shorter_side();
}

void seed_stream(std::int32_t seed) { hxpp_host_seed(seed); }

void uniform(std::vector<double> &x, std::vector<double> &y) {
  std::int32_t n = count(x);
  double *px = x.data(), *py = y.data();
  guarded("hxpdata", [&] { hxpdata(&n, px, py); });
}

void inhibition(std::vector<double> &x, std::vector<double> &y, double r) {
  std::int32_t n = count(x);
  double *px = x.data(), *py = y.data();
  // The lock covers both the size query and the run. workspace relies on its caller for it and
  // must not lock again, since std::mutex is not recursive.
  std::lock_guard<std::mutex> lock(report_mutex);
  if (!use_grid(n, r)) {
    guarded("hximmat", [&] { hximmat(&n, px, py, &r); });
    return;
  }
  const GridArgs g = workspace(hxgrid_work, n, "hxgrid_work");
  guarded("hximmat", [&] { hximmat_grid(&n, px, py, &r, g.iw, g.li, g.dw, g.ld); });
}

void strauss(std::vector<double> &x, std::vector<double> &y, double c, double r, bool longrun) {
  std::int32_t n = count(x), run = longrun ? 1 : 0;
  double *px = x.data(), *py = y.data();
  std::lock_guard<std::mutex> lock(report_mutex);
  if (!use_grid(n, r)) {
    guarded("hximpat", [&] { hximpat(&n, px, py, &c, &r, &run); });
    return;
  }
  const GridArgs g = workspace(hxgrid_work, n, "hxgrid_work");
  guarded("hximpat", [&] { hximpat_grid(&n, px, py, &c, &r, &run, g.iw, g.li, g.dw, g.ld); });
}

void cluster(std::vector<double> &x, std::vector<double> &y, float mean, float radius,
             const Region &region, std::int32_t state) {
  std::int32_t n = count(x);
  double *px = x.data(), *py = y.data();
  const auto bounds = region.bounds();
  // The generator lock is taken before the report lock; code that needs both must keep this order,
  // or two threads could block each other. The state is set under both, so no other cluster call
  // can step it before hxclust_ starts.
  std::lock_guard<std::mutex> generator(builtin_mutex);
  std::lock_guard<std::mutex> lock(report_mutex);
  ppseeds_ = state;
  guarded("hxclust_", [&] { hxclust_(&n, px, py, &mean, &radius, bounds.data()); });
}

Lhat lhat(const std::vector<double> &x, const std::vector<double> &y, std::int32_t nbins,
          double rmax) {
  Lhat out;
  out.lhat.assign(static_cast<std::size_t>(nbins), 0.0);
  // used goes in as the number of bins requested and comes back as the number filled, to which the
  // result is cut below.
  std::int32_t n = count(x), used = nbins;
  const double *px = x.data(), *py = y.data();
  double *pl = out.lhat.data(), *dmin = &out.dmin, *maxdev = &out.maxdev;
  if (use_grid(n, rmax)) {
    GridArgs g;
    {
      // Only the size query is locked. The estimate itself runs unlocked on the thread's own
      // buffers, so several threads can compute at once.
      std::lock_guard<std::mutex> lock(report_mutex);
      g = workspace(hxkhat_grid_work, n, "hxkhat_grid_work");
    }
    guarded("hxkhat_rect", [&] {
      hxkhat_rect_grid(px, py, &n, &used, pl, dmin, maxdev, &rmax, g.iw, g.li, g.dw, g.ld);
    });
  } else {
    guarded("hxkhat_rect", [&] { hxkhat_rect(px, py, &n, &used, pl, dmin, maxdev, &rmax); });
  }
  out.lhat.resize(static_cast<std::size_t>(used));
  // Each t is the upper end of its bin, and the spacing comes from nbins even when fewer bins are
  // used. With nbins 10 and rmax 0.5 the divisor is 20, so the first bin gives 0.05 and the tenth
  // 0.5.
  for (std::int32_t b = 0; b < used; ++b)
    out.t.push_back(static_cast<double>(b + 1) / (static_cast<double>(nbins) / rmax));
  return out;
}

double strauss_score(const std::vector<double> &x, const std::vector<double> &y, double c, double r,
                     std::int32_t ng, double target) {
  std::int32_t n = count(x);
  double res = 0;
  const double *px = x.data(), *py = y.data();
  double *pres = &res;
  std::lock_guard<std::mutex> lock(report_mutex);
  if (!use_grid(n, r, ng)) {
    guarded("hxplike", [&] { hxplike(px, py, &n, &c, &r, &ng, &target, pres); });
    return res;
  }
  const GridArgs g = workspace(hxgrid_work, n, "hxgrid_work");
  guarded("hxplike",
          [&] { hxplike_grid(px, py, &n, &c, &r, &ng, &target, pres, g.iw, g.li, g.dw, g.ld); });
  return res;
}

bool inside_polygon(double x, double y, const std::vector<double> &px,
                    const std::vector<double> &py) {
  // Only px is counted, so py must have at least as many entries.
  std::int32_t npoly = count(px), in = 0;
  W_point_in_polygon(&x, &y, px.data(), py.data(), &npoly, &in);
  return in != 0;
}

}  // namespace hxcli::lib

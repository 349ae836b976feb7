// Windows of any shape in the analysis layer: the rings (a point inside when
// the parity over all rings is odd, so a ring inside a ring is a hole) with
// their area and bounding box, L-hat in a window, patterns of a model in a
// window. The core's window routines (core/window_core.h) do the work.
#ifndef HXPP_ANALYSIS_WINDOW_H
#define HXPP_ANALYSIS_WINDOW_H

#include <cstdint>
#include <memory>
#include <vector>

#include "core/window_core.h"
#include "estimate.h"
#include "models.h"

namespace hxpp::analysis {

struct Window {
  std::vector<double> x, y;        // the vertices, ring after ring
  std::vector<std::int32_t> len;   // vertices of each ring
  double area = 0;
  Region box;                      // the vertices' bounding box
  // The index of the rings, built once by make_window and shared by copies,
  // so that no routine builds it again.
  std::shared_ptr<const core::WindowIndex> index;

  core::WindowRings rings() const {
    return {x.data(), y.data(), len.data(), static_cast<std::int32_t>(len.size()), index.get()};
  }
};

// The window of the rings: at least one, each of 3 or more finite vertices,
// enclosing some area. A ring's last vertex joins its first; a repeated
// first vertex at the end is dropped. Builds the window's index, in
// O(V log V) time for V vertices. Throws Error (argument "window").
Window make_window(std::vector<double> x, std::vector<double> y, std::vector<std::int32_t> len);

// The core's workspace for a window and n points, grown as needed.
class WindowWork {
 public:
  const core::GridWork &get(const Window &w, std::int32_t n);

 private:
  core::WindowBuffers buffers_;
  core::GridWork work_;
};

// inside[i]: whether (x[i], y[i]) lies in the window as a closed set, as
// the checks of a user's points see it: inside by the even-odd rule, or on
// the boundary (within boundary_tolerance of it, for points placed on an
// edge in floating point). The simulations and the edge correction keep
// the core's own rule.
std::vector<bool> inside(const Window &w, const double *x, const double *y, std::int32_t n,
                         const Progress &progress = {});

// 16 units in the last place of the window's largest coordinate.
double boundary_tolerance(const Window &w);

// The distance of each point to the window's boundary.
std::vector<double> boundary_distances(const Window &w, const double *x, const double *y,
                                       std::int32_t n);

// L-hat of the n points in the window (core::window_khat), the bins of
// bins_used(w.box, settings), on `threads` threads (1: the calling thread;
// 0: all cores), the same for every thread count. Throws Error.
// Cancelled when progress stops it (its units are points).
Lhat estimate_lhat(const Window &w, const double *x, const double *y, std::int32_t n,
                   const LhatSettings &settings, unsigned threads = 1,
                   const Progress &progress = {});

// The same into lhat (nbins entries) with a caller-kept workspace; returns
// the bins used. No argument checks: for inner loops.
std::int32_t estimate_lhat_into(const Window &w, const double *x, const double *y,
                                std::int32_t n, const LhatSettings &settings, double *lhat,
                                WindowWork &work, double *dmin = nullptr,
                                double *maxdev = nullptr, core::Watch *watch = nullptr);

// The total length of the window's edges.
double perimeter(const Window &w);

// Points are drawn in the window's bounding box until one falls inside: a
// window must fill at least this share of its box.
constexpr double min_window_fill = 1e-5;

// check_model for the window's box, then with the window's own area and
// shape: a hard core may cover at most max_hard_core_cover of the window
// grown by r/2 (area + perimeter r/2 + r^2, the rectangle's (w + r)(h + r)
// for a rectangle), a cluster's pi radius^2 at most max_disc_over_area
// times the window's area, and the window fills min_window_fill of its box.
// Throws Error naming the argument at fault.
void check_model(const Model &model, const Window &w, std::int64_t n);

// A pattern of the model in the window, drawn as simulate_into draws in a
// rectangle (a Strauss pattern: its uniform start, then the chain, on the
// one stream; a cluster pattern from the built-in state). Checks the model
// for the window (check_model) first. Throws Error.
// Watched as simulate_watched is in a rectangle (nullptr: unwatched).
void simulate_into(const Model &model, const Window &w, core::Stream &stream,
                   std::int32_t &builtin_state, std::int32_t n, double *x, double *y,
                   WindowWork &work, core::Watch *watch = nullptr);

// Simulation k of an envelope from its seed, as simulate_seeded does in a
// rectangle; the model must have passed check_model for the window.
void simulate_seeded(const Model &model, const Window &w, std::int32_t seed, std::int32_t n,
                     double *x, double *y, WindowWork &work, core::Watch *watch = nullptr);

}  // namespace hxpp::analysis

#endif

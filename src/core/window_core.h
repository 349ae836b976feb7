// The core's routines in a window of any shape: one or more closed rings of
// vertices, inside by the even-odd rule over all rings, each ring decided as
// point_in_polygon decides it (a ring inside a ring is a hole). Re-entrant
// like core.h: window, stream, state and workspace are passed in.
//
// Each routine builds the window's index in the caller's workspace (sizes
// from window_work) and allocates nothing, unless the rings carry an index
// built once beforehand (build_window_index): then the workspace holds only
// the routine's own part. Errors come in this order: the
// rings ("Window needs at least one ring", "Each ring needs at least 3
// vertices", "Window vertices must be finite", "Window has too many
// vertices", "Window too large for a workspace"), the workspace ("Workspace
// too small: see hxwin_work"), a window without area ("Window has no area:
// check its rings"), then the routine's own.
#ifndef HXPP_CORE_WINDOW_CORE_H
#define HXPP_CORE_WINDOW_CORE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "core/core.h"

namespace hxpp::core {

// Ring k has len[k] vertices, after those of rings 0 .. k-1 in x and y; the
// last vertex of a ring joins its first (a repeated first vertex adds an
// edge of no length, which changes nothing). Rings are taken not to cross
// one another or themselves; they may touch at vertices or share edges
// (an edge covered an even number of times is no part of the boundary); a
// ring that lies wholly on others (given twice) is refused.
class WindowIndex;
struct WindowRings {
  const double *x = nullptr, *y = nullptr;
  const std::int32_t *len = nullptr;
  std::int32_t count = 0;
  // The index of these rings (the same vertices), built once; null: each
  // routine builds it in its workspace.
  const WindowIndex *index = nullptr;
};

// The index of the rings, built once in memory it owns, with its own copy
// of the vertices, for WindowRings::index. Reports the rings' errors and a
// window without area as the routines do, and "Not enough memory for the
// window's index". Not for the plug-in's routines (it allocates).
Status build_window_index(const WindowRings &w, std::shared_ptr<const WindowIndex> &index);

// Workspace every window routine below needs for n points (n < 0 as 0).
Status window_work(const WindowRings &w, std::int32_t n, std::int32_t &liwork,
                   std::int32_t &ldwork);

// A workspace of the size window_work gives, owned.
struct WindowBuffers {
  std::vector<std::int32_t> iwork;
  std::vector<double> dwork;
  Status reserve(const WindowRings &w, std::int32_t n);
  GridWork work() {
    return {iwork.data(), static_cast<std::int32_t>(iwork.size()), dwork.data(),
            static_cast<std::int32_t>(dwork.size())};
  }
};

// The window's area and bounding box {xmin, xmax, ymin, ymax}.
Status window_shape(const WindowRings &w, double &area, double box[4], const GridWork &work);

// inside[i] = 1 when (x[i], y[i]) lies inside the window, else 0.
Status window_inside(const WindowRings &w, const double *x, const double *y, std::int32_t n,
                     std::int32_t *inside, const GridWork &work, Watch *watch = nullptr);

// dist[i] = the distance of (x[i], y[i]) to the window's boundary.
Status window_boundary_distances(const WindowRings &w, const double *x, const double *y,
                                 std::int32_t n, double *dist, const GridWork &work);

// L-hat with the isotropic correction, in the conventions of khat_rect (see
// window/lhat.h); nbins in (requested) and out (used).
Status window_khat(const WindowRings &w, const double *x, const double *y, std::int32_t n,
                   std::int32_t &nbins, double *lhat, double &dmin, double &maxdev, double rmax,
                   const GridWork &work, Watch *watch = nullptr);

// The same on `threads` threads (0: all cores), bit for bit window_khat for
// every thread count. Allocates its own buffers; like khat_rect_threaded,
// not for the plug-in's routines.
Status window_khat_threaded(const WindowRings &w, const double *x, const double *y,
                            std::int32_t n, std::int32_t &nbins, double *lhat, double &dmin,
                            double &maxdev, double rmax, unsigned threads,
                            Watch *watch = nullptr);

// Simulations from the stream, as pdata, immat and impat, each point drawn
// in the bounding box until it lies inside (see window/simulate.h).
Status window_pdata(const WindowRings &w, Stream &stream, std::int32_t n, double *x, double *y,
                    const GridWork &work, Watch *watch = nullptr);
Status window_immat(const WindowRings &w, Stream &stream, std::int32_t n, double *x, double *y,
                    double r, const GridWork &work, Watch *watch = nullptr);
Status window_impat(const WindowRings &w, Stream &stream, std::int32_t n, double *x, double *y,
                    double c, double r, std::int32_t longrun, const GridWork &work,
                    Watch *watch = nullptr);

// The cluster pattern of clust from the built-in generator's state, parents
// and offspring kept inside the window (see window/simulate.h).
Status window_clust(const WindowRings &w, std::int32_t &state, std::int32_t n, double *x,
                    double *y, float mean, float radius, const GridWork &work,
                    Watch *watch = nullptr);

// The Strauss pseudo-likelihood score on the grid locations inside the
// window and at least r from its boundary (see window/plike.h).
Status window_plike(const WindowRings &w, const double *x, const double *y, std::int32_t n,
                    double c, double r, std::int32_t ng, double target, double &res,
                    const GridWork &work, Watch *watch = nullptr);

// Its neighbour counts, rows i0 <= i < i1, -1 for locations left out; see
// plike_counts and plike_from_counts (core.h).
Status window_plike_counts(const WindowRings &w, const double *x, const double *y,
                           std::int32_t n, double r, std::int32_t ng, std::int32_t i0,
                           std::int32_t i1, std::int32_t *t, const GridWork &work);

}  // namespace hxpp::core

#endif

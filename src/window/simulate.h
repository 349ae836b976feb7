// Patterns in a window from a stream, in the conventions of the rectangle
// routines: every point is drawn uniformly in the window's bounding box
// (x = u w + xmin, then y = u h + ymin, two draws) and drawn again while the
// window's inside rule rejects it. So in a rectangle window, whose inside
// test never rejects a point of the open rectangle, each routine draws
// exactly as its rectangle routine (hxpdata, hximmat, hximpat). A watch
// stops them as it stops those (core.h).
#ifndef HXPP_WINDOW_SIMULATE_H
#define HXPP_WINDOW_SIMULATE_H

#include <cstdint>

#include "core/core.h"
#include "window/window.h"

namespace hxpp::window {

// n uniform points in x, y. One stream bracket.
core::Status pdata(const Window &w, core::Stream &stream, std::int32_t n, double *x, double *y,
                   core::Watch *watch = nullptr);

// Working ints and doubles of immat and impat for n points: the points by
// cell (grid/cell_lists.h, grid/cell_slots.h), through which each test
// visits only the points that can be closer than r.
std::int64_t simulate_ints(std::int32_t n);
std::int64_t simulate_doubles(std::int32_t n);

// Simple sequential inhibition at distance |r|: a point inside that lies
// closer than r to an earlier point is drawn again (points exactly r apart
// are kept). iwork: simulate_ints(n) ints.
core::Status immat(const Window &w, core::Stream &stream, std::int32_t n, double *x, double *y,
                   double r, std::int32_t *iwork,
                   core::Watch *watch = nullptr);

// The Strauss chain from the pattern in x, y (40 n steps for longrun > 0,
// else 4 n): the slot draw, point 0 copied into the slot, then proposals
// inside the window (x, y; drawn again while outside), each followed by the
// acceptance draw a and accepted when c^t >= a (c^t by t multiplications;
// for 0 <= c < 1 the search for close points ends once the product is
// below a, which changes no draw). For c >= 1, pdata.
// iwork, dwork: simulate_ints(n) ints, simulate_doubles(n) doubles.
core::Status impat(const Window &w, core::Stream &stream, std::int32_t n, double *x, double *y,
                   double c, double r, std::int32_t longrun, std::int32_t *iwork,
                   double *dwork, core::Watch *watch = nullptr);

// The Poisson cluster pattern of hxclust_ from the built-in generator's
// state, in single precision as hxclust_, over the window's bounding box
// rounded to float: parents drawn in the box (x, then y) until inside the
// window, offspring drawn again while outside it.
core::Status clust(const Window &w, std::int32_t &state, std::int32_t n, double *x, double *y,
                   float mean, float radius, core::Watch *watch = nullptr);

}  // namespace hxpp::window

#endif

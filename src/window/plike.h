// The Strauss pseudo-likelihood score in a window: hxplike's ng x ng grid,
// laid over the window's bounding box shrunk by r, keeping the locations
// that lie inside the window and at least r from its boundary (so that
// every kept location's disc of radius r lies in the window, as every
// location's does in the rectangle).
#ifndef HXPP_WINDOW_PLIKE_H
#define HXPP_WINDOW_PLIKE_H

#include <cstdint>

#include "core/core.h"
#include "window/window.h"

namespace hxpp::window {

// The c^t-weighted mean of the neighbour count t (points closer than r)
// over the kept locations, x index outer and y index inner, minus target,
// into res. A location counts as r from the boundary when its distance is
// within 1e-12 r of r or more, so that a rectangle window keeps every
// location of hxplike and gives its score. Reports
// "Grid size ng must be at least 2" and, when no location is kept,
// "No grid location r inside the window".
core::Status plike(const Window &w, const double *x, const double *y, std::int32_t n, double c,
                   double r, std::int32_t ng, double target, double &res);

// The neighbour counts of rows i0 <= i < i1 of that grid into t[(i - i0) ng
// + j], -1 for a location left out; core::plike_from_counts sums them into
// plike's score, bit for bit.
core::Status plike_counts(const Window &w, const double *x, const double *y, std::int32_t n,
                          double r, std::int32_t ng, std::int32_t i0, std::int32_t i1,
                          std::int32_t *t);

}  // namespace hxpp::window

#endif

// The part of a circle that lies outside a window: crossings of the circle
// with the window's edges, and the arcs between them classified by the
// window's inside rule at their midpoints.
#ifndef HXPP_WINDOW_CIRCLE_H
#define HXPP_WINDOW_CIRCLE_H

#include <cstdint>

#include "window/window.h"

namespace hxpp::window {

// The angle, in radians, of the circle of radius d > 0 about (px, py) that
// falls outside w. edges[0 .. count) must hold every edge the circle meets
// (others do no harm); angles has room for 2 count + 1 doubles.
//
// A crossing found twice (at a vertex on the circle, where two edges meet,
// or where a nearly tangent edge gives two close roots) only splits an arc
// in two, each still classified at its midpoint; so crossings are accepted
// generously (roots just past an edge's ends, nearly tangent edges), and a
// crossing is missed only where the arc it would bound is shorter than the
// rounding of the roots.
double outside_angle(const Window &w, double px, double py, double d, const std::int32_t *edges,
                     std::int32_t count, double *angles);

// The same with every edge of w tested.
double outside_angle(const Window &w, double px, double py, double d, double *angles);

}  // namespace hxpp::window

#endif

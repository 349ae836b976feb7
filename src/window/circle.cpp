#include "window/circle.h"

#include <algorithm>
#include <cmath>

namespace hxpp::window {

namespace {

constexpr double full_turn = 6.283185307179586;  // 2 pi, to double precision
// Roots this far past an edge's ends (as a fraction of the edge) still count:
// the neighbouring edge may miss the same crossing by as much.
constexpr double end_slack = 1e-9;
// A discriminant this small beside its terms is rounding: the edge touches
// the circle at one point (two roots this close would bound an arc of about
// 3e-8 of the radius, the size of the roots' own rounding).
constexpr double tangent_slack = 1e-15;

// Appends the direction angle of the point at parameter t of edge e, if t
// lies on the edge (with the slack), to angles.
void add_root(const polygon::Edge &e, double t, double px, double py, double *angles,
              std::int32_t &found) {
  if (!(t >= -end_slack && t <= 1.0 + end_slack)) return;
  const double tc = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
  const double qx = e.xj + tc * (e.xk - e.xj), qy = e.yj + tc * (e.yk - e.yj);
  const double a = std::atan2(qy - py, qx - px);
  // Not a number only where the coordinates overflow; the sort needs order.
  if (a == a) angles[found++] = a;
}

// Crossings of the circle with edge e: |f + t g| = d for f = start - centre,
// g = end - start, solved stably.
void add_crossings(const polygon::Edge &e, double px, double py, double d, double *angles,
                   std::int32_t &found) {
  const double gx = e.xk - e.xj, gy = e.yk - e.yj;
  const double fx = e.xj - px, fy = e.yj - py;
  const double a = gx * gx + gy * gy;
  if (!(a > 0.0)) return;
  const double b = fx * gx + fy * gy;
  const double c = (fx * fx + fy * fy) - d * d;
  const double disc = b * b - a * c;
  if (std::fabs(disc) <= tangent_slack * (b * b + std::fabs(a * c))) {
    add_root(e, -b / a, px, py, angles, found);
    return;
  }
  if (disc < 0.0) return;
  const double q = -(b + std::copysign(std::sqrt(disc), b));
  if (q == 0.0) {
    add_root(e, 0.0, px, py, angles, found);
    return;
  }
  add_root(e, q / a, px, py, angles, found);
  add_root(e, c / q, px, py, angles, found);
}

bool outside_at(const Window &w, double px, double py, double d, double theta) {
  return !w.contains(px + d * std::cos(theta), py + d * std::sin(theta));
}

// Sums the arcs between consecutive crossing angles (sorted, in [-pi, pi])
// whose midpoints lie outside.
double outside_arcs(const Window &w, double px, double py, double d, double *angles,
                    std::int32_t found) {
  if (found == 0) return outside_at(w, px, py, d, 0.0) ? full_turn : 0.0;
  std::sort(angles, angles + found);
  double t = 0.0;
  for (std::int32_t k = 0; k < found; ++k) {
    const double lo = angles[k];
    const double hi = k + 1 < found ? angles[k + 1] : angles[0] + full_turn;
    const double len = hi - lo;
    if (len > 0.0 && outside_at(w, px, py, d, lo + 0.5 * len)) t += len;
  }
  return t;
}

}  // namespace

double outside_angle(const Window &w, double px, double py, double d, const std::int32_t *edges,
                     std::int32_t count, double *angles) {
  std::int32_t found = 0;
  for (std::int32_t k = 0; k < count; ++k) add_crossings(w.edge(edges[k]), px, py, d, angles, found);
  return outside_arcs(w, px, py, d, angles, found);
}

double outside_angle(const Window &w, double px, double py, double d, double *angles) {
  std::int32_t found = 0;
  for (std::int32_t e = 0; e < w.edges(); ++e) add_crossings(w.edge(e), px, py, d, angles, found);
  return outside_arcs(w, px, py, d, angles, found);
}

}  // namespace hxpp::window

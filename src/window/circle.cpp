#include "window/circle.h"

#include <algorithm>
#include <cmath>

namespace hxpp::window {

namespace {

constexpr double full_turn = 6.283185307179586;  // 2 pi, to double precision
// Roots this far past an edge's ends (as a fraction of the edge) still count:
// the neighbouring edge may miss the same crossing by as much.
constexpr double end_slack = 1e-9;
// Roots this close to an edge's ends may be the neighbouring edge's crossing
// found again: the arc after them is classified afresh.
constexpr double end_margin = 1e-7;
// A discriminant this small beside its terms is rounding: the edge touches
// the circle at one point (two roots this close would bound an arc of about
// 3e-8 of the radius, the size of the roots' own rounding).
constexpr double tangent_slack = 1e-15;
// A crossing that is not clean (near an edge's end, a tangency) is stored
// with this added to its angle; angles themselves lie in [-pi, pi].
constexpr double unclean_shift = 16.0;

double angle_of(double stored) { return stored > 8.0 ? stored - unclean_shift : stored; }
bool clean(double stored) { return stored <= 8.0; }

// Appends the direction angle of the point at parameter t of edge e, if t
// lies on the edge (with the slack), to angles. A clean crossing passes the
// edge transversally away from its ends: the circle changes sides there.
void add_root(const polygon::Edge &e, double t, bool transversal, double px, double py,
              double *angles, std::int32_t &found) {
  if (!(t >= -end_slack && t <= 1.0 + end_slack)) return;
  const double tc = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
  const double qx = e.xj + tc * (e.xk - e.xj), qy = e.yj + tc * (e.yk - e.yj);
  const double a = std::atan2(qy - py, qx - px);
  // Not a number only where the coordinates overflow; the sort needs order.
  if (a != a) return;
  const bool is_clean = transversal && t > end_margin && t < 1.0 - end_margin;
  angles[found++] = is_clean ? a : a + unclean_shift;
}

// Windows whose bounding box spans more than this, or less than its
// inverse, have their crossings solved in units of a power of two near the
// box's size: the solution's products reach the fourth power of the box,
// which overflows or underflows a double from about 1e77 or 1e-77 on.
constexpr double unscaled_span = 0x1p100;

// The power of two by which differences are multiplied before the
// crossings' products: 1 (no change) for boxes of a span within
// unscaled_span of 1, else the inverse of the span's binary exponent. Exact,
// so the roots are those of the unscaled equation wherever it is in range.
double crossing_unit(const polygon::Box &b) {
  const double span = std::fmax(b.xmax - b.xmin, b.ymax - b.ymin);
  if (!(span > 1.0 / unscaled_span && span < unscaled_span)) return std::ldexp(1.0, -std::ilogb(span));
  return 1.0;
}

// Crossings of the circle with edge e: |f + t g| = d for f = start - centre,
// g = end - start, solved stably, all three multiplied by unit. An edge only
// partly boundary may be crossed where it is interior: its crossings are
// never clean.
void add_crossings(const polygon::Edge &e, bool boundary, double px, double py, double d,
                   double unit, double *angles, std::int32_t &found) {
  const double gx = (e.xk - e.xj) * unit, gy = (e.yk - e.yj) * unit;
  const double fx = (e.xj - px) * unit, fy = (e.yj - py) * unit;
  d *= unit;
  const double a = gx * gx + gy * gy;
  if (!(a > 0.0)) return;
  const double b = fx * gx + fy * gy;
  const double c = (fx * fx + fy * fy) - d * d;
  const double disc = b * b - a * c;
  if (std::fabs(disc) <= tangent_slack * (b * b + std::fabs(a * c))) {
    add_root(e, -b / a, false, px, py, angles, found);
    return;
  }
  if (disc < 0.0) return;
  const double q = -(b + std::copysign(std::sqrt(disc), b));
  if (q == 0.0) {
    add_root(e, 0.0, false, px, py, angles, found);
    return;
  }
  add_root(e, q / a, boundary, px, py, angles, found);
  add_root(e, c / q, boundary, px, py, angles, found);
}

// Edge e's crossings, none for an interior edge (shared by two rings, or
// run along twice), across which the inside rule does not change.
void add_edge(const Window &w, std::int32_t e, double px, double py, double d, double unit,
              double *angles, std::int32_t &found) {
  if (w.interior(e)) return;
  add_crossings(w.edge(e), !w.partly_interior(e), px, py, d, unit, angles, found);
}

// Crossings this close in angle are one point found on two edges (a vertex
// of one ring on another's edge): neither is clean.
constexpr double same_point = 1e-12;

void mark_coincident(double *angles, std::int32_t found) {
  for (std::int32_t k = 0; k + 1 < found; ++k) {
    const double a = angle_of(angles[k]), b = angle_of(angles[k + 1]);
    if (!(b - a <= same_point)) continue;
    if (clean(angles[k])) angles[k] += unclean_shift;
    if (clean(angles[k + 1])) angles[k + 1] += unclean_shift;
  }
  if (found > 1 && angle_of(angles[0]) + full_turn - angle_of(angles[found - 1]) <= same_point) {
    if (clean(angles[0])) angles[0] += unclean_shift;
    if (clean(angles[found - 1])) angles[found - 1] += unclean_shift;
  }
}

bool outside_at(const Window &w, double px, double py, double d, double theta) {
  return !w.contains(px + d * std::cos(theta), py + d * std::sin(theta));
}

// The arcs between consecutive crossings, sorted: arc k runs from crossing k
// to crossing k + 1 (the last one round to crossing 0).
struct Arcs {
  const double *angles;
  std::int32_t found;
  double lo(std::int32_t k) const { return angle_of(angles[k]); }
  double hi(std::int32_t k) const {
    return k + 1 < found ? angle_of(angles[k + 1]) : angle_of(angles[0]) + full_turn;
  }
};

// Every arc classified by the inside rule at its midpoint.
double classify_all(const Window &w, double px, double py, double d, const Arcs &arcs) {
  double t = 0.0;
  for (std::int32_t k = 0; k < arcs.found; ++k) {
    const double lo = arcs.lo(k), len = arcs.hi(k) - lo;
    if (len > 0.0 && outside_at(w, px, py, d, lo + 0.5 * len)) t += len;
  }
  return t;
}

// The first arc classified by the inside rule at its midpoint, each later
// one the opposite of its predecessor across a clean crossing and afresh
// after any other. When the last arc does not lead back into the first as
// its crossing says (a crossing missed or found twice), every arc is
// classified afresh.
double outside_arcs(const Window &w, double px, double py, double d, double *angles,
                    std::int32_t found) {
  if (found == 0) return outside_at(w, px, py, d, 0.0) ? full_turn : 0.0;
  std::sort(angles, angles + found,
            [](double a, double b) { return angle_of(a) < angle_of(b); });
  mark_coincident(angles, found);
  const Arcs arcs{angles, found};
  double t = 0.0;
  bool first_out = false, out = false;
  for (std::int32_t k = 0; k < found; ++k) {
    const double lo = arcs.lo(k), len = arcs.hi(k) - lo;
    if (k == 0 || !clean(angles[k])) {
      out = outside_at(w, px, py, d, lo + 0.5 * len);
      if (k == 0) first_out = out;
    } else {
      out = !out;
    }
    if (out && len > 0.0) t += len;
  }
  const bool consistent = clean(angles[0]) ? out != first_out : true;
  return consistent ? t : classify_all(w, px, py, d, arcs);
}

}  // namespace

double outside_angle(const Window &w, double px, double py, double d, const std::int32_t *edges,
                     std::int32_t count, double *angles) {
  std::int32_t found = 0;
  const double unit = crossing_unit(w.box());
  for (std::int32_t k = 0; k < count; ++k) add_edge(w, edges[k], px, py, d, unit, angles, found);
  return outside_arcs(w, px, py, d, angles, found);
}

double outside_angle(const Window &w, double px, double py, double d, double *angles) {
  std::int32_t found = 0;
  const double unit = crossing_unit(w.box());
  for (std::int32_t e = 0; e < w.edges(); ++e) add_edge(w, e, px, py, d, unit, angles, found);
  return outside_arcs(w, px, py, d, angles, found);
}

}  // namespace hxpp::window

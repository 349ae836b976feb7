// The check that a window's area is that of the region its inside rule
// encloses. The area adds each ring's shoelace area times the ring's sign
// s_k (that of its area, turned for a hole): the integral of
// f = sum_k s_k w_k, w_k the winding number of ring k about a point. Across
// a piece of an edge (pieces.h), from its right to its left, f steps by the
// sum of s_k over the edges along the piece, each signed by its way; the
// rule's inside steps by +1 or -1 across a boundary piece, by 0 across an
// interior one. Both are 0 far away, and horizontal pieces bound no region,
// so f is the inside everywhere, and the area that of the inside, exactly
// when the two steps agree across every piece that is not horizontal.
#include <algorithm>
#include <cmath>

#include "window/pieces.h"
#include "window/window.h"

namespace hxpp::window {

namespace {

// The edges along an edge, kept on the stack up to this many; an edge with
// more has them found again at each use.
constexpr std::int32_t room = 64;

struct Stretch {
  double lo, hi;
  std::int32_t o;
  bool same_way;
};

}  // namespace

bool Window::sides_sound() const {
  for (std::int32_t e = 0; e < edges_; ++e)
    if (y_[e] != y_[next_[e]] && !edge_sides_sound(e)) return false;
  return true;
}

bool Window::edge_sides_sound(std::int32_t e) const {
  Stretch kept[room];
  std::int32_t count = 0;
  bool fits = true;
  auto keep = [&](double lo, double hi, std::int32_t o, bool same_way) {
    if (count < room)
      kept[count++] = {lo, hi, o, same_way};
    else
      fits = false;
  };
  if (shared_[e] != 0) for_each_along_edge(e, keep);
  const auto along = [&](auto &&g) {
    if (fits) {
      for (std::int32_t k = 0; k < count; ++k) g(kept[k]);
      return;
    }
    auto walk = [&](double lo, double hi, std::int32_t o, bool same_way) {
      g(Stretch{lo, hi, o, same_way});
    };
    for_each_along_edge(e, walk);
  };
  const auto signed_turns = [&](auto &&g) {
    along([&](const Stretch &s) {
      const std::int32_t sign = ring_sign_[ring_of_[s.o]];
      g(s.lo, s.hi, s.same_way ? sign : -sign);
    });
  };
  const bool up = y_[next_[e]] > y_[e];
  bool sound = true;
  pieces(signed_turns, [&](double from, double to, bool odd, std::int32_t steps) {
    if (!sound) return;
    if (!odd) {
      sound = steps == 0;
      return;
    }
    double px, py;
    if (!piece_probe(e, from, to, px, py)) return;
    // The rule's parity of the edges not along the piece at a point of it:
    // the inside just right of the piece (its ray runs to the right); the
    // inside just left of it is the other. Where other edges come near the
    // point the rule may not tell the sides: no verdict.
    std::int32_t right = (rule(px, py) ? 1 : 0) ^ rule(e, px, py);
    along([&](const Stretch &s) { right ^= rule(s.o, px, py); });
    sound = steps == (up ? 1 - 2 * right : 2 * right - 1) || crowded(e, px, py, along);
  }, ring_sign_[ring_of_[e]]);
  return sound;
}

template <class Along>
bool Window::crowded(std::int32_t e, double px, double py, const Along &along) const {
  const double near = 0.25 * reach_;
  bool found = false;
  edges_near(px - near, px + near, py - near, py + near, [&](std::int32_t o) {
    if (found || o == e || !(segment_distance(edge(o), px, py) <= near)) return;
    bool on = false;
    along([&](const Stretch &s) { on = on || s.o == o; });
    found = !on;
  });
  return found;
}

bool Window::piece_probe(std::int32_t e, double from, double to, double &px, double &py) const {
  const polygon::Edge ed = edge(e);
  const double y0 = ed.yj * (1.0 - from) + ed.yk * from, y1 = ed.yj * (1.0 - to) + ed.yk * to;
  const double ylo = std::fmin(y0, y1), yhi = std::fmax(y0, y1);
  // Midway between the two vertex heights about the piece's middle: an edge
  // that touches this one does so at a vertex, so at one of those heights
  // or beyond, and lies apart from it here.
  const double *h = std::lower_bound(heights_, heights_ + levels_, 0.5 * ylo + 0.5 * yhi);
  if (h == heights_ || h == heights_ + levels_) return false;
  const double lo = std::fmax(h[-1], ylo), hi = std::fmin(h[0], yhi);
  py = 0.5 * lo + 0.5 * hi;
  if (!(lo < py && py < hi)) return false;
  px = polygon::crossing_x(ed, py);
  return true;
}

}  // namespace hxpp::window

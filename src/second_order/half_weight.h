// The edge-correction half weight of a point: the literal routine, and the
// same value formed from side distances kept per point.
#ifndef HXPP_SECOND_ORDER_HALF_WEIGHT_H
#define HXPP_SECOND_ORDER_HALF_WEIGHT_H

#include "core/core.h"

namespace hxpp::khat {

// The distances of (px, py) to the sides left, top, right, bottom, then
// left and top again: each of sides 1 .. 4 between its two neighbours.
inline void fill_ring(const core::Region &g, double px, double py, double ring[6]) {
  ring[0] = px - g.xl;
  ring[1] = g.yu - py;
  ring[2] = g.xu - px;
  ring[3] = py - g.yl;
  ring[4] = ring[0];
  ring[5] = ring[1];
}

// Distance to the nearest side, sides taken left, bottom, right, top.
inline double nearest_side(const double ring[6]) {
  double q = ring[0];
  if (ring[3] < q) q = ring[3];
  if (ring[2] < q) q = ring[2];
  if (ring[1] < q) q = ring[1];
  return q;
}

// The library's value of the circle constant, not the full-precision one.
inline constexpr double pi = 3.14159265;

// T at or above this (a little below 2 pi) gives a half weight of 0.
inline constexpr double outside_angle_cutoff = 6.28;

// The half weight 1 / (2 - T / pi) of a circle whose outside angle is T,
// or 0 from the cut-off on.
inline double weight_of_angle(double t) {
  if (t < outside_angle_cutoff) return 1.0 / (2.0 - t / pi);
  return 0.0;
}

// Half the isotropic edge-correction weight of the circle of radius dist
// about (px, py), in region g. The reference form, step by step.
double edge(const core::Region &g, double px, double py, double dist);

// The side distances of one point, formed once, and edge() of that point at
// any distance. Bit for bit edge(g, px, py, d); cheaper, because which of
// acos(c / d) and a corner angle atan(...) is the smaller follows from
// comparing d with the distance to that corner, and each corner angle is
// formed at most once per point (see half_weight.cpp).
class PointSides {
 public:
  PointSides(const core::Region &g, double px, double py) : px_(px), py_(py) {
    fill_ring(g, px, py, ring_);
    nearest_ = nearest_side(ring_);
  }

  // edge(g, px, py, d) for d = sqrt(q), q >= 0 the squared distance d was
  // taken from.
  double half_weight(double d, double q) {
    if (d <= nearest_) return 0.5;
    return outside_weight(d, q);
  }

 private:
  double outside_weight(double d, double q);
  void prepare();
  double corner_min(int side, int corner, int neighbour, double z, double q, double &u);
  double corner_angle(int side, int neighbour);

  double px_, py_;
  // Left, top, right, bottom, left, top: each of sides 1 .. 4 between its
  // two neighbours.
  double ring_[6];
  double nearest_;
  bool prepared_ = false;
  bool decidable_ = false;
  // Squared corner distances widened and narrowed by the guard band, corner
  // k between ring_[k] and ring_[k + 1]; NaN where no decision is safe.
  double below_[4], above_[4];
  // atan(ring_[i -/+ 1] / ring_[i]) of sides i = 1 .. 4, NaN until formed.
  double angle_[4][2];
};

}  // namespace hxpp::khat

#endif

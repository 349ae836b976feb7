/*
 * Answers the estimators' geometric questions for a rectangle or a general window, branching on
 * whether win_ is set. The rectangle case is worked out here from the distances to the sides; the
 * window case goes to the window, with the edges near a circle gathered first. A circle's weight
 * is 1 up to the boundary distance bd, and beyond it the reciprocal of the fraction of the circle
 * inside. PointWeights gives the same weights for many radii about one point and changes its own
 * state on each side first met, so threads must not share one.
 */
#include "summary/domain.h"

#include <algorithm>
#include <cmath>

#include "second_order/half_weight.h"
#include "window/circle.h"

namespace hxpp::summary {

namespace {

// The outside angle of a circle in a rectangle: each side the circle
// crosses cuts off 2 acos(c / d), counted only up to the directions of its
// two corners (where two sides' arcs would overlap).
double rect_outside_angle(const core::Region &g, double px, double py, double d) {
  double c[6];
  khat::fill_ring(g, px, py, c);
  double t = 0;
  for (int i = 1; i <= 4; ++i) {
    if (!(c[i] < d)) continue;
    // A side at distance 0 or less counts as half the circle, and the divisions by c[i] below
    // never see zero.
    if (c[i] <= 0) {
      t += pi;
      continue;
    }
    const double u = std::acos(c[i] / d);
    const double v = std::atan(c[i - 1] / c[i]);
    const double w = std::atan(c[i + 1] / c[i]);
    // With d = 2 and c[i] and both neighbours 1, u = pi/3 is capped at pi/4 on each hand, so the
    // side adds pi/2 and not 2 pi/3.
    t += (u < v ? u : v) + (u < w ? u : w);
  }
  return t;
}

}  // namespace

Domain::Domain(const core::Region &r) : rect_(r) {
  area_ = (r.xu - r.xl) * (r.yu - r.yl);
  box_[0] = r.xl;
  box_[1] = r.xu;
  box_[2] = r.yl;
  box_[3] = r.yu;
}

// Only the address is kept, so the window must outlive this object.
Domain::Domain(const window::Window &w) : win_(&w) {
  area_ = w.area();
  box_[0] = w.box().xmin;
  box_[1] = w.box().xmax;
  box_[2] = w.box().ymin;
  box_[3] = w.box().ymax;
}

bool Domain::contains(double x, double y) const {
  if (win_) return win_->contains(x, y);
  return x >= rect_.xl && x <= rect_.xu && y >= rect_.yl && y <= rect_.yu;
}

double Domain::boundary_distance(double x, double y) const {
  if (win_) return win_->boundary_distance(x, y, HUGE_VAL);
  return std::min(std::min(x - rect_.xl, rect_.xu - x), std::min(y - rect_.yl, rect_.yu - y));
}

double Domain::outside_angle(double px, double py, double d, std::vector<std::int32_t> &edges,
                             std::vector<double> &angles) const {
  if (!win_) return rect_outside_angle(rect_, px, py, d);
  edges.clear();
  win_->edges_near(px - d, px + d, py - d, py + d, [&](std::int32_t e) { edges.push_back(e); });
  // An edge listed in several cells is taken once.
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  if (angles.size() < 2 * edges.size() + 1) angles.resize(2 * edges.size() + 1);
  return window::outside_angle(*win_, px, py, d, edges.data(),
                               static_cast<std::int32_t>(edges.size()), angles.data());
}

double Domain::isotropic_weight(double px, double py, double d, double bd,
                                std::vector<std::int32_t> &edges,
                                std::vector<double> &angles) const {
  if (d <= bd) return 1.0;
  const double t = outside_angle(px, py, d, edges, angles);
  // The negated test also sends a NaN angle to weight 0. Half the circle outside, t = pi, gives
  // weight 2.
  if (!(t < 6.28)) return 0.0;
  return 1.0 / (1.0 - t / (2.0 * pi));
}

Domain::PointWeights::PointWeights(const Domain &d, double px, double py, double bd)
    : dom_(d), px_(px), py_(py), bd_(bd) {
  if (!d.win_) khat::fill_ring(d.rect_, px, py, c_);
}

double Domain::PointWeights::weight(double d) {
  if (d <= bd_) return 1.0;
  if (dom_.win_) return dom_.isotropic_weight(px_, py_, d, bd_, edges_, angles_);
  // rect_outside_angle with the corner angles kept.
  double t = 0;
  for (int i = 1; i <= 4; ++i) {
    if (!(c_[i] < d)) continue;
    if (c_[i] <= 0) {
      t += pi;
      continue;
    }
    const double u = std::acos(c_[i] / d);
    // Corner angles depend on the point alone, not on d, so the first circle to cross a side
    // stores them for later radii.
    if (!have_[i - 1]) {
      v_[i - 1] = std::atan(c_[i - 1] / c_[i]);
      w_[i - 1] = std::atan(c_[i + 1] / c_[i]);
      have_[i - 1] = true;
    }
    const double v = v_[i - 1], w = w_[i - 1];
    t += (u < v ? u : v) + (u < w ? u : w);
  }
  if (!(t < 6.28)) return 0.0;
  return 1.0 / (1.0 - t / (2.0 * pi));
}

double Domain::rect_eroded_area(double r) const {
  const double wx = rect_.xu - rect_.xl - 2.0 * r, wy = rect_.yu - rect_.yl - 2.0 * r;
  // Both widths are tested because two negative ones would multiply to a positive area: a 4 by 2
  // rectangle at r = 3 gives -2 and -4.
  return wx > 0 && wy > 0 ? wx * wy : 0.0;
}

}  // namespace hxpp::summary

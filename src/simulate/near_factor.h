// The acceptance test of a Strauss proposal: the neighbour factor c^t against
// the acceptance draw, for the rectangle's grid variant and the window's
// chain.
#ifndef HXPP_SIMULATE_NEAR_FACTOR_H
#define HXPP_SIMULATE_NEAR_FACTOR_H

#include <cstdint>

#include "grid/cell_lists.h"

namespace hxpp::simulate {

// c^t for a count t of close points, as one multiplication per close point
// forms it (((1 c) c) ... c): the first `size` powers formed once, so that
// the factor of a proposal is one lookup.
class Powers {
 public:
  static constexpr std::int32_t size = 64;
  explicit Powers(double c) : c_(c) {
    p_[0] = 1.0;
    for (std::int32_t t = 1; t < size; ++t) p_[t] = p_[t - 1] * c;
  }
  double operator()(std::int32_t t) const {
    if (t < size) return p_[t];
    double d = p_[size - 1];
    for (t -= size - 1; t > 0; --t) d = d * c_;
    return d;
  }

 private:
  double c_;
  double p_[size];
};

// Whether the proposal (px, py) is accepted against the acceptance draw a:
// !(c^t < a) for the t stored points closer than r (rr = r * r), c^t formed
// by one multiplication per close point. For 0 <= c < 1 every
// multiplication keeps or lowers the factor (rounding is monotone), so the
// search stops at the first close point that takes it below a; only the
// count matters, so the order in which the points are met does not.
inline bool accepted_near(const grid::CellLists &lists, double px, double py, const double *x,
                          const double *y, double c, double rr, double a) {
  double d = 1.0;
  if (c >= 0.0 && c < 1.0) {
    if (d < a) return false;
    return !lists.until_close(px, py, rr, x, y, [&](std::int32_t) {
      d = d * c;
      return d < a;
    });
  }
  for (std::int32_t t = lists.count_close(px, py, rr, x, y); t > 0; --t) d = d * c;
  return !(d < a);
}

}  // namespace hxpp::simulate

#endif

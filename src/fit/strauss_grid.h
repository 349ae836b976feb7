// The test grid and weights of the Strauss pseudo-likelihood score, shared by
// the rectangle and the window forms.
#ifndef HXPP_FIT_STRAUSS_GRID_H
#define HXPP_FIT_STRAUSS_GRID_H

#include <cmath>
#include <cstdint>

namespace hxpp::fit {

// Location index of an ng-point grid running from lower + r to
// lower + width - r, both ends included. ng >= 2, so ng - 1 cannot overflow.
inline double grid_coordinate(double lower, double width, double r, std::int32_t index,
                              std::int32_t ng) {
  return (lower + r) + ((width - 2.0 * r) * static_cast<double>(index)) /
                           static_cast<double>(ng - 1);
}

// c^t, with pow reached only for a count above 0.
inline double weight(double c, std::int32_t t) {
  return t > 0 ? std::pow(c, static_cast<double>(t)) : 1.0;
}

// One location's terms added to the score's sums, in the order the result
// depends on.
inline void add_location(double c, std::int32_t t, double &s1, double &s2) {
  const double w = weight(c, t);
  s1 = s1 + static_cast<double>(t) * w;
  s2 = s2 + w;
}

inline constexpr char grid_too_small[] = "Grid size ng must be at least 2";

}  // namespace hxpp::fit

#endif

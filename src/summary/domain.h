// Where a summary function is estimated: a rectangle or a window of any
// shape, with what the estimators ask of it (inside, distance to the
// boundary, the part of a circle outside, the area and the box).
#ifndef HXPP_SUMMARY_DOMAIN_H
#define HXPP_SUMMARY_DOMAIN_H

#include <cstdint>
#include <vector>

#include "core/core.h"
#include "window/window.h"

namespace hxpp::summary {

// Full-precision circle constant (the summary functions are not bound to the
// L-hat routine's 3.14159265).
inline constexpr double pi = 3.141592653589793;

class Domain {
 public:
  explicit Domain(const core::Region &r);
  explicit Domain(const window::Window &w);

  bool contains(double x, double y) const;
  double boundary_distance(double x, double y) const;
  double area() const { return area_; }
  // {xlo, xhi, ylo, yhi}
  const double *box() const { return box_; }

  // The angle of the circle of radius d > 0 about (px, py) that falls
  // outside; scratch is the caller's, one per thread.
  double outside_angle(double px, double py, double d, std::vector<std::int32_t> &edges,
                       std::vector<double> &angles) const;

  // The isotropic edge-correction weight 2 pi / (2 pi - T) of that circle,
  // given bd, the point's distance to the boundary: 1 when d <= bd, 0 where
  // T is 6.28 or more (under 0.05 % of the circle inside, as L-hat's cut-off).
  double isotropic_weight(double px, double py, double d, double bd,
                          std::vector<std::int32_t> &edges, std::vector<double> &angles) const;

  // The weights of the circles about one point (px, py) at its distance bd to
  // the boundary, isotropic_weight's values; in a rectangle each corner angle
  // is formed once for the point.
  class PointWeights {
   public:
    PointWeights(const Domain &d, double px, double py, double bd);
    double weight(double d);

   private:
    const Domain &dom_;
    double px_, py_, bd_;
    double c_[6];
    double v_[4], w_[4];
    bool have_[4] = {false, false, false, false};
    std::vector<std::int32_t> edges_;
    std::vector<double> angles_;
  };

  // Area of the points at least r inside: exact for a rectangle; for a
  // window, the window's area times the share of the raster's test points
  // (`share_at` from the caller) at least r inside.
  double rect_eroded_area(double r) const;
  bool is_rectangle() const { return win_ == nullptr; }

 private:
  core::Region rect_{};
  const window::Window *win_ = nullptr;
  double area_ = 0;
  double box_[4] = {0, 0, 0, 0};
};

}  // namespace hxpp::summary

#endif

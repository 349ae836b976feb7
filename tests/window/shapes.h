// Windows shared by the window tests: rings as vertex lists, and a built
// window over them.
#ifndef HXPP_TESTS_WINDOW_SHAPES_H
#define HXPP_TESTS_WINDOW_SHAPES_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/window_core.h"
#include "hxpp.h"
#include "window/window.h"

namespace shapes {

struct Pt {
  double x, y;
};
using Ring = std::vector<Pt>;

struct Shape {
  std::string name;
  std::vector<Ring> rings;
  double area;  // exact
};

inline Ring rectangle(double xl, double xu, double yl, double yu) {
  return {{xl, yl}, {xu, yl}, {xu, yu}, {xl, yu}};
}

// The unit square with its top-right quarter cut away: area 0.75.
inline Shape l_shape() {
  return {"L", {{{0, 0}, {1, 0}, {1, 0.5}, {0.5, 0.5}, {0.5, 1}, {0, 1}}}, 0.75};
}

// The unit square with a square hole [0.3, 0.6] x [0.4, 0.7], listed in the
// same direction as the outer ring: area 1 - 0.09.
inline Shape holed() {
  return {"holed", {rectangle(0, 1, 0, 1), rectangle(0.3, 0.6, 0.4, 0.7)}, 0.91};
}

// A convex hexagon: the unit square with two corners cut, area 1 - 2 * 0.08.
inline Shape hexagon() {
  return {"hexagon", {{{0.4, 0}, {1, 0}, {1, 0.6}, {0.6, 1}, {0, 1}, {0, 0.4}}}, 1 - 2 * 0.08};
}

// A non-convex star of 10 vertices, clockwise, and an island beside it.
inline Shape star_and_island() {
  Ring star;
  const double pi = 3.141592653589793;
  for (int k = 0; k < 10; ++k) {
    const double a = -2 * pi * k / 10, r = k % 2 == 0 ? 1.0 : 0.45;
    star.push_back({2 + r * std::cos(a), 2 + r * std::sin(a)});
  }
  // Area of the star: 10 triangles of sides 1 and 0.45 at angle 2 pi / 20.
  const double star_area = 10 * 0.5 * 1.0 * 0.45 * std::sin(2 * pi / 10);
  return {"star+island", {star, rectangle(3.2, 3.8, 1.0, 1.5)}, star_area + 0.3};
}

struct Built {
  std::vector<double> x, y;
  std::vector<std::int32_t> len;
  hxpp::core::WindowBuffers buffers;
  hxpp::window::Window win;

  hxpp::core::WindowRings rings() const {
    return {x.data(), y.data(), len.data(), static_cast<std::int32_t>(len.size())};
  }
};

// The rings in flat arrays, a workspace for n points and the window built
// at its front.
inline void build(const std::vector<Ring> &rings, Built &b, std::int32_t n = 0) {
  for (const Ring &r : rings) {
    for (Pt p : r) {
      b.x.push_back(p.x);
      b.y.push_back(p.y);
    }
    b.len.push_back(static_cast<std::int32_t>(r.size()));
  }
  ASSERT_TRUE(b.buffers.reserve(b.rings(), n).ok());
  const hxpp::core::Status s = b.win.build(b.rings(), b.buffers.iwork.data(), b.buffers.dwork.data());
  ASSERT_TRUE(s.ok()) << s.message();
}

// The rings in flat arrays, as the core takes them.
struct Flat {
  std::vector<double> x, y;
  std::vector<std::int32_t> len;
  explicit Flat(const std::vector<Ring> &rings) {
    for (const Ring &r : rings) {
      for (Pt p : r) x.push_back(p.x), y.push_back(p.y);
      len.push_back(static_cast<std::int32_t>(r.size()));
    }
  }
  hxpp::core::WindowRings rings() const {
    return {x.data(), y.data(), len.data(), static_cast<std::int32_t>(len.size())};
  }
};

// window_shape of the rings in a workspace of their own: the sizing's error
// or the routine's status, the area in `area`.
inline hxpp::core::Status shape_of(const std::vector<Ring> &rings, double &area) {
  const Flat f(rings);
  hxpp::core::WindowBuffers buf;
  if (hxpp::core::Status s = buf.reserve(f.rings(), 0); !s.ok()) return s;
  double box[4];
  return hxpp::core::window_shape(f.rings(), area, box, buf.work());
}

// The parity of W_point_in_polygon's answers over the rings.
class Reference {
 public:
  explicit Reference(const std::vector<Ring> &rings) {
    for (const Ring &r : rings) {
      xs_.emplace_back();
      ys_.emplace_back();
      for (Pt p : r) {
        xs_.back().push_back(p.x);
        ys_.back().push_back(p.y);
      }
    }
  }
  bool inside(double px, double py) const {
    int parity = 0;
    for (std::size_t k = 0; k < xs_.size(); ++k) {
      const auto n = static_cast<std::int32_t>(xs_[k].size());
      std::int32_t in = 0;
      W_point_in_polygon(&px, &py, xs_[k].data(), ys_[k].data(), &n, &in);
      parity ^= in;
    }
    return parity != 0;
  }

 private:
  std::vector<std::vector<double>> xs_, ys_;
};

inline bool reference_inside(const std::vector<Ring> &rings, double px, double py) {
  return Reference(rings).inside(px, py);
}

}  // namespace shapes

#endif

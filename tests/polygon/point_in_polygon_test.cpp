// The point-in-polygon test: its fixed boundary rules, the rule for points
// level with a vertex, and agreement with the edge rules written out plainly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <ostream>
#include <random>
#include <vector>

#include "hxpp.h"

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr std::int32_t unwritten = 7;

struct Pt {
  double x, y;
};
using Polygon = std::vector<Pt>;

std::ostream &operator<<(std::ostream &os, Pt p) { return os << '(' << p.x << ", " << p.y << ')'; }

std::ostream &operator<<(std::ostream &os, const Polygon &poly) {
  for (Pt p : poly) os << p << ' ';
  return os;
}

std::int32_t inside(Pt p, const Polygon &poly) {
  std::vector<double> xs, ys;
  for (Pt v : poly) {
    xs.push_back(v.x);
    ys.push_back(v.y);
  }
  const auto n = static_cast<std::int32_t>(poly.size());
  std::int32_t result = unwritten;
  W_point_in_polygon(&p.x, &p.y, xs.data(), ys.data(), &n, &result);
  return result;
}

// The polygon from every starting vertex, in its order and reversed.
std::vector<Polygon> orderings(const Polygon &poly) {
  std::vector<Polygon> all;
  Polygon p = poly;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < p.size(); ++i) {
      all.push_back(p);
      std::rotate(p.begin(), p.begin() + 1, p.end());
    }
    std::reverse(p.begin(), p.end());
  }
  return all;
}

const Polygon square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const Polygon triangle{{0, 0}, {4, 0}, {2, 4}};
const Polygon diamond{{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
// Its notch is the strip 1 < x < 2 above y = 1.
const Polygon u_shape{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
const Polygon quadrilateral{{0, 0}, {4, -2}, {4, 2}, {3, 1}};

Polygon with_first_vertex_repeated(Polygon poly) {
  poly.push_back(poly.front());
  return poly;
}

Polygon wound_twice(Polygon poly) {
  const Polygon once = poly;
  poly.insert(poly.end(), once.begin(), once.end());
  return poly;
}

struct Case {
  const char *name;
  Polygon polygon;
  std::vector<Pt> points;
  std::int32_t expected;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class PointInPolygon : public testing::TestWithParam<Case> {};

TEST_P(PointInPolygon, GivesTheSameAnswerInEveryOrderOfTheVertices) {
  const Case &c = GetParam();
  for (const Polygon &poly : orderings(c.polygon))
    for (Pt p : c.points) EXPECT_EQ(inside(p, poly), c.expected) << p << " in " << poly;
}

std::string case_name(const testing::TestParamInfo<Case> &info) { return info.param.name; }

// Points whose height matches no vertex; expected values worked by hand from
// the box test and the edge rules (skip, outright crossing, horizontal edge,
// interpolated crossing with x <= xc), each crossing x here exact.
std::vector<Case> off_vertex_height_cases() {
  std::vector<Case> square_cases{
      {"square_inside", square, {{0.5, 0.5}, {0.25, 0.75}}, 1},  // right side counts outright
      {"square_outside_box", square, {{1.5, 0.5}, {0.5, 1.5}, {-0.5, 0.5}, {0.5, -0.5}}, 0},
      // x == xmin: both vertical sides count outright.
      {"square_left_side", square, {{0, 0.25}, {0, 0.5}, {0, 0.75}}, 0},
      // (1 - g) + g comes out at least 1 for these heights, in both directions.
      {"square_right_side",
       square,
       {{1, 0x1p-40}, {1, 0.1}, {1, 0.25}, {1, 0.5}, {1, 0.75}, {1, 0.9}},
       1},
  };
  std::vector<Case> cases = square_cases;
  // The closing edge of zero length lies at height 0, off every point above.
  const char *repeated_names[] = {"repeated_vertex_inside", "repeated_vertex_outside_box",
                                  "repeated_vertex_left_side", "repeated_vertex_right_side"};
  for (std::size_t i = 0; i < square_cases.size(); ++i) {
    Case c = square_cases[i];
    c.name = repeated_names[i];
    c.polygon = with_first_vertex_repeated(square);
    cases.push_back(c);
  }
  const std::vector<Case> others{
      {"square_wound_twice", wound_twice(square), {{0.5, 0.5}}, 0},  // two crossings
      {"triangle_inside", triangle, {{2, 1}, {1, 1}}, 1},
      {"triangle_left_side", triangle, {{1, 2}, {0.5, 1}}, 0},
      {"triangle_right_side", triangle, {{3, 2}, {3.5, 1}}, 1},
      {"triangle_box_corners", triangle, {{0.5, 3}, {3.5, 3}}, 0},
      {"diamond_inside", diamond, {{0, 0.5}, {0.5, 0.5}}, 1},
      {"diamond_box_corner", diamond, {{0.9, 0.9}}, 0},
      {"u_inside", u_shape, {{0.5, 2}, {2.5, 2}, {1.5, 0.5}}, 1},
      {"u_notch", u_shape, {{1.5, 2}}, 0},
      // (0, 2): x == xmin; (2, 2): the notch's right wall and the right side.
      {"u_left_walls", u_shape, {{0, 2}, {2, 2}}, 0},
      {"u_right_walls", u_shape, {{1, 2}, {3, 2}}, 1},
      // x == xmin; two edges straddle y = 0.5.
      {"quadrilateral_at_xmin", quadrilateral, {{0, 0.5}}, 0},
      // Each direction of the segment counts alike.
      {"segment", {{0, 0}, {1, 1}}, {{0.5, 0.2}, {0.2, 0.5}}, 0},
  };
  cases.insert(cases.end(), others.begin(), others.end());
  return cases;
}

INSTANTIATE_TEST_SUITE_P(OffVertexHeights, PointInPolygon,
                         testing::ValuesIn(off_vertex_height_cases()), case_name);

// Points level with a vertex. A level vertex counts as lying just above the
// point, so an edge from it downwards crosses at that vertex (counted when
// the vertex is at or right of the point) and a level horizontal edge adds
// nothing. Off the boundary this is the answer of a point nudged in height;
// on it, a point on a horizontal edge answers as one just below the edge.
const std::vector<Case> level_cases{
    // y = 1: the notch floor and its corners count as above; of the edges
    // reaching down, the left side lies left of every point and the right
    // side, at x = 3, crosses at or right of it.
    {"u_floor_height_inside", u_shape, {{0.5, 1}, {2.5, 1}}, 1},
    {"u_on_the_notch_floor", u_shape, {{1.5, 1}, {1, 1}, {2, 1}}, 1},
    {"u_floor_height_right_side", u_shape, {{3, 1}}, 1},
    {"u_floor_height_left_side", u_shape, {{0, 1}}, 0},  // x == xmin
    // y = 3: the top vertices count as above; four edges reach down, at
    // x = 0, 1, 2 and 3. The notch mouth sees those at 2 and 3.
    {"u_notch_mouth_outside", u_shape, {{1.5, 3}}, 0},
    // On the top edges: crossings at 1, 2, 3 or at 3 alone.
    {"u_on_the_top_edges", u_shape, {{0.5, 3}, {2.5, 3}}, 1},
    // Top corners: a crossing at the point's own x counts.
    {"u_top_corners_odd", u_shape, {{1, 3}, {3, 3}}, 1},
    {"u_top_corners_even", u_shape, {{2, 3}, {0, 3}}, 0},
    // y = 0: every vertex counts as above, so nothing crosses.
    {"u_on_the_bottom_edge", u_shape, {{1.5, 0}, {0, 0}, {3, 0}}, 0},
    // y = 0: the side vertices count as above; the two lower edges reach
    // down from x = 1 and x = -1.
    {"diamond_middle_height_inside", diamond, {{0, 0}, {0.5, 0}, {-0.5, 0}}, 1},
    {"diamond_right_vertex", diamond, {{1, 0}}, 1},
    {"diamond_left_vertex", diamond, {{-1, 0}}, 0},  // x == xmin
    // y = 1: the boundary only touches this height, at the top vertex; both
    // edges there count or neither does.
    {"diamond_top_height_outside", diamond, {{0.5, 1}, {-0.5, 1}}, 0},
    {"diamond_top_vertex", diamond, {{0, 1}}, 0},
    // y = -1: every vertex counts as above.
    {"diamond_bottom_height", diamond, {{0.5, -1}, {-0.5, -1}, {0, -1}}, 0},
    // The vertex at (4, 1e308) is where the right-hand boundary crosses the
    // point's height; measured from the lower end the height difference
    // overflows, so only a comparison can place that crossing.
    {"overflowing_heights",
     {{-4, -1e308}, {1, -1e308}, {4, 1e308}, {4, 1.5e308}, {-4, 1.5e308}},
     {{3, 1e308}, {-3, 1e308}},
     1},
};

INSTANTIATE_TEST_SUITE_P(VertexHeights, PointInPolygon, testing::ValuesIn(level_cases), case_name);

TEST(PointInPolygonCount, BelowTwoVerticesGivesZeroWithoutReadingTheArrays) {
  const double x = 0.5, y = 0.5;
  for (std::int32_t n : {1, 0, -1, std::numeric_limits<std::int32_t>::min()}) {
    std::int32_t result = unwritten;
    W_point_in_polygon(&x, &y, nullptr, nullptr, &n, &result);
    EXPECT_EQ(result, 0) << n;
  }
}

TEST(PointInPolygonNaN, ComparisonsWithNaNAreFalse) {
  for (const Polygon &poly : {square, triangle, with_first_vertex_repeated(square)}) {
    EXPECT_EQ(inside({nan, 0.5}, poly), 0) << poly;
    EXPECT_EQ(inside({0.5, nan}, poly), 0) << poly;
    EXPECT_EQ(inside({nan, nan}, poly), 0) << poly;
    // At x == xmin every edge counts outright.
    EXPECT_EQ(inside({0, nan}, poly), static_cast<std::int32_t>(poly.size() % 2)) << poly;
  }
  // Two vertices of NaN height. The box spans the finite vertex alone, unless
  // a NaN vertex comes first and every box test fails; then, at x == xmin,
  // the three edges with a NaN end all count outright.
  EXPECT_EQ(inside({0, -1}, {{0, 0}, {1, nan}, {2, nan}}), 0);
  EXPECT_EQ(inside({0, -1}, {{1, nan}, {2, nan}, {0, 0}}), 1);
}

// ---- Random polygons -------------------------------------------------------

// The box test and edge rules a to d as stated, for points whose height
// matches no vertex.
std::int32_t by_the_edge_rules(Pt p, const Polygon &poly) {
  const std::size_t n = poly.size();
  double xmin = poly[0].x, xmax = poly[0].x, ymin = poly[0].y, ymax = poly[0].y;
  for (std::size_t i = 1; i < n; ++i) {
    if (poly[i].x > xmax) xmax = poly[i].x;
    if (poly[i].x < xmin) xmin = poly[i].x;
    if (poly[i].y > ymax) ymax = poly[i].y;
    if (poly[i].y < ymin) ymin = poly[i].y;
  }
  const double x = p.x, y = p.y;
  if (y > ymax || y < ymin || x < xmin || x > xmax) return 0;
  std::int32_t count = 0;
  for (std::size_t j = 0; j < n; ++j) {
    const double xj = poly[j].x, yj = poly[j].y;
    const double xk = poly[(j + 1) % n].x, yk = poly[(j + 1) % n].y;
    if ((y < yj && y < yk) || (yj < y && yk < y) || (xj < x && xk < x)) continue;
    if ((((yk < y && y < yj) || (yj < y && y < yk)) && x < xj && x < xk) || x == xmin) {
      ++count;
      continue;
    }
    if (yk == yj) continue;
    const double g = (y - yk) / (yj - yk);
    if (x <= xk * (1 - g) + g * xj) ++count;
  }
  return count % 2;
}

bool level_with_a_vertex(double y, const Polygon &poly) {
  return std::any_of(poly.begin(), poly.end(), [y](Pt v) { return v.y == y; });
}

double distance_to_boundary(Pt p, const Polygon &poly) {
  double best = inf;
  for (std::size_t j = 0; j < poly.size(); ++j) {
    const Pt a = poly[j], b = poly[(j + 1) % poly.size()];
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t =
        len2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
  }
  return best;
}

// Vertices on the integer grid 0 .. 8, so that many share a height and many
// edges are horizontal. Star-shaped polygons take their vertices in order of
// angle around (4, 4); the others in random order, so that they cross
// themselves and repeat vertices. The parity answer is defined for both.
Polygon random_polygon(std::mt19937_64 &rng) {
  std::uniform_int_distribution<int> count(3, 12), coord(0, 8);
  std::uniform_real_distribution<double> angle(0, 2 * std::numbers::pi), radius(1, 4);
  const int n = count(rng);
  Polygon poly;
  if (rng() % 2) {
    std::vector<double> angles(n);
    for (double &a : angles) a = angle(rng);
    std::sort(angles.begin(), angles.end());
    for (double a : angles) {
      const double r = radius(rng);
      poly.push_back({std::round(4 + r * std::cos(a)), std::round(4 + r * std::sin(a))});
    }
  } else {
    for (int i = 0; i < n; ++i) poly.push_back({double(coord(rng)), double(coord(rng))});
  }
  return poly;
}

// Grid values, half-grid values and values in between.
double random_coordinate(std::mt19937_64 &rng) {
  std::uniform_int_distribution<int> kind(0, 2), grid(-1, 9);
  std::uniform_real_distribution<double> any(-1, 9);
  switch (kind(rng)) {
    case 0: return grid(rng);
    case 1: return grid(rng) + 0.5;
    default: return any(rng);
  }
}

// A NaN or infinite coordinate in place of a finite one.
void spoil_a_coordinate(std::mt19937_64 &rng, Polygon &poly) {
  const double values[] = {nan, inf, -inf};
  Pt &v = poly[rng() % poly.size()];
  (rng() % 2 ? v.x : v.y) = values[rng() % 3];
}

TEST(PointInPolygonRandom, OffVertexHeightsFollowTheEdgeRulesExactly) {
  std::mt19937_64 rng(20261220);
  int checked = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    Polygon poly = random_polygon(rng);
    if (trial % 4 == 0) spoil_a_coordinate(rng, poly);
    for (int i = 0; i < 20; ++i) {
      const Pt p{random_coordinate(rng), random_coordinate(rng)};
      if (level_with_a_vertex(p.y, poly)) continue;
      ++checked;
      ASSERT_EQ(inside(p, poly), by_the_edge_rules(p, poly)) << p << " in " << poly;
    }
  }
  EXPECT_GT(checked, 40000);
}

// Off the boundary, the answer at a vertex height is that of the point moved
// slightly up or down, where the edge rules alone decide.
TEST(PointInPolygonRandom, VertexHeightsOffTheBoundaryAgreeWithANudgedPoint) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> any(-1, 9);
  constexpr double nudge = 1e-6;  // far less than the distance to the boundary
  int seen[2] = {0, 0};
  for (int trial = 0; trial < 4000; ++trial) {
    const Polygon poly = random_polygon(rng);
    for (int i = 0; i < 20; ++i) {
      const Pt p{i % 2 ? any(rng) : random_coordinate(rng), poly[rng() % poly.size()].y};
      if (distance_to_boundary(p, poly) < 1e-3) continue;
      const std::int32_t got = inside(p, poly);
      ASSERT_EQ(got, by_the_edge_rules({p.x, p.y + nudge}, poly)) << p << " in " << poly;
      ASSERT_EQ(got, by_the_edge_rules({p.x, p.y - nudge}, poly)) << p << " in " << poly;
      ++seen[got];
    }
  }
  EXPECT_GT(seen[0], 10000);
  EXPECT_GT(seen[1], 5000);
}

}  // namespace

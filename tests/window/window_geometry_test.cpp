// A window's geometry: its inside rule against W_point_in_polygon, its area,
// its boundary distance, and the angle of a circle outside it against an
// independent integration along the circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "shapes.h"
#include "window/circle.h"

namespace {

using shapes::Pt;
using shapes::Ring;
using shapes::Shape;

constexpr double two_pi = 6.283185307179586;

// A comb of long thin teeth over a base, turned by `angle` about the origin:
// many cells of the inside test's grid lie wholly between two teeth.
Shape comb(int teeth, double angle) {
  const double w = 1.0 / (2 * teeth);
  Ring r = {{0, 0}, {1, 0}, {1, 0.1}};
  for (int k = teeth - 1; k >= 0; --k) {
    r.push_back({(2 * k + 1) * w, 0.1});
    r.push_back({(2 * k + 1) * w, 1});
    r.push_back({2 * k * w, 1});
    r.push_back({2 * k * w, 0.1});
  }
  const double c = std::cos(angle), sn = std::sin(angle);
  for (Pt &p : r) p = {c * p.x - sn * p.y, sn * p.x + c * p.y};
  return {angle == 0 ? "comb" : "turned comb", {r}, 0.1 + teeth * w * 0.9};
}

std::vector<Shape> all_shapes() {
  Shape reversed = shapes::l_shape();
  reversed.name = "L reversed, closing vertex repeated";
  std::reverse(reversed.rings[0].begin(), reversed.rings[0].end());
  reversed.rings[0].push_back(reversed.rings[0].front());
  return {shapes::l_shape(), shapes::holed(), shapes::hexagon(), shapes::star_and_island(),
          reversed, comb(40, 0), comb(40, 0.7853981633974483)};
}

// Points that meet the boundary rules: random ones in and about the box,
// every vertex, points on edges, and points level with vertices.
std::vector<Pt> probe_points(const Shape &s, std::mt19937_64 &rng) {
  std::vector<Pt> pts;
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  for (const Ring &r : s.rings)
    for (Pt p : r) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
  std::uniform_real_distribution<double> ux(x0 - 0.1, x1 + 0.1), uy(y0 - 0.1, y1 + 0.1), u(0, 1);
  for (int k = 0; k < 4000; ++k) pts.push_back({ux(rng), uy(rng)});
  // A lattice over the box, through the corners of the grid cells.
  for (int i = 0; i <= 256; ++i)
    for (int j = 0; j <= 256; ++j)
      pts.push_back({x0 + (x1 - x0) * i / 256, y0 + (y1 - y0) * j / 256});
  for (const Ring &r : s.rings)
    for (std::size_t k = 0; k < r.size(); ++k) {
      const Pt a = r[k], b = r[(k + 1) % r.size()];
      pts.push_back(a);
      const double t = u(rng);
      pts.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
      pts.push_back({0.5 * (a.x + b.x), 0.5 * (a.y + b.y)});
      for (int m = 0; m < 5; ++m) pts.push_back({ux(rng), a.y});
      pts.push_back({x0, a.y});
      pts.push_back({a.x, uy(rng)});
    }
  return pts;
}

TEST(WindowGeometry, InsideRuleIsTheParityOfThePolygonTestOverTheRings) {
  std::mt19937_64 rng(17);
  for (const Shape &s : all_shapes()) {
    shapes::Built b;
    shapes::build(s.rings, b);
    const shapes::Reference ref(s.rings);
    for (Pt p : probe_points(s, rng))
      ASSERT_EQ(b.win.contains(p.x, p.y), ref.inside(p.x, p.y))
          << s.name << " at (" << p.x << ", " << p.y << ")";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double xmin = b.win.box().xmin;
    for (Pt p : {Pt{nan, 0.5}, Pt{0.5, nan}, Pt{xmin, nan}})
      EXPECT_EQ(b.win.contains(p.x, p.y), shapes::reference_inside(s.rings, p.x, p.y)) << s.name;
  }
}

// Tall edges side by side share the slabs: a comb of 10^5 vertices fits a
// workspace of a few hundred ints a vertex, and one of 16,000 is built and
// answers as the polygon test.
TEST(WindowGeometry, LargeCombsFitAWorkspace) {
  {
    const Shape big = comb(25000, 0);
    std::vector<double> x, y;
    for (Pt p : big.rings[0]) {
      x.push_back(p.x);
      y.push_back(p.y);
    }
    const std::int32_t len = static_cast<std::int32_t>(x.size());
    hxpp::window::IndexSizes sizes;
    const hxpp::core::Status st =
        hxpp::window::Window::index_sizes({x.data(), y.data(), &len, 1}, sizes);
    ASSERT_TRUE(st.ok()) << st.message();
    EXPECT_LT(sizes.ints, 256 * std::int64_t{len});
  }
  const Shape s = comb(4000, 0);
  shapes::Built b;
  shapes::build(s.rings, b);
  const shapes::Reference ref(s.rings);
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> u(-0.01, 1.01);
  for (int k = 0; k < 300; ++k) {
    const double px = u(rng), py = u(rng);
    ASSERT_EQ(b.win.contains(px, py), ref.inside(px, py)) << "(" << px << ", " << py << ")";
  }
  EXPECT_NEAR(b.win.area(), s.area, 1e-9);
}

TEST(WindowGeometry, AreaOfTheRegionTheRuleEncloses) {
  Shape hole_first = shapes::holed();
  std::swap(hole_first.rings[0], hole_first.rings[1]);
  hole_first.name = "holed, hole listed first";
  Shape island_in_hole = shapes::holed();
  island_in_hole.rings.push_back(shapes::rectangle(0.4, 0.5, 0.5, 0.6));
  island_in_hole.area += 0.01;
  island_in_hole.name = "island in the hole";
  // Neighbours sharing a side, the second listed from a vertex on it.
  Shape neighbours{"squares sharing a side",
                   {shapes::rectangle(0, 1, 0, 1), {{1, 1}, {1, 0}, {2, 0}, {2, 1}}}, 2};
  // An edge walked the same way by two rings: parcels turning opposite
  // ways, a hole on its ring's base. Within one ring, an edge walked there,
  // back and there again (a hair along it) is walked once, net.
  Shape opposite_turns{"parcels turning opposite ways",
                       {shapes::rectangle(0, 1, 0, 1), {{1, 0}, {1, 1}, {2, 1}, {2, 0}}}, 2};
  Shape hole_on_base{"hole on the base",
                     {shapes::rectangle(0, 1, 0, 1), {{0, 0}, {1, 0}, {0.75, 0.5}, {0.25, 0.5}}},
                     0.625};
  Shape hair{"base walked there, back and there", {{{0, 0}, {1, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}}}, 1};
  std::vector<Shape> cases = all_shapes();
  for (const Shape &s : {neighbours, opposite_turns, hole_on_base, hair}) cases.push_back(s);
  cases.push_back(hole_first);
  cases.push_back(island_in_hole);
  for (const Shape &s : cases) {
    shapes::Built b;
    shapes::build(s.rings, b);
    EXPECT_NEAR(b.win.area(), s.area, 1e-12) << s.name;
  }
}

TEST(WindowGeometry, RingsThatMakeNoWindowAreReported) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::vector<Ring> rings;
    const char *error;
  } cases[] = {
      {{}, "Window needs at least one ring"},
      {{{{0, 0}, {1, 0}}}, "Each ring needs at least 3 vertices"},
      {{{{0, 0}, {1, nan}, {1, 1}}}, "Window vertices must be finite"},
      {{{{0, 0}, {1, 1}, {2, 2}}}, "Window has no area: check its rings"},
      {{{{1, 1}, {1, 1}, {1, 1}}}, "Window has no area: check its rings"},
      // A bow tie, and two squares that overlap: the area of such rings is
      // not the area of what the inside rule encloses.
      {{{{0, 0}, {1, 1}, {1, 0}, {0, 1}}}, "Window edges cross: rings must be simple"},
      {{{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}},
       "Window edges cross: rings must be simple"},
      // An upright edge through a level one; two edges that meet as
      // neighbours only once the small ring between them ends below them.
      {{shapes::rectangle(0, 2, 0, 2), shapes::rectangle(0.5, 0.6, 1, 3)},
       "Window edges cross: rings must be simple"},
      {{{{0, 0.5}, {10, 10}, {-1, 10}}, {{10, 0.5}, {11, 10}, {0, 10}}, {{4, 0.1}, {6, 0.1}, {5, 1}}},
       "Window edges cross: rings must be simple"},
      // One ring walking an edge, or part of one, twice the same way round:
      // a square wound twice; loops either side of x = 1, the left one's
      // area taken from the right one's (shoelace 1 for a region of 3, and
      // 0.5 for 2.5 with the loops sharing only the top half of the edge).
      {{{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}}},
       "Window edges cross: rings must be simple"},
      {{{{0, 0}, {1, 0}, {1, 1}, {3, 1}, {3, 0}, {1, 0}, {1, 1}, {0, 1}}},
       "Window edges cross: rings must be simple"},
      {{{{0, 0}, {1, 0}, {1, 1}, {4, 1}, {4, 0.5}, {1, 0.5}, {1, 1}, {0, 1}}},
       "Window edges cross: rings must be simple"},
      // A square wound twice through a cut walked both ways, the inner turn
      // the same way round: shoelace 1.04 in a box of 1, a region of 0.96.
      {{{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.5}, {0.4, 0.5},
         {0.4, 0.4}, {0.6, 0.4}, {0.6, 0.6}, {0.4, 0.6}, {0.4, 0.5}, {0, 0.5}}},
       "Window edges cross: rings must be simple"},
      // Sides of 1e155: the area overflows a double.
      {{shapes::rectangle(0, 1e155, 0, 1e155)}, "Window area overflows: rescale coordinates"},
      {{shapes::rectangle(-1e154, 1e154, -1e160, 1e160)}, "Window area overflows: rescale coordinates"},
      // Sides of 2^-530: the area is a subnormal double.
      {{shapes::rectangle(0, 0x1p-530, 0, 0x1p-530)}, "Window area too small: rescale coordinates"},
  };
  for (const Case &c : cases) {
    double area = 0;
    EXPECT_STREQ(shapes::shape_of(c.rings, area).message(), c.error);
  }
}

Ring reversed(Ring r) {
  std::reverse(r.begin(), r.end());
  return r;
}

Ring shifted(Ring r, double dx, double dy) {
  for (Pt &p : r) p = {p.x + dx, p.y + dy};
  return r;
}

// Rings whose cuts, walked both ways, join loops to the rest: a loop inside
// turning the other way is a hole, one turning the same way is wound twice
// (outside by the rule, yet its shoelace area adds); a loop outside must
// turn the same way. Each refused case has an area within its box, and
// rings that do not cross, so only the sides of its edges give it away.
TEST(WindowGeometry, RingsWoundTwiceRoundARegionAreRefused) {
  // The triangle (0, 0), (4, 0), (0, 4) of area 8 and the square
  // [0.5, 1.5]^2 in it, reached by a level cut from (0, 1) or an upright
  // one from (1, 0), or the triangle (1, 1), (2, 1), (1, 2) reached by a
  // slanting cut from (0, 0).
  const Ring twice_level = {{0, 0},     {4, 0},     {0, 4},     {0, 1},     {0.5, 1}, {0.5, 0.5},
                            {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}, {0.5, 1},   {0, 1}};
  const Ring keyhole_level = {{0, 0},     {4, 0},     {0, 4},     {0, 1},     {0.5, 1}, {0.5, 1.5},
                              {1.5, 1.5}, {1.5, 0.5}, {0.5, 0.5}, {0.5, 1},   {0, 1}};
  const Ring twice_upright = {{0, 0},     {1, 0},     {1, 0.5},   {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5},
                              {0.5, 0.5}, {1, 0.5},   {1, 0},     {4, 0},     {0, 4}};
  const Ring twice_slanting = {{0, 0}, {4, 0}, {0, 4}, {0, 0}, {1, 1}, {2, 1}, {1, 2}, {1, 1}};
  const Ring keyhole_slanting = {{0, 0}, {4, 0}, {0, 4}, {0, 0}, {1, 1}, {1, 2}, {2, 1}, {1, 1}};
  // The ring from the loop on: the cut at its start and its end.
  const Ring twice_from_loop = {{0.5, 1}, {0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}, {0.5, 1},
                                {0, 1},   {0, 0},     {4, 0},     {0, 4},     {0, 1}};
  // The unit square and a square of side 0.5 left of it, joined by a cut
  // along y = 0.5.
  const Ring lobe_same_way = {{0, 0},      {1, 0},     {1, 1},       {0, 1},
                              {0, 0.5},    {-1, 0.5},  {-1, 0.75},   {-1.5, 0.75},
                              {-1.5, 0.25}, {-1, 0.25}, {-1, 0.5},   {0, 0.5}};
  const Ring lobe_other_way = {{0, 0},      {1, 0},      {1, 1},      {0, 1},
                               {0, 0.5},    {-1, 0.5},   {-1, 0.25},  {-1.5, 0.25},
                               {-1.5, 0.75}, {-1, 0.75}, {-1, 0.5},   {0, 0.5}};
  // A hole (area 8) with a loop (0.5) inside it that turns its way: inside
  // the hole by the rule, an island.
  const Ring hole_twice = {{1, 1}, {1, 5}, {5, 1}, {1, 1}, {2, 2}, {2, 3}, {3, 2}, {2, 2}};
  // Two rings round the triangle (0, 0), (2, 0), (0, 2) the same way, each
  // with a loop of 0.5 outside it: by the rule the triangle is outside.
  const Ring round_a = {{0, 0}, {2, 0}, {0, 2}, {0, 0}, {-1, -1}, {-2, -1}, {-1, -2}, {-1, -1}};
  const Ring round_b = {{2, 0}, {0, 2}, {0, 0}, {2, 0}, {3, -1}, {4, -1}, {4, 0}, {3, -1}};
  // Round it the other way, with a loop of 3 outside: a shoelace area of 1,
  // each ring's area then the area of its loop less or more the triangle's.
  const Ring round_c = {{2, 0}, {0, 0}, {0, 2}, {2, 0}, {3, -1}, {6, -1}, {6, 1}, {3, -1}};
  const Ring square = shapes::rectangle(0, 10, 0, 10);
  // The right side of [0, 1] x [0, 100] walked as 100 edges: by the
  // rectangle's neighbour, or by a second ring round it with a loop of 1
  // (the rectangle given a loop of 1 too, so that it is not all on it).
  Ring neighbour = {{1, 0}, {2, 0}, {2, 100}}, round_again = {{0, 0}};
  for (int k = 100; k >= 1; --k) neighbour.push_back({1, static_cast<double>(k)});
  for (int k = 0; k <= 100; ++k) round_again.push_back({1, static_cast<double>(k)});
  for (Pt p : Ring{{0, 100}, {-1, 101}, {-1, 102}, {-2, 102}, {-2, 101}, {-1, 101}, {0, 100}})
    round_again.push_back(p);
  const Ring tall = shapes::rectangle(0, 1, 0, 100);
  const Ring tall_looped = {{0, 0}, {1, 0},  {2, -1}, {3, -1},  {3, 0},
                            {2, 0}, {2, -1}, {1, 0},  {1, 100}, {0, 100}};
  struct Case {
    const char *what;
    std::vector<Ring> rings;
    double area;  // of the region; 0: refused
  } cases[] = {
      {"loop wound twice, level cut", {twice_level}, 0},
      {"loop wound twice, upright cut", {twice_upright}, 0},
      {"loop wound twice, slanting cut", {twice_slanting}, 0},
      {"loop wound twice, turned round", {reversed(twice_slanting)}, 0},
      {"loop wound twice, cut at the ring's ends", {twice_from_loop}, 0},
      {"loop wound twice in a second ring", {shapes::rectangle(10, 11, 0, 1), twice_slanting}, 0},
      {"loop outside turning the other way", {lobe_other_way}, 0},
      {"island wound twice in a hole", {square, hole_twice}, 0},
      {"hole's loop, the hole turned round", {reversed(square), reversed(hole_twice)}, 0},
      {"region inside two rings the same way", {round_a, round_b}, 0},
      // In and out of the square through two vertices on its left side: by
      // the rule the part inside is a hole, the part outside an island.
      {"ring passing through an edge at its vertices",
       {shapes::rectangle(0, 2, 0, 2), {{0, 1}, {1, 1.5}, {0, 1.8}, {-1, 1.4}}}, 0},
      {"keyhole, level cut", {keyhole_level}, 7},
      {"keyhole, slanting cut", {keyhole_slanting}, 7.5},
      {"keyhole turned round", {reversed(keyhole_slanting)}, 7.5},
      {"keyhole in a second ring", {shapes::rectangle(10, 11, 0, 1), keyhole_slanting}, 8.5},
      {"loop outside turning the same way", {lobe_same_way}, 1.25},
      {"hole and island, each either way",
       {square, shapes::rectangle(2, 8, 2, 8), reversed(shapes::rectangle(4, 6, 4, 6))}, 68},
      {"hole and island, turned round",
       {reversed(square), reversed(shapes::rectangle(2, 8, 2, 8)), shapes::rectangle(4, 6, 4, 6)}, 68},
      {"keyhole in a hole", {square, reversed(shifted(keyhole_slanting, 3, 3))}, 92.5},
      {"region inside two rings, one turned round", {round_a, reversed(round_b)}, 0},
      {"region inside two rings, an edge in 100", {tall_looped, round_again}, 0},
      {"region inside two rings either way", {round_a, round_c}, 3.5},
      {"edge shared with 100 edges of a neighbour", {tall, neighbour}, 200},
      {"rings touching at a vertex",
       {shapes::rectangle(0, 1, 0, 1), shapes::rectangle(1, 2, 1, 2)}, 2},
      {"ring touching itself at a vertex", {{{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}}}, 2},
  };
  for (const Case &c : cases) {
    double area = 0;
    const hxpp::core::Status s = shapes::shape_of(c.rings, area);
    if (c.area == 0) {
      EXPECT_STREQ(s.message(), "Window edges cross: rings must be simple") << c.what;
    } else {
      EXPECT_TRUE(s.ok()) << c.what << ": " << s.message();
      EXPECT_NEAR(area, c.area, 1e-12) << c.what;
    }
  }
}

TEST(WindowGeometry, BoundaryDistanceIsTheNearestEdge) {
  std::mt19937_64 rng(5);
  for (const Shape &s : all_shapes()) {
    shapes::Built b;
    shapes::build(s.rings, b);
    for (Pt p : probe_points(s, rng)) {
      double best = HUGE_VAL;
      for (std::int32_t e = 0; e < b.win.edges(); ++e)
        best = std::min(best, hxpp::window::segment_distance(b.win.edge(e), p.x, p.y));
      ASSERT_EQ(b.win.boundary_distance(p.x, p.y, HUGE_VAL), best) << s.name;
      ASSERT_EQ(b.win.boundary_distance(p.x, p.y, 0.05), std::min(best, 0.05)) << s.name;
    }
  }
}

// The angle of the circle inside, integrated independently: the inside rule
// (W_point_in_polygon over the rings) at many points on the circle, each
// change between neighbouring points bisected down to rounding.
double integrated_inside(const Shape &s, double px, double py, double d) {
  constexpr int samples = 2048;
  const shapes::Reference ref(s.rings);
  auto in = [&](double a) { return ref.inside(px + d * std::cos(a), py + d * std::sin(a)); };
  std::vector<double> cuts;
  bool prev = in(0.0);
  const bool first = prev;
  for (int k = 1; k <= samples; ++k) {
    const double a = two_pi * k / samples;
    const bool now = in(a);
    if (now != prev) {
      double lo = two_pi * (k - 1) / samples, hi = a;
      for (int it = 0; it < 60; ++it) {
        const double mid = 0.5 * (lo + hi);
        (in(mid) == prev ? lo : hi) = mid;
      }
      cuts.push_back(0.5 * (lo + hi));
    }
    prev = now;
  }
  double inside = 0, from = 0;
  bool state = first;
  for (double c : cuts) {
    if (state) inside += c - from;
    from = c;
    state = !state;
  }
  if (state) inside += two_pi - from;
  return inside;
}

// Whether a vertex or a tangency lies so near the circle that an arc could
// hide between the integration's samples.
bool near_degenerate(const shapes::Built &b, double px, double py, double d) {
  const double margin = 0.01 * d;
  for (std::int32_t e = 0; e < b.win.edges(); ++e) {
    const auto ed = b.win.edge(e);
    if (std::fabs(std::hypot(ed.xj - px, ed.yj - py) - d) < margin) return true;
    if (std::fabs(hxpp::window::segment_distance(ed, px, py) - d) < margin) return true;
  }
  return false;
}

TEST(WindowGeometry, CircleOutsideAngleAgreesWithIntegration) {
  std::mt19937_64 rng(99);
  for (const Shape &s : all_shapes()) {
    shapes::Built b;
    shapes::build(s.rings, b);
    const auto &box = b.win.box();
    std::uniform_real_distribution<double> ux(box.xmin, box.xmax), uy(box.ymin, box.ymax);
    std::uniform_real_distribution<double> ud(0.01, 0.6 * (box.xmax - box.xmin));
    std::vector<double> angles(2 * b.win.edges() + 1);
    int compared = 0;
    while (compared < 200) {
      const double px = ux(rng), py = uy(rng), d = ud(rng);
      if (!b.win.contains(px, py) || near_degenerate(b, px, py, d)) continue;
      ++compared;
      const double inside =
          two_pi - hxpp::window::outside_angle(b.win, px, py, d, angles.data());
      const double expected = integrated_inside(s, px, py, d);
      ASSERT_NEAR(inside, expected, 1e-9 * std::max(expected, 1e-3))
          << s.name << " about (" << px << ", " << py << ") radius " << d;
    }
  }
}

// Tangencies, vertices on the circle and arcs meeting at vertices, with
// their exact inside angles.
TEST(WindowGeometry, CircleThroughVerticesAndTangentToEdges) {
  const double pi = 3.141592653589793;
  struct Case {
    Shape shape;
    double px, py, d, inside;
  } cases[] = {
      {{"square", {shapes::rectangle(0, 1, 0, 1)}, 1}, 0.5, 0.5, 0.5, two_pi},  // tangent to all
      {{"square", {shapes::rectangle(0, 1, 0, 1)}, 1}, 0.5, 0.5, std::sqrt(0.5), 0},  // corners
      {{"square", {shapes::rectangle(0, 1, 0, 1)}, 1}, 0.5, 0.5, 0.6, two_pi - 8 * std::acos(5.0 / 6)},
      {{"square", {shapes::rectangle(0, 1, 0, 1)}, 1}, 0.0, 0.0, 0.3, pi / 2},  // at a corner
      {{"square", {shapes::rectangle(0, 1, 0, 1)}, 1}, 0.25, 0.5, 0.25, two_pi},  // tangent left
      // Through the corner (0, 0) and the reflex vertex (0.5, 0.5).
      {shapes::l_shape(), 0.25, 0.25, std::sqrt(0.125), pi},
      // About the hole's centre: wholly in the hole, then four arcs.
      {shapes::holed(), 0.45, 0.55, 0.1, 0},
      {shapes::holed(), 0.45, 0.55, 0.2, 8 * std::acos(0.75)},
      {shapes::holed(), 0.45, 0.55, 0.15, 0},  // tangent to the hole's sides from inside it
  };
  for (const Case &c : cases) {
    shapes::Built b;
    shapes::build(c.shape.rings, b);
    std::vector<double> angles(2 * b.win.edges() + 1);
    const double inside = two_pi - hxpp::window::outside_angle(b.win, c.px, c.py, c.d, angles.data());
    EXPECT_NEAR(inside, c.inside, 1e-9) << c.shape.name << " about (" << c.px << ", " << c.py
                                         << ") radius " << c.d;
  }
}

}  // namespace

// A window's index built once (build_window_index) answers as the index each
// routine builds in its workspace, bit for bit; windows of many long edges
// (combs, turned combs, stars) answer as the polygon test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "core/window_core.h"
#include "shapes.h"

namespace {

using shapes::Pt;
using shapes::Ring;

constexpr double pi = 3.141592653589793;

Pt turn(Pt p, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {0.5 + c * (p.x - 0.5) - s * (p.y - 0.5), 0.5 + s * (p.x - 0.5) + c * (p.y - 0.5)};
}

// Teeth of width and gap w over a base [0, 1] x [0, 0.5], turned by angle
// about (0.5, 0.5).
Ring comb(int teeth, double angle) {
  const double w = 1.0 / (2 * teeth - 1);
  Ring r = {{0, 0}, {1, 0}};
  for (int k = teeth - 1; k >= 0; --k) {
    const double xr = (2 * k + 1) * w, xl = 2 * k * w;
    if (k < teeth - 1) r.push_back({xr, 0.5});
    r.push_back({k == teeth - 1 ? 1.0 : xr, 1});
    r.push_back({xl, 1});
    if (k > 0) r.push_back({xl, 0.5});
  }
  for (Pt &p : r) p = turn(p, angle);
  return r;
}

// Spikes to radius 1 between valleys at radius 0.5.
Ring star(int vertices) {
  Ring r;
  for (int k = 0; k < vertices; ++k) {
    const double a = 2 * pi * k / vertices, rad = k % 2 == 0 ? 1.0 : 0.5;
    r.push_back({rad * std::cos(a), rad * std::sin(a)});
  }
  return r;
}

// The comb's teeth at distinct heights in a shuffled order: each upright
// edge spans a different run of the vertex heights.
Ring skyline(int teeth) {
  std::vector<double> top(teeth);
  for (int k = 0; k < teeth; ++k) top[k] = 0.5 + 0.5 * (k + 1.0) / teeth;
  std::shuffle(top.begin(), top.end(), std::mt19937_64(5));
  const double w = 1.0 / (2 * teeth - 1);
  Ring r = {{0, 0}, {1, 0}};
  for (int k = teeth - 1; k >= 0; --k) {
    const double xr = k == teeth - 1 ? 1.0 : (2 * k + 1) * w, xl = 2 * k * w;
    if (k < teeth - 1) r.push_back({xr, 0.5});
    r.push_back({xr, top[k]});
    r.push_back({xl, top[k]});
    if (k > 0) r.push_back({xl, 0.5});
  }
  return r;
}

struct Case {
  const char *name;
  std::vector<Ring> rings;
};

std::vector<Case> cases() {
  return {{"L", shapes::l_shape().rings},
          {"holed", shapes::holed().rings},
          {"star and island", shapes::star_and_island().rings},
          {"comb", {comb(200, 0)}},
          {"turned comb", {comb(200, pi / 4)}},
          {"star", {star(1000)}}};
}

using shapes::Flat;

std::vector<Pt> random_points(const hxpp::window::Window &w, int n, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  const auto &b = w.box();
  const double mx = 0.05 * (b.xmax - b.xmin), my = 0.05 * (b.ymax - b.ymin);
  std::uniform_real_distribution<double> ux(b.xmin - mx, b.xmax + mx), uy(b.ymin - my, b.ymax + my);
  std::vector<Pt> pts;
  for (int k = 0; k < n; ++k) pts.push_back({ux(rng), uy(rng)});
  return pts;
}

}  // namespace

TEST(WindowIndex, BuiltOnceAnswersAsBuiltEachCall) {
  for (const Case &c : cases()) {
    const Flat f(c.rings);
    std::shared_ptr<const hxpp::core::WindowIndex> index;
    const hxpp::core::Status st = hxpp::core::build_window_index(f.rings(), index);
    ASSERT_TRUE(st.ok()) << c.name << ": " << st.message();
    hxpp::core::WindowRings once = f.rings();
    once.index = index.get();
    const hxpp::core::WindowRings each = f.rings();
    hxpp::core::WindowBuffers wo, we;
    ASSERT_TRUE(wo.reserve(once, 200).ok());
    ASSERT_TRUE(we.reserve(each, 200).ok());
    // The index's part of the workspace is not asked for again.
    EXPECT_LT(wo.iwork.size(), we.iwork.size()) << c.name;

    std::vector<double> qx, qy;
    for (Pt p : random_points(index->win, 3000, 3)) qx.push_back(p.x), qy.push_back(p.y);
    const auto n = static_cast<std::int32_t>(qx.size());
    std::vector<std::int32_t> in_once(n), in_each(n);
    ASSERT_TRUE(hxpp::core::window_inside(once, qx.data(), qy.data(), n, in_once.data(), wo.work()).ok());
    ASSERT_TRUE(hxpp::core::window_inside(each, qx.data(), qy.data(), n, in_each.data(), we.work()).ok());
    EXPECT_EQ(in_once, in_each) << c.name;

    std::vector<double> xo(200), yo(200), xe(200), ye(200);
    hxpp::core::MtStream so(5), se(5);
    ASSERT_TRUE(hxpp::core::window_pdata(once, so, 200, xo.data(), yo.data(), wo.work()).ok());
    ASSERT_TRUE(hxpp::core::window_pdata(each, se, 200, xe.data(), ye.data(), we.work()).ok());
    EXPECT_EQ(xo, xe) << c.name;
    EXPECT_EQ(yo, ye) << c.name;

    const hxpp::polygon::Box b = index->win.box();
    const double rmax = 0.2 * (b.xmax - b.xmin);
    std::vector<double> lo(50), le(50);
    std::int32_t bo = 50, be = 50;
    double dmin_o, dmin_e, dev_o, dev_e;
    ASSERT_TRUE(hxpp::core::window_khat(once, xo.data(), yo.data(), 200, bo, lo.data(), dmin_o,
                                        dev_o, rmax, wo.work()).ok());
    ASSERT_TRUE(hxpp::core::window_khat(each, xo.data(), yo.data(), 200, be, le.data(), dmin_e,
                                        dev_e, rmax, we.work()).ok());
    EXPECT_EQ(lo, le) << c.name;
    EXPECT_EQ(dev_o, dev_e) << c.name;
    std::vector<double> lt(50);
    std::int32_t bt = 50;
    double dmin_t, dev_t;
    ASSERT_TRUE(hxpp::core::window_khat_threaded(once, xo.data(), yo.data(), 200, bt, lt.data(),
                                                 dmin_t, dev_t, rmax, 3).ok());
    EXPECT_EQ(lt, lo) << c.name;
  }
}

// Windows of 10^4 and 10^5 vertices with long edges side by side, or
// spikes about a centre, answer as the polygon test at random points and at
// points whose answer is known.
TEST(WindowIndex, LargeWindowsOfLongEdgesAnswerAsThePolygonTest) {
  struct Big {
    const char *name;
    Ring ring;
    std::vector<std::pair<Pt, bool>> known;
  };
  const int teeth = 25000;  // 10^5 vertices
  const double w = 1.0 / (2 * teeth - 1);
  const std::vector<Big> bigs = {
      {"comb", comb(teeth, 0),
       {{{0.5 * w, 0.9}, true}, {{1.5 * w, 0.9}, false}, {{0.5, 0.25}, true}, {{1.1, 0.5}, false}}},
      {"turned comb", comb(teeth, pi / 4),
       {{turn({0.5 * w, 0.9}, pi / 4), true},
        {turn({1.5 * w, 0.9}, pi / 4), false},
        {turn({0.5, 0.25}, pi / 4), true},
        {{-0.3, -0.3}, false}}},
      {"star", star(10000),
       {{{0, 0}, true},
        {{0.99, 0}, true},
        {{0.99 * std::cos(2 * pi / 10000), 0.99 * std::sin(2 * pi / 10000)}, false}}},
      {"skyline", skyline(teeth), {{{0.5 * w, 0.5 + 0.25 / teeth}, true}, {{1.5 * w, 0.75}, false}}},
  };
  for (const Big &big : bigs) {
    shapes::Built b;
    shapes::build({big.ring}, b);
    const shapes::Reference ref({big.ring});
    for (const auto &[p, in] : big.known) {
      EXPECT_EQ(b.win.contains(p.x, p.y), in) << big.name << " at (" << p.x << ", " << p.y << ")";
      EXPECT_EQ(ref.inside(p.x, p.y), in) << big.name;
    }
    for (Pt p : random_points(b.win, 200, 11))
      ASSERT_EQ(b.win.contains(p.x, p.y), ref.inside(p.x, p.y))
          << big.name << " at (" << p.x << ", " << p.y << ")";
    // Points level with vertices and on edges.
    for (std::size_t k = 0; k < big.ring.size(); k += big.ring.size() / 97) {
      const Pt a = big.ring[k], c = big.ring[(k + 1) % big.ring.size()];
      for (Pt p : {a, Pt{0.5 * (a.x + c.x), 0.5 * (a.y + c.y)}, Pt{a.x - 1e-3, a.y}, Pt{a.x + 1e-3, a.y}})
        ASSERT_EQ(b.win.contains(p.x, p.y), ref.inside(p.x, p.y))
            << big.name << " at (" << p.x << ", " << p.y << ")";
    }
  }
}

// Windows whose cells of edges answer from their own edges: thin wedges
// with flat tips (vertices right of a cell joined by horizontal edges),
// stairs, a square with many vertices along its sides about a hole, and a
// star. Points at random, level with vertices, on and just off edges, at
// the smallest x, and at heights near the rows of cells.
TEST(WindowIndex, CellsAnswerAsThePolygonTest) {
  std::vector<Ring> wedges;
  for (int k = 0; k < 40; ++k) {
    const double h = 0.1 + 0.02 * k, d = 0.0075 * (0.2 + 0.07 * ((7 * k) % 10));
    Ring r = {{0, h - d}, {0.5, h}, {0.6, h}, {0.7, h}, {0.8, h}, {0, h + d}};
    wedges.push_back(r);
  }
  Ring stairs = {{0, 0}};
  for (int k = 0; k < 500; ++k) {
    stairs.push_back({(k + 1) / 500.0, k / 500.0});
    stairs.push_back({(k + 1) / 500.0, (k + 1) / 500.0});
  }
  stairs.push_back({0, 1});
  Ring square;
  for (int side = 0; side < 4; ++side)
    for (int k = 0; k < 200; ++k) {
      const double t = k / 200.0;
      const Pt p[4] = {{t, 0}, {1, t}, {1 - t, 1}, {0, 1 - t}};
      square.push_back(p[side]);
    }
  const std::vector<std::pair<const char *, std::vector<Ring>>> windows = {
      {"wedges", wedges},
      {"stairs", {stairs}},
      {"square", {square, shapes::rectangle(0.25, 0.5, 0.25, 0.75)}},
      {"star", {star(2000)}}};
  for (const auto &[name, rings] : windows) {
    shapes::Built b;
    shapes::build(rings, b);
    const shapes::Reference ref(rings);
    std::vector<Pt> pts = random_points(b.win, 2000, 17);
    const hxpp::polygon::Box box = b.win.box();
    const double w = box.xmax - box.xmin, h = box.ymax - box.ymin;
    for (const Ring &r : rings)
      for (std::size_t k = 0; k < r.size(); k += 7) {
        const Pt a = r[k], c = r[(k + 1) % r.size()], m{0.5 * (a.x + c.x), 0.5 * (a.y + c.y)};
        for (Pt p : {a, m, Pt{m.x + 1e-9 * w, m.y}, Pt{m.x - 1e-9 * w, m.y}, Pt{box.xmin, m.y},
                     Pt{box.xmin + 0.37 * w, a.y}})
          pts.push_back(p);
      }
    for (int k = 0; k <= 400; ++k) {
      const double y = box.ymin + h * k / 400.0;
      for (double yy : {std::nextafter(y, -HUGE_VAL), y, std::nextafter(y, HUGE_VAL)})
        pts.push_back({box.xmin + w * ((k * 0.618034) - std::floor(k * 0.618034)), yy});
    }
    for (Pt p : pts)
      ASSERT_EQ(b.win.contains(p.x, p.y), ref.inside(p.x, p.y))
          << name << " at (" << p.x << ", " << p.y << ")";
  }
}

// Coordinates far from 1 either way: the searches' margins scale with them.
TEST(WindowIndex, LargeAndSmallCoordinatesAnswerAsThePolygonTest) {
  for (const double s : {1e150, 1e-150}) {
    std::vector<Ring> rings = {comb(50, pi / 4), shapes::rectangle(0.4, 0.45, 0.1, 0.15)};
    for (Ring &r : rings)
      for (Pt &p : r) p = {s * p.x, s * p.y};
    shapes::Built b;
    shapes::build(rings, b);
    const shapes::Reference ref(rings);
    for (Pt p : random_points(b.win, 3000, 9))
      ASSERT_EQ(b.win.contains(p.x, p.y), ref.inside(p.x, p.y)) << "(" << p.x << ", " << p.y << ")";
  }
}

// A bow tie is refused at any scale, up to coordinates whose differences
// and their products overflow.
TEST(WindowIndex, CrossingEdgesAreFoundAtAnyScale) {
  for (const double s : {1e-150, 1.0, 1e150, 1.3407807929942596e154, 1e300, 1.7976931348623157e308}) {
    const std::vector<double> x{-s, s, s, -s}, y{-s, s, -s, s};
    const std::int32_t len = 4;
    hxpp::core::WindowBuffers buf;
    const hxpp::core::WindowRings bow{x.data(), y.data(), &len, 1};
    ASSERT_TRUE(buf.reserve(bow, 0).ok());
    double area = 0, box[4];
    EXPECT_STREQ(hxpp::core::window_shape(bow, area, box, buf.work()).message(),
                 "Window edges cross: rings must be simple")
        << s;
  }
}

// A fuzzer's ring: edges rising by less than the normal range (their slopes
// overflow), runs of repeated and collinear vertices, two loops that turn
// the same way round (so that its area is the rule's).
// Its nodes' orders cannot be searched; the answers stay the rule's.
TEST(WindowIndex, DegenerateEdgesAnswerAsThePolygonTest) {
  const double t = 4.9406564584124654e-324, e = 2.2204460492503131e-16;
  const Ring ring = {{2.86102294921875e-06, 0}, {0, 8.0947715414629834e-320}, {0, 0},
                     {0.99609661102294922, -0.0}, {0, 0}, {0, 5.4323440063564065e-312},
                     {0, 0}, {0, 0}, {10, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0.99610894918441772},
                     {0, 0}, {0, -1}, {-1, e}, {e, e}, {e, e}, {e, e}, {e, e}, {e, e},
                     {5.4931639988353707e-05, 0}, {8, -11},
                     {2.3155496979962665e-152, t}, {t, t}, {t, t}, {t, t}, {t, t}, {t, t},
                     {t, t}, {t, t}, {t, t}};
  shapes::Built b;
  shapes::build({ring}, b);
  const shapes::Reference ref({ring});
  std::vector<Pt> pts = {{t, t}, {0, t}, {2 * t, t}, {1e-6, 1e-320}, {e / 2, e / 2}, {0.5, e}};
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> u(-1e-5, 1e-5);
  for (int k = 0; k < 2000; ++k) pts.push_back({u(rng), u(rng) * 1e-300});
  for (Pt p : pts) ASSERT_EQ(b.win.contains(p.x, p.y), ref.inside(p.x, p.y)) << p.x << ", " << p.y;
}

// A ring that meets another's edge at a vertex from outside (the parity of
// each edge's rank among those at its height then holds all its life; one
// passing through the edge there, where it does not, is refused, as its
// rings' areas do not add up to the region's: WindowGeometry's
// RingsWoundTwiceRoundARegionAreRefused).
TEST(WindowIndex, RingsMeetingEdgesAtVerticesAnswerAsThePolygonTest) {
  const std::vector<std::pair<const char *, std::vector<Ring>>> windows = {
      {"touching", {shapes::rectangle(0, 2, 0, 2), {{0, 1}, {-1, 1.8}, {-1, 0.4}}}},
  };
  for (const auto &[name, rings] : windows) {
    shapes::Built b;
    shapes::build(rings, b);
    const shapes::Reference ref(rings);
    std::vector<Pt> pts = random_points(b.win, 4000, 23);
    for (double y : {1.2, 1.5, 1.7})
      for (double x : {-0.5, -1e-9, 0.0, 1e-9, 0.5, 1.5}) pts.push_back({x, y});
    // Across the heights where the rings meet, finely.
    for (int j = 0; j <= 80; ++j)
      for (int k = 0; k <= 300; ++k) pts.push_back({-1 + 3.0 * k / 300, 0.9 + j / 80.0});
    for (Pt p : pts)
      ASSERT_EQ(b.win.contains(p.x, p.y), ref.inside(p.x, p.y)) << name << " at (" << p.x << ", " << p.y << ")";
  }
}

// A large comb with one edge rising by a subnormal height (its slope
// overflows): the tree is distrusted at that edge's heights alone, and the
// answers stay the rule's there and elsewhere.
TEST(WindowIndex, OneDegenerateEdgeInALargeWindowAnswersAsThePolygonTest) {
  Ring ring = comb(2500, 0);
  ring.push_back({-0.1, 0.0});
  ring.push_back({-0.099, 1e-310});
  shapes::Built b;
  shapes::build({ring}, b);
  const shapes::Reference ref({ring});
  std::vector<Pt> pts = random_points(b.win, 3000, 29);
  for (double y : {0.0, 5e-311, 1e-310, 0.75})
    for (int k = 0; k <= 200; ++k) pts.push_back({-0.11 + 1.12 * k / 200, y});
  for (Pt p : pts) ASSERT_EQ(b.win.contains(p.x, p.y), ref.inside(p.x, p.y)) << p.x << ", " << p.y;
}

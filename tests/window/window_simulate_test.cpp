// Simulations in a window: in a rectangle window they draw exactly as the
// rectangle routines, in any window every point lies inside, and a request
// the window has no room for is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/watch.h"
#include "shapes.h"
#include "simulate/retry_limits.h"
#include "support/region_fixture.h"

namespace {

// MtStream that counts its draws and brackets.
class Counting final : public hxpp::core::Stream {
 public:
  explicit Counting(std::int32_t seed) : mt_(seed) {}
  void open() override { ++opened; }
  double next() override {
    ++draws;
    return mt_.next();
  }
  void close() override { ++closed; }
  int opened = 0, closed = 0;
  std::size_t draws = 0;

 private:
  hxpp::core::MtStream mt_;
};

struct Pattern {
  std::vector<double> x, y;
  explicit Pattern(std::int32_t n) : x(n), y(n) {}
};

// One model: the window call and the rectangle routine for the same
// request, each on the pattern it is given.
struct Model {
  const char *name;
  std::function<hxpp::core::Status(shapes::Built &, hxpp::core::Stream &, Pattern &)> window;
  std::function<void(Pattern &)> rectangle;
};

constexpr std::int32_t n = 120;

std::vector<Model> models() {
  auto uniform_start = [](shapes::Built &b, hxpp::core::Stream &s, Pattern &p) {
    return hxpp::core::window_pdata(b.rings(), s, n, p.x.data(), p.y.data(), b.buffers.work());
  };
  return {
      {"uniform", uniform_start,
       [](Pattern &p) {
         std::int32_t m = n;
         hxpdata(&m, p.x.data(), p.y.data());
       }},
      {"inhibition",
       [](shapes::Built &b, hxpp::core::Stream &s, Pattern &p) {
         return hxpp::core::window_immat(b.rings(), s, n, p.x.data(), p.y.data(), 0.04, b.buffers.work());
       },
       [](Pattern &p) {
         std::int32_t m = n;
         const double r = 0.04;
         hximmat(&m, p.x.data(), p.y.data(), &r);
       }},
      {"strauss from a uniform start",
       [=](shapes::Built &b, hxpp::core::Stream &s, Pattern &p) {
         if (auto st = uniform_start(b, s, p); !st) return st;
         return hxpp::core::window_impat(b.rings(), s, n, p.x.data(), p.y.data(), 0.2, 0.06, 0,
                                         b.buffers.work());
       },
       [](Pattern &p) {
         std::int32_t m = n, longrun = 0;
         const double c = 0.2, r = 0.06;
         hxpdata(&m, p.x.data(), p.y.data());
         hximpat(&m, p.x.data(), p.y.data(), &c, &r, &longrun);
       }},
      {"strauss with c >= 1",
       [](shapes::Built &b, hxpp::core::Stream &s, Pattern &p) {
         return hxpp::core::window_impat(b.rings(), s, n, p.x.data(), p.y.data(), 1.0, 0.06, 1,
                                         b.buffers.work());
       },
       [](Pattern &p) {
         std::int32_t m = n, longrun = 1;
         const double c = 1.0, r = 0.06;
         hximpat(&m, p.x.data(), p.y.data(), &c, &r, &longrun);
       }},
  };
}

TEST(WindowSimulate, RectangleWindowDrawsAsTheRectangleRoutines) {
  const std::array<double, 4> regions[] = {{0, 1, 0, 1}, {10, 12.5, -1, 1}};
  for (const Model &m : models()) {
    for (const auto &reg : regions) {
      for (std::int32_t seed : {1, 42}) {
        shapes::Built b;
        shapes::build({shapes::rectangle(reg[0], reg[1], reg[2], reg[3])}, b, n);
        Counting stream(seed);
        Pattern w(n), r(n);
        ASSERT_TRUE(m.window(b, stream, w).ok()) << m.name;
        ASSERT_EQ(fixture::set_region(reg), std::nullopt);
        scripted::seed(seed);
        ASSERT_EQ(scripted::call([&] { m.rectangle(r); }), std::nullopt) << m.name;
        EXPECT_EQ(w.x, r.x) << m.name << " seed " << seed;
        EXPECT_EQ(w.y, r.y) << m.name << " seed " << seed;
        EXPECT_EQ(stream.draws, scripted::draws()) << m.name;
        EXPECT_EQ(stream.opened, stream.closed) << m.name;
      }
    }
  }
}

TEST(WindowSimulate, EveryPointLiesInside) {
  for (const shapes::Shape &s : {shapes::l_shape(), shapes::holed(), shapes::star_and_island()}) {
    shapes::Built b;
    shapes::build(s.rings, b, n);
    for (const Model &m : models()) {
      Counting stream(7);
      Pattern p(n);
      ASSERT_TRUE(m.window(b, stream, p).ok()) << m.name << " in " << s.name;
      EXPECT_EQ(stream.opened, stream.closed);
      for (std::int32_t i = 0; i < n; ++i)
        ASSERT_TRUE(shapes::reference_inside(s.rings, p.x[i], p.y[i])) << m.name << " in " << s.name;
    }
  }
}

// The window chains as plainly written: every point drawn in the box until
// W_point_in_polygon's parity puts it inside, every distance tested. The
// routines find the close points through cells, and the Strauss chain stops
// counting once the factor is below the acceptance draw; neither may change
// a draw or a point.
struct Literal {
  const shapes::Reference inside;
  const hxpp::polygon::Box box;
  hxpp::core::Stream &stream;

  void draw(double &x, double &y) {
    do {
      x = stream.next() * (box.xmax - box.xmin) + box.xmin;
      y = stream.next() * (box.ymax - box.ymin) + box.ymin;
    } while (!inside.inside(x, y));
  }
  void immat(std::int32_t m, double *x, double *y, double r) {
    stream.open();
    for (std::int32_t i = 0; i < m; ++i) {
      bool rejected = true;
      while (rejected) {
        draw(x[i], y[i]);
        rejected = false;
        for (std::int32_t j = 0; j < i && !rejected; ++j)
          rejected = (x[i] - x[j]) * (x[i] - x[j]) + (y[i] - y[j]) * (y[i] - y[j]) < r * r;
      }
    }
    stream.close();
  }
  void impat(std::int32_t m, double *x, double *y, double c, double r) {
    stream.open();
    for (std::int32_t step = 0; step < 40 * m; ++step) {
      const auto s = static_cast<std::int32_t>(std::floor(stream.next() * m));
      x[s] = x[0];
      y[s] = y[0];
      for (;;) {
        draw(x[0], y[0]);
        const double a = stream.next();
        double d = 1.0;
        for (std::int32_t j = 1; j < m; ++j) {
          const double dx = x[j] - x[0], dy = y[j] - y[0];
          if (dx * dx + dy * dy < r * r) d = d * c;
        }
        if (!(d < a)) break;
      }
    }
    stream.close();
  }
};

TEST(WindowSimulate, ChainsDrawAsThePlainLoops) {
  struct Case {
    double c, r;
  };
  // A hard core, strong to weak inhibition, and a radius that puts many
  // points about each proposal.
  const Case cases[] = {{0.0, 0.05}, {0.2, 0.08}, {0.5, 0.05}, {0.95, 0.3}};
  constexpr std::int32_t m = 60;
  for (const shapes::Shape &sh : {shapes::holed(), shapes::star_and_island()}) {
    shapes::Built b;
    shapes::build(sh.rings, b, m);
    for (const Case &k : cases) {
      Counting ours(11), theirs(11);
      Pattern p(m), q(m);
      ASSERT_TRUE(hxpp::core::window_pdata(b.rings(), ours, m, p.x.data(), p.y.data(),
                                           b.buffers.work()).ok());
      ASSERT_TRUE(hxpp::core::window_impat(b.rings(), ours, m, p.x.data(), p.y.data(), k.c, k.r,
                                           1, b.buffers.work()).ok());
      Literal lit{shapes::Reference(sh.rings), b.win.box(), theirs};
      lit.stream.open();
      for (std::int32_t i = 0; i < m; ++i) lit.draw(q.x[i], q.y[i]);
      lit.stream.close();
      lit.impat(m, q.x.data(), q.y.data(), k.c, k.r);
      EXPECT_EQ(p.x, q.x) << sh.name << " c " << k.c;
      EXPECT_EQ(p.y, q.y) << sh.name << " c " << k.c;
      EXPECT_EQ(ours.draws, theirs.draws) << sh.name << " c " << k.c;
    }
    Counting ours(5), theirs(5);
    Pattern p(m), q(m);
    ASSERT_TRUE(hxpp::core::window_immat(b.rings(), ours, m, p.x.data(), p.y.data(), 0.1,
                                         b.buffers.work()).ok());
    Literal{shapes::Reference(sh.rings), b.win.box(), theirs}.immat(m, q.x.data(), q.y.data(), 0.1);
    EXPECT_EQ(p.x, q.x) << sh.name;
    EXPECT_EQ(p.y, q.y) << sh.name;
    EXPECT_EQ(ours.draws, theirs.draws) << sh.name;
  }
}

// A start the chain did not draw: points outside the box (some within r of
// it, which proposals must still meet) and one spot held by several points,
// more than a cell keeps at hand.
TEST(WindowSimulate, ChainFromAnyStartDrawsAsThePlainLoop) {
  constexpr std::int32_t m = 60;
  constexpr double c = 0.5, r = 0.1;
  shapes::Built b;
  shapes::build(shapes::holed().rings, b, m);
  Counting start(13), ours(14), theirs(14);
  Pattern p(m);
  ASSERT_TRUE(hxpp::core::window_pdata(b.rings(), start, m, p.x.data(), p.y.data(),
                                       b.buffers.work()).ok());
  const double away[][2] = {{1.03, 0.5}, {-0.02, 0.2}, {0.5, 1.05}, {50.0, -50.0}};
  for (std::int32_t i = 0; i < 4; ++i) {
    p.x[5 + i] = away[i][0];
    p.y[5 + i] = away[i][1];
  }
  for (std::int32_t i = 10; i < 17; ++i) {
    p.x[i] = p.x[20];
    p.y[i] = p.y[20];
  }
  Pattern q = p;
  ASSERT_TRUE(hxpp::core::window_impat(b.rings(), ours, m, p.x.data(), p.y.data(), c, r, 1,
                                       b.buffers.work()).ok());
  Literal{shapes::Reference(shapes::holed().rings), b.win.box(), theirs}.impat(m, q.x.data(),
                                                                              q.y.data(), c, r);
  EXPECT_EQ(p.x, q.x);
  EXPECT_EQ(p.y, q.y);
  EXPECT_EQ(ours.draws, theirs.draws);
}

hxpp::core::Status window_cluster(shapes::Built &b, std::int32_t &state, Pattern &p) {
  return hxpp::core::window_clust(b.rings(), state, n, p.x.data(), p.y.data(), 8.0f, 0.05f,
                                  b.buffers.work());
}

// Parents kept in the box rounded to float (no draw rejected in the unit
// square), offspring in the window: the draws of hxclust_.
TEST(WindowSimulate, ClusterInTheUnitSquareDrawsAsTheRectangleRoutine) {
  shapes::Built b;
  shapes::build({shapes::rectangle(0, 1, 0, 1)}, b);
  for (std::int32_t seed : {1274, 99}) {
    std::int32_t ws = seed, rs = seed;
    Pattern w(n), r(n);
    ASSERT_TRUE(window_cluster(b, ws, w).ok());
    const double bounds[4] = {0, 1, 0, 1};
    ASSERT_TRUE(hxpp::core::clust(rs, n, r.x.data(), r.y.data(), 8.0f, 0.05f, bounds).ok());
    EXPECT_EQ(w.x, r.x);
    EXPECT_EQ(w.y, r.y);
    EXPECT_EQ(ws, rs);
  }
}

TEST(WindowSimulate, ClusterPointsLieInside) {
  for (const shapes::Shape &s : {shapes::l_shape(), shapes::holed(), shapes::star_and_island()}) {
    shapes::Built b;
    shapes::build(s.rings, b);
    std::int32_t state = 1274;
    Pattern p(n);
    ASSERT_TRUE(window_cluster(b, state, p).ok()) << s.name;
    for (std::int32_t i = 0; i < n; ++i)
      ASSERT_TRUE(shapes::reference_inside(s.rings, p.x[i], p.y[i])) << s.name;
  }
}

TEST(WindowSimulate, InhibitionKeepsItsDistanceInTheWindow) {
  shapes::Built b;
  shapes::build(shapes::holed().rings, b, n);
  Counting stream(3);
  Pattern p(n);
  ASSERT_TRUE(hxpp::core::window_immat(b.rings(), stream, n, p.x.data(), p.y.data(), 0.05, b.buffers.work()).ok());
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j < i; ++j)
      ASSERT_GE(std::hypot(p.x[i] - p.x[j], p.y[i] - p.y[j]), 0.05);
}

// Inhibition and Strauss keep their points in cells in the workspace: one
// sized for fewer points is refused before the stream is opened.
TEST(WindowSimulate, WorkspaceForFewerPointsIsRefused) {
  shapes::Built b;
  shapes::build(shapes::holed().rings, b, 0);
  Counting stream(3);
  Pattern p(n);
  const hxpp::core::GridWork w = b.buffers.work();
  EXPECT_STREQ(hxpp::core::window_immat(b.rings(), stream, n, p.x.data(), p.y.data(), 0.05, w).message(),
               "Workspace too small: see hxwin_work");
  EXPECT_STREQ(hxpp::core::window_impat(b.rings(), stream, n, p.x.data(), p.y.data(), 0.5, 0.05, 1, w)
                   .message(),
               "Workspace too small: see hxwin_work");
  EXPECT_EQ(stream.opened, 0);
}

// The simulations take their variates from the stream in blocks ahead of
// their use; a call that gives up or is stopped must still leave the stream
// just after the last variate it used, as a loop drawing one at a time does.
TEST(WindowSimulate, NoRoomIsReportedWithTheStreamClosed) {
  shapes::Built b;
  shapes::build(shapes::l_shape().rings, b, 50);
  Counting stream(1);
  Pattern p(50);
  std::fill(p.x.begin(), p.x.end(), NAN);
  const hxpp::core::Status s =
      hxpp::core::window_immat(b.rings(), stream, 50, p.x.data(), p.y.data(), 0.5, b.buffers.work());
  EXPECT_STREQ(s.message(), "Too many rejected candidates for a point");
  EXPECT_EQ(stream.opened, 1);
  EXPECT_EQ(stream.closed, 1);
  // The points placed, then every candidate of the point that found no room.
  const auto placed = static_cast<std::int32_t>(
      std::count_if(p.x.begin(), p.x.end(), [](double v) { return !std::isnan(v); }));
  ASSERT_GT(placed, 0);
  Counting before(1);
  Pattern q(placed);
  ASSERT_TRUE(hxpp::core::window_immat(b.rings(), before, placed, q.x.data(), q.y.data(), 0.5,
                                       b.buffers.work()).ok());
  EXPECT_EQ(stream.draws, before.draws + 2 * hxpp::max_candidates_per_point);
}

TEST(WindowSimulate, StoppedSimulationLeavesTheStreamAfterItsLastPoint) {
  constexpr std::int32_t m = 20000;
  shapes::Built b;
  shapes::build(shapes::holed().rings, b, 0);
  Counting ours(3), theirs(3);
  Pattern p(m), q(m);
  std::fill(p.x.begin(), p.x.end(), NAN);
  hxpp::core::Watch watch;
  watch.stop();
  const hxpp::core::Status s = hxpp::core::window_pdata(b.rings(), ours, m, p.x.data(),
                                                        p.y.data(), b.buffers.work(), &watch);
  ASSERT_TRUE(s.is_cancelled());
  EXPECT_EQ(ours.opened, ours.closed);
  const auto placed = static_cast<std::int32_t>(
      std::count_if(p.x.begin(), p.x.end(), [](double v) { return !std::isnan(v); }));
  ASSERT_GT(placed, 0);
  ASSERT_LT(placed, m);
  Literal lit{shapes::Reference(shapes::holed().rings), b.win.box(), theirs};
  for (std::int32_t i = 0; i < placed; ++i) lit.draw(q.x[i], q.y[i]);
  EXPECT_EQ(std::vector<double>(p.y.begin(), p.y.begin() + placed),
            std::vector<double>(q.y.begin(), q.y.begin() + placed));
  EXPECT_EQ(ours.draws, theirs.draws);
}

}  // namespace

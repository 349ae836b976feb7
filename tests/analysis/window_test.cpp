// Windows in the analysis layer: the rings' checks, and envelopes in a
// window: a rectangle window gives the rectangle's envelope, and the curves
// do not depend on the number of threads.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "analysis/analysis.h"

namespace {

namespace a = hxpp::analysis;

a::Window l_window() {
  return a::make_window({0, 1, 1, 0.5, 0.5, 0, 0}, {0, 0, 0.5, 0.5, 1, 1, 0}, {7});
}

TEST(AnalysisWindow, RingsAreClosedAndChecked) {
  const a::Window w = l_window();
  EXPECT_EQ(w.len, std::vector<std::int32_t>{6});  // the repeated first vertex dropped
  EXPECT_DOUBLE_EQ(w.area, 0.75);
  EXPECT_EQ(w.box.xu, 1.0);
  struct Case {
    std::vector<double> x, y;
    std::vector<std::int32_t> len;
    const char *message;
  } cases[] = {
      {{0, 1}, {0, 1}, {2}, "window: Each ring needs at least 3 vertices"},
      {{0, 1, 1}, {0, 0, 1}, {4}, "window: ring lengths do not match the vertices"},
      {{0, 1, 2}, {0, 1, 2}, {3}, "window: Window has no area: check its rings"},
      {{}, {}, {}, "window: Window needs at least one ring"},
      {{1e12, 1e12 + 1, 1e12 + 1, 1e12}, {0, 0, 1, 1}, {4}, "window: Window too small for its coordinates"},
      // A ring walking a quadrilateral's edges twice the same way round, with
      // a detour between (a fuzzer's find): its area was counted twice.
      {{0, 5, 0.2, 0.3, 0, 1, 0.2, 0.3, 0, 5, 0.2, 0.3},
       {0, 0, 4, 0.4, 0, 1, 4, 0.4, 0, 0, 4, 0.4},
       {12},
       "window: Window edges cross: rings must be simple"},
      // Loops either side of x = 1 walking it the same way: shoelace 1, region 3.
      {{0, 1, 1, 3, 3, 1, 1, 0}, {0, 0, 1, 1, 0, 0, 1, 1}, {8},
       "window: Window edges cross: rings must be simple"},
      {{0, 1e155, 1e155, 0}, {0, 0, 1e155, 1e155}, {4}, "window: Window area overflows: rescale coordinates"},
  };
  for (const Case &c : cases) {
    try {
      a::make_window(c.x, c.y, c.len);
      ADD_FAILURE() << c.message;
    } catch (const a::Error &e) {
      EXPECT_STREQ(e.what(), c.message);
      EXPECT_EQ(e.argument(), "window");
    }
  }
}

// Two rings may share an edge walked the same way round: a parcel beside
// one of the other orientation, a hole touching its ring along an edge.
TEST(AnalysisWindow, RingsSharingAnEdgeEitherWayRoundAreAccepted) {
  struct Case {
    std::vector<double> x, y;
    double area;
  } cases[] = {
      {{0, 1, 1, 0, 1, 1, 2, 2}, {0, 0, 1, 1, 0, 1, 1, 0}, 2.0},          // parcels, opposite turns
      {{0, 1, 1, 0, 0, 1, 0.75, 0.25}, {0, 0, 1, 1, 0, 0, 0.5, 0.5}, 0.625},  // hole on the base
  };
  for (const Case &c : cases) {
    const a::Window w = a::make_window(c.x, c.y, {4, 4});
    EXPECT_DOUBLE_EQ(w.area, c.area);
  }
}

// make_window builds the index once; copies share it, and the routines give
// what they give building it at each call.
TEST(AnalysisWindow, IndexBuiltOnceGivesWhatEachCallBuilds) {
  const a::Window w = l_window();
  ASSERT_NE(w.index, nullptr);
  const a::Window copy = w;
  EXPECT_EQ(copy.index, w.index);
  a::Window plain = w;
  plain.index.reset();
  std::vector<double> x(150), y(150);
  a::WindowWork work;
  std::int32_t state = 1;
  hxpp::core::MtStream stream(8);
  a::Model uniform;
  uniform.kind = a::ModelKind::uniform;
  a::simulate_into(uniform, w, stream, state, 150, x.data(), y.data(), work);
  std::vector<double> px(150), py(150);
  hxpp::core::MtStream again(8);
  a::simulate_into(uniform, plain, again, state, 150, px.data(), py.data(), work);
  EXPECT_EQ(x, px);
  EXPECT_EQ(y, py);
  const a::LhatSettings s{20, 0.2, false};
  for (unsigned threads : {1u, 3u}) {
    const a::Lhat once = a::estimate_lhat(w, x.data(), y.data(), 150, s, threads);
    const a::Lhat each = a::estimate_lhat(plain, x.data(), y.data(), 150, s, threads);
    EXPECT_EQ(once.lhat, each.lhat) << threads;
  }
  const std::vector<double> qx{0.25, 0.75, 0.75, 1.0, 0.5}, qy{0.75, 0.25, 0.75, 0.25, 0.5};
  EXPECT_EQ(a::inside(w, qx.data(), qy.data(), 5), a::inside(plain, qx.data(), qy.data(), 5));
}

a::EnvelopeResult envelope(const a::EnvelopeSpec &spec, const a::Pattern &p, unsigned threads) {
  hxpp::core::MtStream master(2024);
  return a::run_envelope(spec, p.x.data(), p.y.data(), master, 19, a::TestOptions{}, threads);
}

TEST(AnalysisWindow, RectangleWindowGivesTheRectangleEnvelope) {
  const a::Region unit{0, 1, 0, 1};
  a::Model inhibition;
  inhibition.kind = a::ModelKind::inhibition;
  inhibition.r = 0.03;
  const a::Pattern p = a::simulate_seeded(a::Model{}, unit, 5, 60);
  for (const a::Model &m : {a::Model{}, inhibition}) {
    a::EnvelopeSpec rect{m, unit, 60, {a::default_nbins, 0.25, true}};
    a::EnvelopeSpec win = rect;
    win.window = std::make_shared<const a::Window>(a::make_window({0, 1, 1, 0}, {0, 0, 1, 1}, {4}));
    const a::EnvelopeResult r = envelope(rect, p, 1), w = envelope(win, p, 1);
    ASSERT_EQ(r.curves.values.size(), w.curves.values.size());
    for (std::size_t k = 0; k < r.curves.values.size(); ++k)
      ASSERT_NEAR(w.curves.values[k], r.curves.values[k], 1e-12 * r.curves.values[k]) << k;
    EXPECT_EQ(w.verdict.text, r.verdict.text);
  }
}

TEST(AnalysisWindow, EnvelopeInAWindowDoesNotDependOnThreads) {
  auto w = std::make_shared<const a::Window>(l_window());
  a::Model strauss;
  strauss.kind = a::ModelKind::strauss;
  strauss.c = 0.3;
  strauss.r = 0.05;
  strauss.longrun = false;
  a::EnvelopeSpec spec{strauss, w->box, 40, {a::default_nbins, 0.2, true}, w};
  a::Pattern p{std::vector<double>(40), std::vector<double>(40)};
  a::WindowWork work;
  a::simulate_seeded(a::Model{}, *w, 9, 40, p.x.data(), p.y.data(), work);
  for (std::size_t i = 0; i < p.x.size(); ++i) ASSERT_TRUE(a::inside(*w, &p.x[i], &p.y[i], 1)[0]);
  const a::EnvelopeResult one = envelope(spec, p, 1), four = envelope(spec, p, 4);
  EXPECT_EQ(one.curves.values, four.curves.values);
  EXPECT_EQ(one.observed.lhat, four.observed.lhat);
}

// The checks of a user's points take the window as a closed set: every
// vertex and points along every edge (on a diagonal one too, placed in
// floating point) are in, as on the rectangle's edges; points just off the
// boundary outside are not.
TEST(AnalysisWindow, BoundaryPointsAreInside) {
  const a::Window square = a::make_window({0, 1, 1, 0}, {0, 0, 1, 1}, {4});
  const a::Window l = l_window();
  const a::Window diamond = a::make_window({0.5, 1, 0.5, 0}, {0, 0.5, 1, 0.5}, {4});
  for (const a::Window *w : {&square, &l, &diamond}) {
    std::vector<double> x, y;
    const std::size_t m = w->x.size();
    for (std::size_t v = 0; v < m; ++v) {
      const std::size_t u = (v + 1) % m;
      for (double f : {0.0, 0.1, 1.0 / 3, 0.5, 0.9}) {
        x.push_back(w->x[v] + f * (w->x[u] - w->x[v]));
        y.push_back(w->y[v] + f * (w->y[u] - w->y[v]));
      }
    }
    const std::vector<bool> in = a::inside(*w, x.data(), y.data(), static_cast<std::int32_t>(x.size()));
    for (std::size_t i = 0; i < x.size(); ++i)
      EXPECT_TRUE(in[i]) << "(" << x[i] << ", " << y[i] << ") on window " << (w - &square);
  }
  const struct {
    const a::Window *w;
    double x, y;
  } off[] = {{&square, -1e-9, 0.5}, {&square, 0.5, 1 + 1e-9}, {&diamond, 0.75 + 1e-9, 0.75 + 1e-9}};
  for (const auto &p : off)
    EXPECT_FALSE(a::inside(*p.w, &p.x, &p.y, 1)[0]) << p.x << ", " << p.y;
}

}  // namespace

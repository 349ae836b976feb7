/*
 * Checks the estimators of the summary functions G, F, J and g, and the nearest-distance searches
 * beneath them. Reference tables read by read_table are compared with SummaryEstimator results
 * through expect_close, which allows for rounding. Where two computations must agree exactly, as
 * for different thread counts or against a brute-force search, same or a plain equality is used
 * instead. The L-shaped window from lshape serves several tests, and those that generate points
 * filter them with its corner coordinates, so shape and filters must change together. The last
 * test covers refused settings and a pattern of one point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/data_sets.h"
#include "analysis/error.h"
#include "analysis/summary.h"
#include "core/core.h"
#include "summary/point_grid.h"
#include "summary/raster.h"
#include "summary/summary.h"

namespace {

using namespace hxpp::analysis;

// A fixture: its settings line, then named columns.
struct Table {
  // The raster size nx by ny has to be passed on to the estimator, since F depends on the test
  // points used.
  std::int32_t nbins = 0, nx = 0, ny = 0;
  double rmax = 0;
  // Columns are keyed by header name and read with at(), so a missing column throws instead of
  // comparing as empty.
  std::map<std::string, std::vector<double>> col;
};

// Uses EXPECT for the open check because the ASSERT macros need a function returning void; a
// missing file is recorded as a failure but does not stop the reading.
Table read_table(const std::string &path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  Table t;
  std::string line, word;
  std::getline(in, line);
  std::istringstream head(line);
  // Labels are skipped by position, two words before nbins and one before each later value, and
  // their text is not checked.
  head >> word >> word >> t.nbins >> word >> t.rmax >> word >> t.nx >> word >> t.ny;
  std::getline(in, line);
  std::vector<std::string> names;
  std::istringstream cols(line);
  while (std::getline(cols, word, ',')) names.push_back(word);
  // Fields are matched to names by position. std::stod also reads nan, so an undefined bin reaches
  // expect_close as NaN.
  while (std::getline(in, line)) {
    std::istringstream f(line);
    for (const std::string &name : names) {
      std::getline(f, word, ',');
      t.col[name].push_back(std::stod(word));
    }
  }
  return t;
}

// Equal bit for bit, NaN included.
bool same(const std::vector<double> &a, const std::vector<double> &b) {
  // Sizes are compared first so that memcmp stays within both arrays, and empty vectors skip it
  // because their data() may be null. Comparing bytes also tells 0.0 from -0.0.
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// A size mismatch returns here before the loop could index past the shorter vector, but the
// calling test goes on.
void expect_close(const std::vector<double> &got, const std::vector<double> &want,
                  const std::string &what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t b = 0; b < got.size(); ++b) {
    // NaN must be matched explicitly, as any ordered comparison with it is false. For the same
    // reason a NaN result against a finite reference fails the check below.
    if (std::isnan(want[b])) {
      EXPECT_TRUE(std::isnan(got[b])) << what << " bin " << b;
      continue;
    }
    // The relative part governs ordinary values, 5e-10 for a reference of 0.5; the absolute part
    // leaves room for rounding where the reference is 0.
    EXPECT_LE(std::fabs(got[b] - want[b]), 1e-9 * std::fabs(want[b]) + 1e-13)
        << what << " bin " << b << ": " << got[b] << " against " << want[b];
  }
}

// With window set, the region is the bounding box of the L, and the points come from a separate
// fixture.
struct Case {
  const char *name;
  Region region;
  bool window;
};

// The name selects the data set, except for the window case, whose coordinates are in
// lshape_points.csv below a header line that is discarded.
analysis_test::Points points_of(const Case &c) {
  if (!c.window) return analysis_test::read_data(c.name);
  std::ifstream in(std::string(HXPP_FIXTURES) + "/lshape_points.csv");
  analysis_test::Points p;
  std::string line, x, y;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::getline(f, x, ',');
    std::getline(f, y, ',');
    p.x.push_back(std::stod(x));
    p.y.push_back(std::stod(y));
  }
  return p;
}

// One ring of six corners: the box [0, 1] x [0, 0.9] without its part above y = 0.45 and right of
// x = 0.4.
std::shared_ptr<const Window> lshape() {
  return std::make_shared<Window>(
      make_window({0, 1, 1, 0.4, 0.4, 0}, {0, 0, 0.45, 0.45, 0.9, 0.9}, {6}));
}

const Case cases[] = {
    {"cells", {0, 1, 0, 1}, false},
    {"japanesepines", {0, 1, 0, 1}, false},
    {"redwood", {0, 1, -1, 0}, false},
    {"lshape", {0, 1, 0, 0.9}, true},
};

TEST(SummaryFunctions, AgreeWithSpatstat) {
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const Table ref = read_table(std::string(HXPP_FIXTURES) + "/" + c.name + ".csv");
    const analysis_test::Points p = points_of(c);
    SummarySettings s;
    s.bins.nbins = ref.nbins;
    s.bins.rmax = ref.rmax;
    // F's raster of nx x ny pixels (the fixture's dimyx).
    s.nx = ref.nx;
    s.ny = ref.ny;
    SummaryEstimator e(c.region, c.window ? lshape() : nullptr, s);
    const SummaryCurve G = e.estimate(SummaryKind::G, p.x.data(), p.y.data(), p.n());
    const SummaryCurve F = e.estimate(SummaryKind::F, p.x.data(), p.y.data(), p.n());
    const SummaryCurve J = e.estimate(SummaryKind::J, p.x.data(), p.y.data(), p.n());
    const SummaryCurve g = e.estimate(SummaryKind::g, p.x.data(), p.y.data(), p.n());
    // The raster must match the fixture's before F is compared, as other test points would give
    // other values.
    ASSERT_EQ(F.nx, ref.nx);
    ASSERT_EQ(F.ny, ref.ny);
    expect_close(G.t, ref.col.at("t"), "t");
    expect_close(G.rs, ref.col.at("G_rs"), "G rs");
    expect_close(G.km, ref.col.at("G_km"), "G km");
    // The Han estimate is compared for the rectangular regions only.
    if (!c.window) expect_close(G.han, ref.col.at("G_han"), "G han");
    expect_close(F.rs, ref.col.at("F_rs"), "F rs");
    expect_close(F.km, ref.col.at("F_km"), "F km");
    expect_close(J.value, ref.col.at("J_km"), "J km");
    expect_close(g.value, ref.col.at("g_iso"), "g");
  }
}

TEST(SummaryFunctions, SameForEveryThreadCount) {
  hxpp::core::MtStream stream(7);
  std::vector<double> x(20000), y(20000);
  for (std::size_t i = 0; i < x.size(); ++i) {
    x[i] = stream.next();
    // Scales y into the 0.9 high box that both rounds use.
    y[i] = stream.next() * 0.9;
  }
  const auto n = static_cast<std::int32_t>(x.size());
  SummarySettings s;
  s.bins.nbins = 50;
  s.bins.rmax = 0.02;
  for (bool in_window : {false, true}) {
    SummaryEstimator e({0, 1, 0, 0.9}, in_window ? lshape() : nullptr, s);
    std::vector<double> xs = x, ys = y;
    if (in_window) {  // keep the points inside the L
      std::size_t k = 0;
      // Compacts the kept points to the front. The comma operator finishes the x assignment before
      // k is raised, so both coordinates land in the same slot.
      for (std::size_t i = 0; i < x.size(); ++i)
        if (!(x[i] > 0.4 && y[i] > 0.45)) xs[k] = x[i], ys[k++] = y[i];
      xs.resize(k);
      ys.resize(k);
    }
    const auto m = static_cast<std::int32_t>(xs.size());
    for (SummaryKind kind : {SummaryKind::G, SummaryKind::F, SummaryKind::J, SummaryKind::g}) {
      // The single-threaded curve is the reference. Bitwise equality means that the result may not
      // depend on how sums are split among threads.
      const SummaryCurve one = e.estimate(kind, xs.data(), ys.data(), m, 1);
      for (unsigned threads : {2u, 3u, 8u}) {
        const SummaryCurve many = e.estimate(kind, xs.data(), ys.data(), m, threads);
        EXPECT_TRUE(same(one.value, many.value)) << summary_name(kind) << " threads " << threads;
        EXPECT_TRUE(same(one.rs, many.rs));
        EXPECT_TRUE(same(one.han, many.han));
      }
    }
  }
  (void)n;
}

TEST(SummaryFunctions, NearestMatchesBruteForce) {
  // Clustered points, queries inside and outside the box, coincident points.
  hxpp::core::MtStream stream(3);
  std::vector<double> x, y;
  for (int c = 0; c < 30; ++c) {
    const double cx = stream.next(), cy = stream.next();
    for (int k = 0; k < 40; ++k) {
      x.push_back(cx + 0.01 * stream.next());
      y.push_back(cy + 0.01 * stream.next());
    }
  }
  // Duplicates point 5 as point 1200. When either one is the query and skips itself, the other
  // must still be found at distance 0.
  x.push_back(x[5]);
  y.push_back(y[5]);
  const double box[4] = {0, 1, 0, 1};
  const auto n = static_cast<std::int32_t>(x.size());
  const hxpp::summary::PointGrid grid(x.data(), y.data(), n, box);
  for (int q = 0; q < 2000; ++q) {
    // The first 1000 queries are free positions with no point skipped. The rest are pattern points
    // that leave out their own index; q % n wraps at 1201, so both coincident points are covered.
    const double px = q < 1000 ? stream.next() : x[q % n], py = q < 1000 ? stream.next() : y[q % n];
    const std::int32_t skip = q < 1000 ? -1 : q % n;
    double best = HUGE_VAL;
    for (std::int32_t j = 0; j < n; ++j) {
      if (j == skip) continue;
      const double dx = x[j] - px, dy = y[j] - py;
      best = std::min(best, std::sqrt(dx * dx + dy * dy));
    }
    // Exact equality holds only if the grid forms distances as the loop above does. ASSERT stops
    // at the first mismatch, and q identifies the query.
    ASSERT_EQ(grid.nearest(px, py, skip), best) << q;
  }
  EXPECT_EQ(grid.nearest(0.5, 0.5, -1) >= 0, true);
  const hxpp::summary::PointGrid none(x.data(), y.data(), 0, box);
  EXPECT_EQ(none.nearest(0.5, 0.5, -1), HUGE_VAL);
}

// F's test points against every point, bit for bit: many points a pixel
// (one pass, with the pixels it cannot settle searched), few (blocks of
// pixels), a window, boundary and coincident points, a box far from 0.
TEST(SummaryFunctions, EmptySpaceMatchesBruteForce) {
  enum Layout { uniform, left_half, clusters };
  struct EmptyCase {
    const char *what;
    hxpp::core::Region box;
    bool window;
    std::int32_t n, nx, ny;
    Layout layout;
  };
  // Points per pixel decide the kind of case: 5000 on 16 x 12 is about 26, 60 on 64 x 64 about
  // 0.015. Near 2e6 adjacent doubles are about 2.3e-10 apart, so the far boxes show whether
  // coordinates are rounded differently from the direct formula.
  const EmptyCase cases[] = {
      {"dense", {0, 2, 0, 1.5}, false, 5000, 16, 12, uniform},
      {"dense, points in the left half only", {0, 2, 0, 1.5}, false, 5000, 16, 12, left_half},
      {"dense, clusters", {0, 1, 0, 1}, false, 4000, 10, 10, clusters},
      {"sparse", {0, 1, 0, 1}, false, 60, 64, 64, uniform},
      {"sparse, clusters", {0, 1, 0, 1}, false, 200, 128, 100, clusters},
      {"about a point a pixel", {0, 1, 0, 1}, false, 900, 32, 32, uniform},
      {"one point", {0, 1, 0, 1}, false, 1, 20, 20, uniform},
      {"no point", {0, 1, 0, 1}, false, 0, 8, 8, uniform},
      {"far from 0", {1e6, 1e6 + 1, -2e6, -2e6 + 0.5}, false, 3000, 12, 6, uniform},
      {"far from 0, sparse", {1e6, 1e6 + 1, -2e6, -2e6 + 0.5}, false, 30, 48, 24, uniform},
      {"L-shaped window, dense", {0, 1, 0, 0.9}, true, 6000, 20, 18, uniform},
      {"L-shaped window, sparse", {0, 1, 0, 0.9}, true, 80, 70, 63, clusters},
  };
  for (const EmptyCase &c : cases) {
    SCOPED_TRACE(c.what);
    hxpp::core::MtStream stream(11);
    const double wx = c.box.xu - c.box.xl, wy = c.box.yu - c.box.yl;
    std::vector<double> x, y;
    double cx = 0, cy = 0;
    while (static_cast<std::int32_t>(x.size()) < c.n) {
      // A new centre is drawn whenever the count is a multiple of 50. A point refused at such a
      // count changes nothing in the count, so the next try gets a fresh centre and a cluster in
      // the cut-out corner cannot stall the loop.
      if (c.layout == clusters && x.size() % 50 == 0) cx = stream.next(), cy = stream.next();
      double u = stream.next(), v = stream.next();
      if (c.layout == left_half) u *= 0.5;
      if (c.layout == clusters) u = cx + 0.03 * (u - 0.5), v = cy + 0.03 * (v - 0.5);
      // Clamping puts cluster points that stray outside exactly on the box's sides.
      u = std::min(1.0, std::max(0.0, u));
      v = std::min(1.0, std::max(0.0, v));
      if (c.window && u > 0.4 && v * 0.9 > 0.45) continue;
      x.push_back(c.box.xl + u * wx);
      y.push_back(c.box.yl + v * wy);
    }
    // The guard keeps indices up to 4 valid. The three fixed positions also lie on the L's
    // outline, so the window cases can use them.
    if (c.n >= 10) {  // corners, a side, coincident points
      x[0] = c.box.xl, y[0] = c.box.yl;
      x[1] = c.box.xu, y[1] = c.box.yl;
      x[2] = c.box.xl + 0.3 * wx, y[2] = c.box.yu;
      x[3] = x[4], y[3] = y[4];
    }
    const auto n = static_cast<std::int32_t>(x.size());
    std::unique_ptr<hxpp::summary::Area> area;
    const std::shared_ptr<const Window> w = lshape();
    if (c.window) {
      // Stops the test if the window is refused, since area is dereferenced right after.
      ASSERT_TRUE(hxpp::summary::Area::of_window(w->rings(), area));
    } else {
      area = std::make_unique<hxpp::summary::Area>(c.box);
    }
    const hxpp::summary::Raster raster(area->domain(), c.nx, c.ny);
    ASSERT_GT(raster.size(), 0);
    const std::size_t nt = static_cast<std::size_t>(raster.size());
    // With no points these stay at HUGE_VAL, which is then the expected answer at each test point.
    std::vector<double> want(nt, HUGE_VAL);
    for (std::size_t k = 0; k < nt; ++k)
      for (std::int32_t j = 0; j < n; ++j) {
        const double dx = x[j] - raster.x()[k], dy = y[j] - raster.y()[k];
        want[k] = std::min(want[k], std::sqrt(dx * dx + dy * dy));
      }
    for (unsigned threads : {1u, 3u, 8u}) {
      // No distance is negative, so a test point left unwritten cannot pass.
      std::vector<double> got(nt, -1.0);
      ASSERT_TRUE(raster.nearest_distances(x.data(), y.data(), n, got.data(), threads));
      EXPECT_TRUE(same(got, want)) << "threads " << threads;
    }
    for (std::size_t k = 0; k < nt; ++k)
      EXPECT_EQ(raster.boundary()[k], area->domain().boundary_distance(raster.x()[k], raster.y()[k]));
  }
}

TEST(SummaryFunctions, SettingsAndNames) {
  EXPECT_EQ(parse_summaries("L,G,F").size(), 3u);
  // A repeated function and an unknown name are both refused.
  EXPECT_THROW(parse_summaries("L,L"), Error);
  EXPECT_THROW(parse_summaries("K"), Error);
  SummarySettings s;
  s.bins.rmax = 0.25;
  s.eps = -1;
  EXPECT_THROW(check_summary_settings(s), Error);
  // eps goes back to 0 so that only the Han estimator, refused for F, can cause the second throw.
  s.eps = 0;
  s.f_estimator = CdfEstimator::han;
  EXPECT_THROW(check_summary_settings(s), Error);
  // One point: no neighbour, G is censored everywhere (NaN-free km of 0).
  s.f_estimator = CdfEstimator::km;
  const double x[1] = {0.5}, y[1] = {0.5};
  const SummaryCurve G = estimate_summary(SummaryKind::G, {0, 1, 0, 1}, nullptr, x, y, 1, s);
  for (double v : G.km) EXPECT_EQ(v, 0.0);
  // One point forms no pair, so g is 0 in each bin rather than NaN.
  const SummaryCurve g = estimate_summary(SummaryKind::g, {0, 1, 0, 1}, nullptr, x, y, 1, s);
  for (double v : g.value) EXPECT_EQ(v, 0.0);
}

}  // namespace

// Every routine, exported and core entry point, against its plain
// transcription, bit for bit, on thousands of random cases. CTest runs this program once per vector target (HXPP_SIMD =
// scalar, sse2, avx2); a target the processor lacks is skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/window_core.h"
#include "reference/literal_routines.h"
#include "simd/identity_support.h"

namespace {

using namespace identity;
using identity::nan;

// Runs the plain transcriptions and the library's routines on the same random input and demands
// equal bits. A test draws its cases from the fixture's generator, which starts from a fixed seed,
// so adding or removing a draw changes the cases after it. Exported routines use the region stored
// by set, while core ones take it as an argument. Where random numbers are drawn, the scripted
// source is reseeded before each exported call and a CountingStream of the same seed serves the
// core call. The last test checks workspace sizes and refusals instead.
void expect_same_pattern(const std::vector<double> &gx, const std::vector<double> &gy,
                         const std::vector<double> &wx, const std::vector<double> &wy, int c) {
  // Leaves this helper before an index can pass the end of wx; the calling test carries on. gy and
  // wy are not measured, so they must be as long as gx.
  ASSERT_EQ(gx.size(), wx.size());
  for (std::size_t i = 0; i < gx.size(); ++i) {
    // Bits rather than ==: a NaN matches the same NaN, while 0.0 and -0.0 differ.
    ASSERT_PRED2(same_bits, gx[i], wx[i]) << "case " << c << " point " << i;
    ASSERT_PRED2(same_bits, gy[i], wy[i]) << "case " << c << " point " << i;
  }
}

// The core call drew what the transcription drew, in one bracket.
void expect_one_bracket(const CountingStream &s, std::size_t draws, int c) {
  EXPECT_EQ(s.opens, 1u) << "case " << c;
  EXPECT_EQ(s.closes, 1u) << "case " << c;
  // Catches a surplus draw whose value never reaches the pattern, which the coordinate checks
  // would pass.
  EXPECT_EQ(s.draws, draws) << "case " << c;
}

// One reference estimate serves four library variants. The comparison also covers bins past nbins,
// which the reference leaves at 0: in the second region with rmax 3 and k 12, half the diagonal is
// 1.58, so nbins = floor(4 * 1.58) = 6 and entries 6 to 11 must be 0.
TEST_F(Identity, KFunction) {
  for (int c = 0; c < 400; ++c) {
    const Box &b = regions[c % 4];
    set(b);
    const int n = integer(0, 160);
    Points p = pattern(gen, b, n);
    // A non-finite coordinate makes squared distances NaN or infinite, so the reference adds no
    // pair for that point, yet it still counts in n and the factor 2 / (n * n).
    if (n > 3 && chance(0.1)) p.x[integer(0, n - 1)] = chance(0.5) ? nan : HUGE_VAL;
    const double ext = b.xu - b.xl;
    // One case in five takes rmax from the sixteenths that pattern also uses, so a distance can
    // equal rmax exactly; the strict comparison then leaves that pair out.
    const double rmax = chance(0.2) ? ext * integer(1, 16) / 16.0
                                    : ext * (chance(0.5) ? uniform(0.01, 1.0) : uniform(1e-3, 0.05));
    const std::int32_t k = chance(0.5) ? integer(1, 12) : integer(13, 200);
    const reference::Estimate want =
        reference::khat({b.xl, b.xu, b.yl, b.yu}, p.x, p.y, k, rmax);
    expect_same(khat(false, p, k, rmax), want, c);
    expect_same(khat(true, p, k, rmax), want, c);
    expect_same(core_khat(Form::plain, core_region(b), p, k, rmax), want, c);
    expect_same(core_khat(Form::grid, core_region(b), p, k, rmax), want, c);
  }
}

// The edge weights of points close to sides and corners, where acos and the
// corner angles are nearly equal: pairs at distances spread around each
// corner distance.
TEST_F(Identity, KFunctionNearCornerTies) {
  set({0, 1, 0, 1});
  for (int c = 0; c < 200; ++c) {
    const double px = chance(0.5) ? uniform(0, 0.01) : uniform(0, 0.3);
    const double py = chance(0.5) ? uniform(0, 1e-4) : uniform(0, 0.3);
    // At this distance the two angles that edge chooses between coincide. For (0.003, 0.004) it is
    // 0.005, and acos(0.003 / 0.005) = atan(0.004 / 0.003) = 0.927, so the last bits decide which
    // is smaller.
    const double corner = std::sqrt(px * px + py * py);
    Points p{{px}, {py}};
    for (int i = 0; i < 40; ++i) {
      const double d = corner * (1.0 + (chance(0.5) ? integer(-8, 8) * 2.2e-16 : uniform(-1e-5, 1e-5)));
      const double a = uniform(0, 6.283185307179586);
      // The direction is free, so a partner may lie outside the unit square, and edge then works
      // with negative side distances.
      p.x.push_back(px + d * std::cos(a));
      p.y.push_back(py + d * std::sin(a));
    }
    // Above the largest corner distance, 0.3 * sqrt(2) = 0.424, so the pairs with the first point
    // fall in a bin.
    const double rmax = 0.5;
    const reference::Estimate want = reference::khat({0, 1, 0, 1}, p.x, p.y, 50, rmax);
    expect_same(khat(false, p, 50, rmax), want, c);
    expect_same(khat(true, p, 50, rmax), want, c);
    expect_same(core_khat(Form::plain, {0, 1, 0, 1}, p, 50, rmax), want, c);
    expect_same(core_khat(Form::grid, {0, 1, 0, 1}, p, 50, rmax), want, c);
  }
}

// The transcription fixes the pattern and the number of draws; the plain and grid routines,
// exported and core, must then reproduce both from the same seed.
TEST_F(Identity, SequentialInhibition) {
  for (int c = 0; c < 300; ++c) {
    const Box &b = regions[c % 4];
    set(b);
    const std::int32_t n = integer(0, 250);
    const double ext = std::fmin(b.xu - b.xl, b.yu - b.yl);
    const double r = chance(0.1) ? (chance(0.5) ? 0.0 : nan)
                                 : ext * (chance(0.3) ? -1 : 1) * integer(1, 16) / 512.0;
    std::vector<double> wx(n > 0 ? n : 0, -7), wy = wx, gx = wx, gy = wx;
    scripted::seed(c);
    literal::hximmat({b.xl, b.xu, b.yl, b.yu}, n, wx.data(), wy.data(), r);
    const std::size_t draws = scripted::draws();
    for (const bool grid : {false, true}) {
      // Rewinds the scripted source, so this variant meets the same draws as the transcription and
      // the count starts again.
      scripted::seed(c);
      double rr = r;
      // The exported routines take their scalars by address, so they get copies and the case's own
      // values stay as drawn.
      std::int32_t nn = n;
      Work w(n);
      ASSERT_EQ(scripted::call([&] {
                  if (grid)
                    hximmat_grid(&nn, gx.data(), gy.data(), &rr, w.iw.data(), &w.li, w.dw.data(), &w.ld);
                  else
                    hximmat(&nn, gx.data(), gy.data(), &rr);
                }),
                std::nullopt);
      ASSERT_EQ(scripted::draws(), draws) << "case " << c;
      expect_same_pattern(gx, gy, wx, wy, c);
      // The core entry point from the standalone stream of the same seed.
      CountingStream stream(c);
      ASSERT_TRUE(grid ? hxpp::core::immat_grid(core_region(b), stream, n, gx.data(), gy.data(), r,
                                                core_work(w))
                       : hxpp::core::immat(core_region(b), stream, n, gx.data(), gy.data(), r));
      expect_one_bracket(stream, draws, c);
      expect_same_pattern(gx, gy, wx, wy, c);
    }
  }
}

// The chain changes the pattern in place, so each run begins with a fresh copy of start. Region
// and cc follow from the case number: case 17 has 17 % 4 = 1 and 17 % 6 = 5, hence the second
// region and cc 0.2.
TEST_F(Identity, StraussChain) {
  const double cs[] = {0.5, 0.0, -0.5, nan, 0.99, 0.2};
  for (int c = 0; c < 300; ++c) {
    const Box &b = regions[c % 4];
    set(b);
    const double cc = cs[c % 6];
    // A zero cc gets at most 60 points and r up to ext / 32, instead of 200 and ext / 16. NaN
    // compares unequal to 0.0 and takes the larger limits.
    const std::int32_t n = integer(1, cc == 0.0 ? 60 : 200);
    const double ext = std::fmin(b.xu - b.xl, b.yu - b.yl);
    const double r = (chance(0.2) ? -1 : 1) * ext * (cc == 0.0 ? integer(1, 8) : integer(1, 16)) / 256.0;
    const std::int32_t longrun = integer(0, 1);
    Points start = pattern(gen, b, n);
    if (n > 2 && chance(0.2)) start.x[integer(1, n - 1)] = b.xu + (b.xu - b.xl) * uniform(0, 0.1);
    if (n > 2 && chance(0.1)) start.y[integer(0, n - 1)] = nan;
    Points want = start, got = start;
    scripted::seed(1000 + c);
    literal::hximpat({b.xl, b.xu, b.yl, b.yu}, n, want.x.data(), want.y.data(), cc, r, longrun);
    const std::size_t draws = scripted::draws();
    for (const bool grid : {false, true}) {
      got = start;
      scripted::seed(1000 + c);
      std::int32_t nn = n, lr = longrun;
      double c1 = cc, r1 = r;
      Work w(n);
      ASSERT_EQ(scripted::call([&] {
                  if (grid)
                    hximpat_grid(&nn, got.x.data(), got.y.data(), &c1, &r1, &lr, w.iw.data(),
                                 &w.li, w.dw.data(), &w.ld);
                  else
                    hximpat(&nn, got.x.data(), got.y.data(), &c1, &r1, &lr);
                }),
                std::nullopt);
      ASSERT_EQ(scripted::draws(), draws) << "case " << c;
      expect_same_pattern(got.x, got.y, want.x, want.y, c);
      got = start;
      CountingStream stream(1000 + c);
      const hxpp::core::Region g = core_region(b);
      ASSERT_TRUE(grid ? hxpp::core::impat_grid(g, stream, n, got.x.data(), got.y.data(), cc, r,
                                                longrun, core_work(w))
                       : hxpp::core::impat(g, stream, n, got.x.data(), got.y.data(), cc, r, longrun));
      expect_one_bracket(stream, draws, c);
      expect_same_pattern(got.x, got.y, want.x, want.y, c);
    }
    // The window chain in the rectangle as a window's ring, which rejects
    // no draw: the same draws and pattern.
    got = start;
    // The corners run counterclockwise from the lower left, and the first is not repeated at the
    // end.
    const double rx[] = {b.xl, b.xu, b.xu, b.xl}, ry[] = {b.yl, b.yl, b.yu, b.yu};
    const std::int32_t four = 4;
    const hxpp::core::WindowRings ring{rx, ry, &four, 1};
    hxpp::core::WindowBuffers buffers;
    ASSERT_TRUE(buffers.reserve(ring, n).ok());
    CountingStream stream(1000 + c);
    ASSERT_TRUE(hxpp::core::window_impat(ring, stream, n, got.x.data(), got.y.data(), cc, r,
                                         longrun, buffers.work()).ok());
    expect_one_bracket(stream, draws, c);
    expect_same_pattern(got.x, got.y, want.x, want.y, c);
  }
}

// Compares a single number, with no random stream involved. got goes back to 0 before each
// variant, so the previous one's value cannot pass for its result.
TEST_F(Identity, PseudoLikelihood) {
  const double cs[] = {0.5, 0.0, 1.0, 2.0, -0.3, 1e-3};
  for (int c = 0; c < 300; ++c) {
    const Box &b = regions[c % 4];
    set(b);
    const std::int32_t n = integer(0, 300);
    Points p = pattern(gen, b, n);
    if (n > 2 && chance(0.2)) p.x[integer(0, n - 1)] = chance(0.5) ? nan : -HUGE_VAL;
    const double ext = std::fmin(b.xu - b.xl, b.yu - b.yl);
    const double r = (chance(0.1) ? -1 : 1) * ext * integer(1, 48) / (chance(0.5) ? 128.0 : 2048.0);
    const std::int32_t ng = integer(2, 40);
    const double cc = cs[c % 6], target = uniform(0, 2);
    const double want = literal::hxplike({b.xl, b.xu, b.yl, b.yu}, p.x.data(), p.y.data(), n, cc, r, ng, target);
    double got = 0, c1 = cc, r1 = r, t1 = target;
    std::int32_t nn = n, g1 = ng;
    hxplike(p.x.data(), p.y.data(), &nn, &c1, &r1, &g1, &t1, &got);
    ASSERT_PRED2(same_bits, got, want) << "case " << c;
    Work w(n);
    got = 0;
    hxplike_grid(p.x.data(), p.y.data(), &nn, &c1, &r1, &g1, &t1, &got, w.iw.data(), &w.li,
                 w.dw.data(), &w.ld);
    ASSERT_PRED2(same_bits, got, want) << "case " << c << " grid";
    const hxpp::core::Region g = core_region(b);
    got = 0;
    ASSERT_TRUE(hxpp::core::plike(g, p.x.data(), p.y.data(), n, cc, r, ng, target, got));
    ASSERT_PRED2(same_bits, got, want) << "case " << c << " core";
    got = 0;
    ASSERT_TRUE(hxpp::core::plike_grid(g, p.x.data(), p.y.data(), n, cc, r, ng, target, got,
                                       core_work(w)));
    ASSERT_PRED2(same_bits, got, want) << "case " << c << " core grid";
  }
}

// The vertices are a random pattern joined in draw order, so sides may cross and vertices repeat;
// what is tested is agreement with the transcription. With nv from 0 up, degenerate polygons are
// compared too.
TEST_F(Identity, PointInPolygon) {
  for (int c = 0; c < 200; ++c) {
    const Box b{0, 4, 0, 4};
    const std::int32_t nv = integer(0, 70);
    Points poly = pattern(gen, b, nv);
    if (chance(0.1) && nv > 0) poly.x[integer(0, nv - 1)] = nan;
    for (int k = 0; k < 40; ++k) {
      // The queries reach 0.5 past the polygon's box. Their lattice step is 5 / 16 = 0.3125
      // against 0.25 for the vertices, so inside the box the lattices share only 0.75, 2 and 3.25;
      // hence the ties forced below.
      double px = coordinate(gen, -0.5, 4.5), py = coordinate(gen, -0.5, 4.5);
      if (nv > 0 && chance(0.3)) {  // at a vertex's height or on a vertex
        const int v = integer(0, nv - 1);
        py = poly.y[v];
        if (chance(0.5)) px = poly.x[v];
      }
      std::int32_t n = nv, got = -1;
      W_point_in_polygon(&px, &py, poly.x.data(), poly.y.data(), &n, &got);
      const std::int32_t want = literal::point_in_polygon(px, py, poly.x.data(), poly.y.data(), nv);
      ASSERT_EQ(got, want) << "polygon " << c << " point " << k;
      ASSERT_EQ(hxpp::core::point_in_polygon(px, py, poly.x.data(), poly.y.data(), nv), want)
          << "polygon " << c << " point " << k;
    }
  }
}

// Points on the sides and corners count as inside; NaN, infinities and
// points just beyond a side as outside, wherever they fall in the lanes.
TEST_F(Identity, FirstOutside) {
  const double inf = std::numeric_limits<double>::infinity();
  for (int c = 0; c < 400; ++c) {
    const Box b = regions[c % 4];
    const int n = integer(0, 40);
    Points p = pattern(gen, b, n);
    const int bad = n > 0 && chance(0.8) ? integer(1, 3) : 0;
    for (int k = 0; k < bad; ++k) {
      const bool in_x = chance(0.5);
      const double lo = in_x ? b.xl : b.yl, hi = in_x ? b.xu : b.yu;
      // The last two are the doubles right next to the bounds, the smallest possible steps
      // outside.
      const double v[] = {nan, inf, -inf, std::nextafter(hi, inf), std::nextafter(lo, -inf)};
      (in_x ? p.x : p.y)[integer(0, n - 1)] = v[integer(0, 4)];
    }
    std::int64_t want = n;
    // Scanning backwards makes the last write the lowest index, and n stays if no point is
    // outside. The negated test counts NaN as outside, since comparisons with it are false.
    for (int i = n - 1; i >= 0; --i)
      if (!(p.x[i] >= b.xl && p.x[i] <= b.xu && p.y[i] >= b.yl && p.y[i] <= b.yu)) want = i;
    ASSERT_EQ(hxpp::core::first_outside(core_region(b), p.x.data(), p.y.data(), n), want)
        << "case " << c;
  }
}

}  // namespace

namespace {

// Larger patterns, where the grid has many cells and each point many close
// neighbours in several cells: the grid variant against the plain routine
// (itself checked against the transcription above).
TEST_F(Identity, KFunctionGridOnLargerPatterns) {
  set({0, 1, 0, 1});
  for (const double rmax : {0.01, 0.03, 0.2}) {
    Points p = pattern(gen, {0, 1, 0, 1}, 4000);
    // Indices repeat, so about 4000 * (1 - exp(-1500 / 4000)) = 1250 points are moved. Their
    // square is 0.002 wide with a diagonal of 0.0028, below the smallest rmax.
    for (int k = 0; k < 1500; ++k) {  // a tight cluster: > 1024 close points for some
      const int i = integer(0, 3999);
      p.x[i] = 0.5 + uniform(-1e-3, 1e-3);
      p.y[i] = 0.5 + uniform(-1e-3, 1e-3);
    }
    const Khat plain = khat(false, p, 60, rmax), grid = khat(true, p, 60, rmax);
    ASSERT_EQ(grid.nbins, plain.nbins);
    for (int b = 0; b < 60; ++b) ASSERT_PRED2(same_bits, grid.lhat[b], plain.lhat[b]) << rmax;
    ASSERT_PRED2(same_bits, grid.dmin, plain.dmin);
    ASSERT_PRED2(same_bits, grid.maxdev, plain.maxdev);
  }
}

// hxgrid_work's sizes; a smaller workspace is reported after the region
// check and before anything is written or drawn.
TEST(GridWorkspace, SizesAndShortWorkspaces) {
  std::int32_t li = 0, ld = 0, n = 10;
  hxgrid_work(&n, &li, &ld);
  EXPECT_EQ(li, 33);
  EXPECT_EQ(ld, 22);
  // A negative n gets the sizes of n = 0, the constant parts 3 and 2.
  n = -4;
  hxgrid_work(&n, &li, &ld);
  EXPECT_EQ(li, 3);
  EXPECT_EQ(ld, 2);
  // The first n whose size no longer fits 32 signed bits: 715827881 still gives 2147483646.
  n = 715827882;  // 3 n + 3 = 2147483649
  EXPECT_EQ(scripted::call([&] { hxgrid_work(&n, &li, &ld); }), "n too large for a grid workspace");
  n = 10;
  hxkhat_grid_work(&n, &li, &ld);
  EXPECT_EQ(li, 23);
  EXPECT_EQ(ld, 182);
  n = 119304647;  // 18 n + 2 = 2147483648
  EXPECT_EQ(scripted::call([&] { hxkhat_grid_work(&n, &li, &ld); }), "n too large for a grid workspace");

  const std::string short_work = "Workspace too small: see hxgrid_work";
  ASSERT_LE(short_work.size(), 42u);
  ASSERT_EQ(fixture::set_region({0, 1, 0, 1}), std::nullopt);
  std::vector<double> x(10, 0.5), y(10, 0.5), lhat(5, -1.0), dw(182);
  std::vector<std::int32_t> iw(33);
  std::int32_t ten = 10, k = 5, lr = 0, ng = 4;
  // The small values are one below what n = 10 needs. Each call below is short in one length and
  // has the other in full, so either shortage alone must be refused.
  const std::int32_t small_i = 32, small_d = 21, full_i = 33, full_d = 22, khat_i = 23,
                     khat_small_d = 181;
  double rmax = 0.1, dmin = -1, maxdev = -1, r = 0.1, c = 0.5, target = 0, res = -1;
  const auto before_x = x;
  scripted::seed(1);
  EXPECT_EQ(scripted::call([&] {
              hxkhat_rect_grid(x.data(), y.data(), &ten, &k, lhat.data(), &dmin, &maxdev, &rmax,
                               iw.data(), &khat_i, dw.data(), &khat_small_d);
            }),
            short_work);
  // k also receives the bin count, so 5 here and the -1 fill show that the refused call left its
  // outputs alone.
  EXPECT_EQ(k, 5);
  EXPECT_EQ(lhat[0], -1.0);
  EXPECT_EQ(scripted::call([&] {
              hximmat_grid(&ten, x.data(), y.data(), &r, iw.data(), &full_i, dw.data(), &small_d);
            }),
            short_work);
  EXPECT_EQ(scripted::call([&] {
              hximpat_grid(&ten, x.data(), y.data(), &c, &r, &lr, iw.data(), &small_i, dw.data(),
                           &full_d);
            }),
            short_work);
  // Counts from seed(1), so it covers the refused hximmat_grid and hximpat_grid calls together.
  EXPECT_EQ(scripted::draws(), 0u);
  EXPECT_EQ(x, before_x);
  EXPECT_EQ(scripted::call([&] {
              hxplike_grid(x.data(), y.data(), &ten, &c, &r, &ng, &target, &res, iw.data(),
                           &small_i, dw.data(), &full_d);
            }),
            short_work);
  EXPECT_EQ(res, -1.0);
}

}  // namespace

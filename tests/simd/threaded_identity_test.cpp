// The threaded entry points against the exported routines (themselves held
// to the transcriptions by identity_test), bit for bit, for several thread
// counts, plain and grid form. CTest runs this program once per vector
// target, and again under ThreadSanitizer (label "threads").
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/core.h"
#include "reference/literal_routines.h"
#include "simd/identity_support.h"

namespace {

using namespace identity;
using identity::nan;

constexpr unsigned thread_counts[] = {1, 2, 3, 8, 0};

#ifdef HXPP_TESTS_UNDER_SANITIZER
constexpr int larger = 700;
#else
constexpr int larger = 2000;
#endif

void expect_threaded_same(const hxpp::core::Region &g, const Points &p, std::int32_t k,
                          double rmax, const Khat &want, int c) {
  for (const Form form : {Form::threaded_plain, Form::threaded_grid})
    for (const unsigned t : thread_counts) {
      SCOPED_TRACE("threads " + std::to_string(t) +
                   (form == Form::threaded_grid ? " grid" : " plain"));
      expect_same(core_khat(form, g, p, k, rmax, t), want, c);
    }
}

// Small random cases: few blocks, every kind of point and bin count.
TEST_F(Identity, ThreadedKFunction) {
  for (int c = 0; c < 120; ++c) {
    const Box &b = regions[c % 4];
    set(b);
    const int n = integer(0, 160);
    Points p = pattern(gen, b, n);
    if (n > 3 && chance(0.2)) p.x[integer(0, n - 1)] = chance(0.5) ? nan : HUGE_VAL;
    const double ext = b.xu - b.xl;
    const double rmax = chance(0.2) ? ext * integer(1, 24) / 16.0 : ext * uniform(1e-3, 0.5);
    const std::int32_t k = chance(0.1) ? 0 : integer(1, 120);
    expect_threaded_same(core_region(b), p, k, rmax, khat(false, p, k, rmax), c);
  }
}

// Larger patterns, cut into many blocks (rows split between blocks in the
// plain form; a tight cluster gives grid rows of more than a block's pairs).
TEST_F(Identity, ThreadedKFunctionOnLargerPatterns) {
  const Box unit{0, 1, 0, 1};
  set(unit);
  int c = 0;
  for (const double rmax : {0.02, 0.3, 2.0}) {
    Points p = pattern(gen, unit, larger);
    for (int k = 0; k < larger * 3 / 10; ++k) {
      const int i = integer(0, larger - 1);
      p.x[i] = 0.5 + uniform(-1e-3, 1e-3);
      p.y[i] = 0.5 + uniform(-1e-3, 1e-3);
    }
    p.y[17] = nan;
    // Few bins, and more bins than the pairs fill (groups of one bin each
    // and groups of many); past 1024 bins, several bins share a key of the
    // buffers, each at its place.
    for (const std::int32_t k : {80, 3, 1000, 3000})
      expect_threaded_same(core_region(unit), p, k, rmax, khat(false, p, k, rmax), c++);
  }
}

// More blocks than two threads have buffers (64 of 2^16 pairs): buffers
// and their places are taken again while blocks are still being added.
TEST_F(Identity, ThreadedKFunctionReusesBuffers) {
  const Box unit{0, 1, 0, 1};
  set(unit);
  const Points p = pattern(gen, unit, 3000);
  int c = 0;
  for (const double rmax : {0.3, 2.0}) {
    const Khat want = khat(false, p, 50, rmax);
    for (const Form form : {Form::threaded_plain, Form::threaded_grid}) {
      SCOPED_TRACE(form == Form::threaded_grid ? "grid" : "plain");
      expect_same(core_khat(form, core_region(unit), p, 50, rmax, 2), want, c);
    }
    ++c;
  }
}

// Errors come before anything is written, in the order of the plain routine.
TEST(ThreadedKFunction, ErrorsWriteNothing) {
  const std::vector<double> x = {0.1, 0.2}, y = {0.3, 0.4};
  struct Case {
    hxpp::core::Region g;
    double rmax;
    const char *message;
  } cases[] = {{{0, 0, 0, 1}, 0.1, "Not initialized -- need to give a boundary"},
               {{0, 1, 2, 2}, -1.0, "Not initialized -- need to give a boundary"},
               {{0, 1, 0, 1}, 0.0, "Distance limit rmax must be positive"},
               {{0, 1, 0, 1}, nan, "Distance limit rmax must be positive"}};
  for (const Case &cs : cases)
    for (const bool grid : {false, true}) {
      std::int32_t k = 4;
      std::vector<double> lhat(4, -1.0);
      double dmin = -1, maxdev = -1;
      const hxpp::core::Status s = hxpp::core::khat_rect_threaded(
          cs.g, x.data(), y.data(), 2, k, lhat.data(), dmin, maxdev, cs.rmax, grid, 3);
      EXPECT_STREQ(s.message(), cs.message);
      EXPECT_EQ(k, 4);
      EXPECT_EQ(lhat, std::vector<double>(4, -1.0));
      EXPECT_EQ(dmin, -1.0);
      EXPECT_EQ(maxdev, -1.0);
    }
}

TEST_F(Identity, ThreadedPointsInPolygon) {
  const Box b{0, 4, 0, 4};
  for (int c = 0; c < 30; ++c) {
    const std::int32_t nv = integer(0, 70);
    const Points poly = pattern(gen, b, nv);
    const std::int64_t n = c == 0 ? 0 : integer(1, 20000);
    Points pts;
    for (std::int64_t k = 0; k < n; ++k) {
      pts.x.push_back(coordinate(gen, -0.5, 4.5));
      pts.y.push_back(nv > 0 && chance(0.3) ? poly.y[integer(0, nv - 1)] : coordinate(gen, -0.5, 4.5));
    }
    std::vector<std::int32_t> want(n);
    for (std::int64_t k = 0; k < n; ++k)
      want[k] = literal::point_in_polygon(pts.x[k], pts.y[k], poly.x.data(), poly.y.data(), nv);
    for (const unsigned t : thread_counts) {
      std::vector<std::int32_t> got(n, -1);
      hxpp::core::points_in_polygon(pts.x.data(), pts.y.data(), n, poly.x.data(), poly.y.data(),
                                    nv, got.data(), t);
      ASSERT_EQ(got, want) << "polygon " << c << " threads " << t;
    }
  }
}

}  // namespace

// L-hat in a window: a rectangle window gives hxkhat_rect's estimate, and
// under uniform patterns in non-rectangular windows K-hat = pi L-hat^2 is
// unbiased for (n - 1) / n pi t^2, as the isotropic correction with the
// pair factor 2 / n^2 promises.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "shapes.h"
#include "support/region_fixture.h"

namespace {

// nbins goes in as the number of bins asked for and comes back as the number used, so lhat, sized
// for the request, can be longer than nbins.
struct Estimate {
  std::int32_t nbins;
  std::vector<double> lhat;
  double dmin = 0, maxdev = 0;
};

// Uses the window and the workspace held by b, which must have been built for at least x.size()
// points. A failure is recorded but does not stop the caller.
Estimate window_khat(shapes::Built &b, const std::vector<double> &x, const std::vector<double> &y,
                     std::int32_t k, double rmax) {
  Estimate e{k, std::vector<double>(k > 0 ? k : 0)};
  const hxpp::core::Status s =
      hxpp::core::window_khat(b.rings(), x.data(), y.data(), static_cast<std::int32_t>(x.size()),
                              e.nbins, e.lhat.data(), e.dmin, e.maxdev, rmax, b.buffers.work());
  EXPECT_TRUE(s.ok()) << s.message();
  return e;
}

TEST(WindowLhat, RectangleWindowGivesTheRectangleEstimate) {
  struct Case {
    double xl, xu, yl, yu, rmax;
    std::int32_t n, k;
  } cases[] = {
      {0, 1, 0, 1, 0.25, 300, 100},
      {0, 2, 0, 1, 0.5, 400, 50},
      {10, 13, -1, 1, 0.7, 200, 7},
      {0, 1, 0, 1, 2.0, 150, 40},  // past the half diagonal: fewer bins used
      {-5, -4.5, 3, 5, 0.3, 250, 33},
  };
  std::mt19937_64 rng(3);
  for (const Case &c : cases) {
    std::uniform_real_distribution<double> ux(c.xl, c.xu), uy(c.yl, c.yu);
    std::vector<double> x(c.n), y(c.n);
    for (std::int32_t i = 0; i < c.n; ++i) x[i] = ux(rng), y[i] = uy(rng);
    shapes::Built b;
    shapes::build({shapes::rectangle(c.xl, c.xu, c.yl, c.yu)}, b, c.n);
    const Estimate w = window_khat(b, x, y, c.k, c.rmax);
    // hxkhat_rect takes no window argument: it works in the region set here, so this must come
    // before the call and match the ring built above.
    ASSERT_EQ(fixture::set_region({c.xl, c.xu, c.yl, c.yu}), std::nullopt);
    Estimate r{c.k, std::vector<double>(c.k)};
    std::int32_t n = c.n;
    const double rmax = c.rmax;
    ASSERT_EQ(scripted::call([&] {
                hxkhat_rect(x.data(), y.data(), &n, &r.nbins, r.lhat.data(), &r.dmin, &r.maxdev, &rmax);
              }),
              std::nullopt);
    EXPECT_EQ(w.nbins, r.nbins);
    EXPECT_EQ(w.dmin, r.dmin);
    // maxdev and the bins may differ by rounding, so their tolerance is relative; nbins and dmin
    // must match exactly.
    EXPECT_NEAR(w.maxdev, r.maxdev, 1e-12 * r.maxdev);
    // The loop covers the bins asked for, not those used, so with rmax 2.0 the entries past nbins
    // are compared too. Both vectors start at zero, and a zero reference leaves no tolerance: a
    // value put there by only one routine fails.
    for (std::int32_t b2 = 0; b2 < c.k; ++b2)
      ASSERT_NEAR(w.lhat[b2], r.lhat[b2], 1e-12 * r.lhat[b2]) << "bin " << b2;
  }
}

TEST(WindowLhat, ThreadedEstimateIsTheSingleOneBitForBit) {
  constexpr std::int32_t n = 400;
  for (const shapes::Shape &s : {shapes::l_shape(), shapes::holed(), shapes::star_and_island()}) {
    shapes::Built b;
    shapes::build(s.rings, b, n);
    std::vector<double> x(n), y(n);
    hxpp::core::MtStream stream(77);
    ASSERT_TRUE(hxpp::core::window_pdata(b.rings(), stream, n, x.data(), y.data(), b.buffers.work()).ok());
    const Estimate one = window_khat(b, x, y, 50, 0.4);
    for (unsigned threads : {2u, 3u, 8u}) {
      Estimate t{50, std::vector<double>(50)};
      ASSERT_TRUE(hxpp::core::window_khat_threaded(b.rings(), x.data(), y.data(), n, t.nbins,
                                                   t.lhat.data(), t.dmin, t.maxdev, 0.4, threads)
                      .ok());
      EXPECT_EQ(t.nbins, one.nbins) << s.name;
      // Floating-point sums depend on the order of their terms, so exact equality also catches a
      // result that varies with how the work is split.
      EXPECT_EQ(t.lhat, one.lhat) << s.name << ", " << threads << " threads";
      EXPECT_EQ(t.dmin, one.dmin);
      EXPECT_EQ(t.maxdev, one.maxdev);
    }
  }
}

TEST(WindowLhat, NonPositiveRmaxIsReportedBeforeAnythingIsWritten) {
  shapes::Built b;
  shapes::build(shapes::l_shape().rings, b, 3);
  const std::vector<double> x{0.1, 0.2, 0.3}, y{0.1, 0.2, 0.3};
  // NaN compares false with everything, so a check written as rmax <= 0 would let it through; it
  // has to be refused like 0 and -1.
  for (double rmax : {0.0, -1.0, std::nan("")}) {
    Estimate e{5, std::vector<double>(5, 7.0), 7.0, 7.0};
    const hxpp::core::Status s = hxpp::core::window_khat(
        b.rings(), x.data(), y.data(), 3, e.nbins, e.lhat.data(), e.dmin, e.maxdev, rmax, b.buffers.work());
    EXPECT_STREQ(s.message(), "Distance limit rmax must be positive");
    EXPECT_EQ(e.nbins, 5);
    EXPECT_EQ(e.lhat, std::vector<double>(5, 7.0));
  }
}

// Scaling window, points and rmax by a power of two scales the estimate by
// it exactly, far beyond the range where the circles' crossings would
// overflow or underflow (their products reach the fourth power of the
// window's size).
TEST(WindowLhat, EstimateScalesExactlyWithTheWindow) {
  constexpr std::int32_t n = 200, k = 40;
  constexpr double rmax = 0.4;
  for (const shapes::Shape &s : {shapes::l_shape(), shapes::holed(), shapes::star_and_island()}) {
    shapes::Built b;
    shapes::build(s.rings, b, n);
    std::vector<double> x(n), y(n);
    hxpp::core::MtStream stream(41);
    ASSERT_TRUE(hxpp::core::window_pdata(b.rings(), stream, n, x.data(), y.data(), b.buffers.work()).ok());
    const Estimate one = window_khat(b, x, y, k, rmax);
    // At 2^480 a squared length is about 2^960, still below the double limit near 2^1024, but a
    // fourth power would reach 2^1920. At 2^-480 it would fall to 2^-1920, far below the smallest
    // double. At 2^200 the fourth power, 2^800, still fits.
    for (int e : {-480, -300, -200, 200, 300, 480}) {
      std::vector<shapes::Ring> rings = s.rings;
      // ldexp changes only the exponent, so the coordinates scale without rounding and the results
      // can be compared with equality.
      for (shapes::Ring &r : rings)
        for (shapes::Pt &p : r) p = {std::ldexp(p.x, e), std::ldexp(p.y, e)};
      std::vector<double> xs(n), ys(n);
      for (std::int32_t i = 0; i < n; ++i) xs[i] = std::ldexp(x[i], e), ys[i] = std::ldexp(y[i], e);
      shapes::Built bs;
      shapes::build(rings, bs, n);
      const Estimate scaled = window_khat(bs, xs, ys, k, std::ldexp(rmax, e));
      ASSERT_EQ(scaled.nbins, one.nbins) << s.name << " 2^" << e;
      for (std::int32_t j = 0; j < one.nbins; ++j)
        ASSERT_EQ(scaled.lhat[j], std::ldexp(one.lhat[j], e)) << s.name << " 2^" << e << " bin " << j;
      EXPECT_EQ(scaled.dmin, std::ldexp(one.dmin, e));
      EXPECT_EQ(scaled.maxdev, std::ldexp(one.maxdev, e));
    }
  }
}

// A box whose squared diagonal overflows: the distances to the boundary are
// lost, so the estimate is refused before any write.
TEST(WindowLhat, WindowsBeyondTheRangeOfSquaredDistancesAreReported) {
  // The width 1.4e154 squares to 1.96e308, above the largest double of about 1.8e308. The area,
  // 1.4e307, and the square of rmax, 4.9e307, are still finite, so it is the diagonal that gets
  // this case refused.
  struct Case {
    double w, h;
    const char *message;
  } cases[] = {
      {1.4e154, 1e153, "Window too large for L-hat: rescale it"},
  };
  for (const Case &c : cases) {
    shapes::Built b;
    shapes::build({shapes::rectangle(0, c.w, 0, c.h)}, b, 2);
    const std::vector<double> x{0.25 * c.w, 0.5 * c.w}, y{0.5 * c.h, 0.5 * c.h};
    Estimate e{5, std::vector<double>(5, 7.0), 7.0, 7.0};
    const hxpp::core::Status st = hxpp::core::window_khat(b.rings(), x.data(), y.data(), 2, e.nbins,
                                                          e.lhat.data(), e.dmin, e.maxdev, 0.5 * c.w,
                                                          b.buffers.work());
    EXPECT_STREQ(st.message(), c.message);
    EXPECT_EQ(e.lhat, std::vector<double>(5, 7.0));
    EXPECT_EQ(e.dmin, 7.0);
  }
}

TEST(WindowLhat, ShortWorkspaceIsReported) {
  shapes::Built b;
  shapes::build(shapes::l_shape().rings, b, 2);
  const std::vector<double> x{0.1, 0.2, 0.3}, y{0.1, 0.2, 0.3};
  std::int32_t nbins = 5;
  std::vector<double> lhat(5);
  double dmin, maxdev;
  const hxpp::core::Status s = hxpp::core::window_khat(b.rings(), x.data(), y.data(), 3, nbins,
                                                       lhat.data(), dmin, maxdev, 0.2, b.buffers.work());
  EXPECT_STREQ(s.message(), "Workspace too small: see hxwin_work");
}

// Patterns per window: 2000, or HXPP_WINDOW_PATTERNS (fewer under the
// sanitizers).
int patterns() {
  // atoi gives 0 for text that is not a number. The count has to be at least 2, because the
  // standard deviation below divides by m - 1.
  const char *s = std::getenv("HXPP_WINDOW_PATTERNS");
  return s ? std::atoi(s) : 2000;
}

TEST(WindowLhat, MeanKhatOfUniformPatternsIsUnbiased) {
  constexpr std::int32_t n = 60, k = 25;
  // lib_pi is the shortened constant used inside the estimate, so it turns L-hat back into K-hat
  // without an error from the missing digits; pi is for the expected value.
  constexpr double rmax = 0.25, pi = 3.141592653589793, lib_pi = 3.14159265;
  const int m = patterns();
  for (const shapes::Shape &s : {shapes::l_shape(), shapes::holed()}) {
    shapes::Built b;
    shapes::build(s.rings, b, n);
    std::vector<double> sum(k), sum_sq(k), x(n), y(n);
    for (int p = 0; p < m; ++p) {
      // Pattern p has the seed 1000 + p, so it can be reproduced alone and does not depend on how
      // many patterns run.
      hxpp::core::MtStream stream(1000 + p);
      ASSERT_TRUE(hxpp::core::window_pdata(b.rings(), stream, n, x.data(), y.data(), b.buffers.work()).ok());
      const Estimate e = window_khat(b, x, y, k, rmax);
      ASSERT_EQ(e.nbins, k);
      for (std::int32_t j = 0; j < k; ++j) {
        const double khat = lib_pi * e.lhat[j] * e.lhat[j];
        sum[j] += khat;
        sum_sq[j] += khat * khat;
      }
    }
    for (std::int32_t j = 0; j < k; ++j) {
      // The upper end of bin j: with 25 bins up to 0.25, j = 0 gives 0.01 and j = 24 gives 0.25.
      const double t = (j + 1) * rmax / k;
      const double mean = sum[j] / m, sd = std::sqrt((sum_sq[j] - m * mean * mean) / (m - 1));
      // The n (n - 1) / 2 pairs times 2 / n^2 give (n - 1) / n, here 59 / 60, so at t = 0.25 about
      // 0.193 is expected rather than pi t^2 = 0.196.
      const double expected = (n - 1.0) / n * pi * t * t;
      // 4 standard errors: the bins are correlated, so not independent tests.
      EXPECT_NEAR(mean, expected, 4 * sd / std::sqrt(m)) << s.name << " at t = " << t;
    }
  }
}

}  // namespace

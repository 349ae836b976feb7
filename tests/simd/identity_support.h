// What the identity tests share: the vector target of the run, random
// patterns with points on sides, corners, lattices and each other, and the
// K-function through the exported routines, the core and the transcription.
#ifndef HXPP_TESTS_SIMD_IDENTITY_SUPPORT_H
#define HXPP_TESTS_SIMD_IDENTITY_SUPPORT_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "core/core.h"
#include "hxpp.h"
#include "second_order/khat_reference.h"
#include "support/grid_workspace.h"
#include "support/region_fixture.h"

namespace identity {

inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();

inline bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The target this run asks for: 0 scalar, 1 sse2, 2 avx2.
inline std::int32_t requested_target() {
  const char *name = std::getenv("HXPP_SIMD");
  if (name == nullptr) return 2;
  if (std::strcmp(name, "scalar") == 0) return 0;
  if (std::strcmp(name, "sse2") == 0) return 1;
  return 2;
}

class Identity : public testing::Test {
 protected:
  void SetUp() override {
    const std::int32_t want = requested_target();
#if defined(__x86_64__)
    if (want == 2 && !__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2 here";
#else
    if (want > 0) GTEST_SKIP() << "no x86 vector targets here";
#endif
    std::int32_t got = -1;
    hxsimd_target(&got);
    ASSERT_EQ(got, want);
  }
  std::mt19937_64 gen{20261220};
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); }
  int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); }
  bool chance(double p) { return uniform(0, 1) < p; }
};

struct Box {
  double xl, xu, yl, yu;
};

inline constexpr Box regions[] = {{0, 1, 0, 1}, {-1, 2, 0.5, 1.5}, {0, 8, 0, 8}, {-3.5, -1, 10, 10.25}};

inline hxpp::core::Region core_region(const Box &b) { return {b.xl, b.xu, b.yl, b.yu}; }

// A coordinate in [lo, hi]: uniform, or on a lattice of sixteenths of the
// extent (so pairs land exactly on sides, corners, each other and the
// interaction distance), or exactly a bound.
inline double coordinate(std::mt19937_64 &g, double lo, double hi) {
  const double u = std::uniform_real_distribution<double>(0, 1)(g);
  if (u < 0.1) return u < 0.05 ? lo : hi;
  if (u < 0.4) return lo + (hi - lo) * std::uniform_int_distribution<int>(0, 16)(g) / 16.0;
  return std::uniform_real_distribution<double>(lo, hi)(g);
}

struct Points {
  std::vector<double> x, y;
};

inline Points pattern(std::mt19937_64 &g, const Box &b, int n) {
  Points p;
  for (int i = 0; i < n; ++i) {
    p.x.push_back(coordinate(g, b.xl, b.xu));
    p.y.push_back(coordinate(g, b.yl, b.yu));
    if (i > 0 && std::uniform_int_distribution<int>(0, 9)(g) == 0) {  // a duplicate
      const int j = std::uniform_int_distribution<int>(0, i - 1)(g);
      p.x.back() = p.x[j];
      p.y.back() = p.y[j];
    }
  }
  return p;
}

inline void set(const Box &b) {
  ASSERT_EQ(fixture::set_region({b.xl, b.xu, b.yl, b.yu}), std::nullopt);
}

struct Khat {
  std::int32_t nbins;
  std::vector<double> lhat;
  double dmin, maxdev;
};

using Work = GridWorkspace;

inline hxpp::core::GridWork core_work(Work &w) { return {w.iw.data(), w.li, w.dw.data(), w.ld}; }

// The exported routine, plain or grid, in the region set last.
inline Khat khat(bool grid, const Points &p, std::int32_t k, double rmax) {
  std::int32_t n = static_cast<std::int32_t>(p.x.size());
  Khat out{k, std::vector<double>(k, -1.0), -1, -1};
  Work w(n, Work::khat);
  if (grid)
    hxkhat_rect_grid(p.x.data(), p.y.data(), &n, &out.nbins, out.lhat.data(), &out.dmin,
                     &out.maxdev, &rmax, w.iw.data(), &w.li, w.dw.data(), &w.ld);
  else
    hxkhat_rect(p.x.data(), p.y.data(), &n, &out.nbins, out.lhat.data(), &out.dmin, &out.maxdev, &rmax);
  return out;
}

// How a core entry point forms the estimate.
enum class Form { plain, grid, threaded_plain, threaded_grid };

inline Khat core_khat(Form form, const hxpp::core::Region &g, const Points &p, std::int32_t k,
                      double rmax, unsigned threads = 1) {
  const std::int32_t n = static_cast<std::int32_t>(p.x.size());
  Khat out{k, std::vector<double>(k, -1.0), -1, -1};
  Work w(n, Work::khat);
  hxpp::core::Status s;
  switch (form) {
    case Form::plain:
      s = hxpp::core::khat_rect(g, p.x.data(), p.y.data(), n, out.nbins, out.lhat.data(),
                                out.dmin, out.maxdev, rmax);
      break;
    case Form::grid:
      s = hxpp::core::khat_rect_grid(g, p.x.data(), p.y.data(), n, out.nbins, out.lhat.data(),
                                     out.dmin, out.maxdev, rmax, core_work(w));
      break;
    case Form::threaded_plain:
    case Form::threaded_grid:
      s = hxpp::core::khat_rect_threaded(g, p.x.data(), p.y.data(), n, out.nbins,
                                         out.lhat.data(), out.dmin, out.maxdev, rmax,
                                         form == Form::threaded_grid, threads);
      break;
  }
  EXPECT_TRUE(s.ok()) << s.message();
  return out;
}

inline void expect_same(const Khat &got, const reference::Estimate &want, int c) {
  ASSERT_EQ(got.nbins, want.nbins) << "case " << c;
  for (std::size_t i = 0; i < got.lhat.size(); ++i)
    ASSERT_PRED2(same_bits, got.lhat[i], want.lhat[i]) << "case " << c << " bin " << i;
  ASSERT_PRED2(same_bits, got.dmin, want.dmin) << "case " << c;
  ASSERT_PRED2(same_bits, got.maxdev, want.maxdev) << "case " << c;
}

inline void expect_same(const Khat &got, const Khat &want, int c) {
  expect_same(got, reference::Estimate{want.nbins, want.lhat, want.dmin, want.maxdev}, c);
}

// A stream that counts what a core call does with it, over the standalone
// stream of a seed.
class CountingStream final : public hxpp::core::Stream {
 public:
  explicit CountingStream(std::int32_t seed) : mt_(seed) {}
  void open() override { ++opens; }
  double next() override {
    ++draws;
    return mt_.next();
  }
  void close() override { ++closes; }
  std::size_t opens = 0, draws = 0, closes = 0;

 private:
  hxpp::core::MtStream mt_;
};

}  // namespace identity

#endif

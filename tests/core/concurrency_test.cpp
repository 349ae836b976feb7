// Every core entry point called from several threads at once, each thread
// with its own stream, generator state and outputs: the results are bit for
// bit those of the same calls made one after another. Run again under
// ThreadSanitizer (label "threads").
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "core/core.h"
#include "hxpp.h"

namespace {

using hxpp::core::GridWork;
using hxpp::core::MtStream;
using hxpp::core::Region;

constexpr Region region{0.0, 2.0, -1.0, 0.5};
constexpr std::int32_t n = 300;

// What one thread computes from its seed: every routine's outputs, one
// after another, as raw values.
std::vector<double> battery(std::int32_t seed) {
  std::vector<double> out;
  auto keep = [&out](const std::vector<double> &v) { out.insert(out.end(), v.begin(), v.end()); };
  std::vector<double> x(n), y(n);
  // Room for every grid variant: the simulations' ints, the K-function's doubles.
  std::int32_t li = 0, ld = 0, unused = 0;
  EXPECT_TRUE(hxpp::core::grid_work(n, li, unused));
  EXPECT_TRUE(hxpp::core::khat_grid_work(n, unused, ld));
  std::vector<std::int32_t> iw(li);
  std::vector<double> dw(ld);
  const GridWork work{iw.data(), li, dw.data(), ld};
  MtStream stream(seed);

  EXPECT_TRUE(hxpp::core::pdata(region, stream, n, x.data(), y.data()));
  keep(x), keep(y);
  EXPECT_TRUE(hxpp::core::immat(region, stream, n, x.data(), y.data(), 0.03));
  keep(x), keep(y);
  EXPECT_TRUE(hxpp::core::immat_grid(region, stream, n, x.data(), y.data(), 0.03, work));
  keep(x), keep(y);
  EXPECT_TRUE(hxpp::core::impat(region, stream, n, x.data(), y.data(), 0.4, 0.05, 0));
  keep(x), keep(y);
  EXPECT_TRUE(hxpp::core::impat_grid(region, stream, n, x.data(), y.data(), 0.4, 0.05, 1, work));
  keep(x), keep(y);

  std::vector<double> lhat(40);
  double dmin = 0, maxdev = 0, res = 0;
  for (int form = 0; form < 4; ++form) {
    std::int32_t k = 40;
    const auto s =
        form == 0   ? hxpp::core::khat_rect(region, x.data(), y.data(), n, k, lhat.data(), dmin,
                                            maxdev, 0.4)
        : form == 1 ? hxpp::core::khat_rect_grid(region, x.data(), y.data(), n, k, lhat.data(),
                                                 dmin, maxdev, 0.4, work)
                    : hxpp::core::khat_rect_threaded(region, x.data(), y.data(), n, k,
                                                     lhat.data(), dmin, maxdev, 0.4, form == 3, 2);
    EXPECT_TRUE(s);
    keep(lhat), keep({dmin, maxdev, static_cast<double>(k)});
  }
  EXPECT_TRUE(hxpp::core::plike(region, x.data(), y.data(), n, 0.5, 0.05, 20, 1.0, res));
  keep({res});
  EXPECT_TRUE(hxpp::core::plike_grid(region, x.data(), y.data(), n, 0.5, 0.05, 20, 1.0, res, work));
  keep({res});

  std::int32_t state = seed;
  keep({hxpp::core::ranf(state), static_cast<double>(hxpp::core::ipoiss(state, 3.0f))});
  const double bounds[4] = {0.0, 1.0, 0.0, 1.0};
  EXPECT_TRUE(hxpp::core::clust(state, n, x.data(), y.data(), 5.0f, 0.1f, bounds));
  keep(x), keep(y), keep({static_cast<double>(state)});

  const double px[] = {0.0, 1.5, 1.0}, py[] = {-1.0, -0.5, 0.5};
  std::vector<std::int32_t> inside(n);
  hxpp::core::points_in_polygon(x.data(), y.data(), n, px, py, 3, inside.data(), 2);
  for (std::int32_t k = 0; k < n; ++k)
    out.push_back(hxpp::core::point_in_polygon(x[k], y[k], px, py, 3) + 2.0 * inside[k]);
  return out;
}

bool same_bits(const std::vector<double> &a, const std::vector<double> &b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(Concurrency, EveryEntryPointFromSeveralThreadsAtOnce) {
  constexpr int threads = 8;
  std::vector<std::vector<double>> alone(threads), together(threads);
  for (int t = 0; t < threads; ++t) alone[t] = battery(100 + t);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back([&, t] { together[t] = battery(100 + t); });
  for (auto &th : pool) th.join();
  for (int t = 0; t < threads; ++t) EXPECT_TRUE(same_bits(together[t], alone[t])) << "thread " << t;
  EXPECT_FALSE(same_bits(alone[0], alone[1]));
}

// The core keeps no state: the exported routines' region and generator
// state are untouched by core calls.
TEST(Concurrency, CoreCallsLeaveTheExportedStateAlone) {
  const std::int32_t before = ppseeds_;
  battery(7);
  EXPECT_EQ(ppseeds_, before);
}

}  // namespace

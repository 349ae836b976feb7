/*
 * Checks that the exported window routines give exactly what the core gives for the same rings,
 * points and random state. Args holds one window with two workspaces: the core's own inside the
 * built window, and the integer and double arrays, sized by hxwin_work, that the exported routines
 * need. Exported calls run inside scripted::call, which returns the host's error text or nothing,
 * and the core is then run as the reference. The later tests make requests that must be refused,
 * with outputs filled with 7 and draws counted to show that nothing was touched.
 */
#include <functional>
// The exported window routines: the core's results through the plug-in's
// conventions (arguments by address, the host stream, errors through the
// host before anything is written or drawn).
#include <gtest/gtest.h>

#include <vector>

#include "shapes.h"
#include "support/scripted_host.h"

namespace {

// The L window in the plug-in's arguments, with a workspace for n points.
struct Args {
  shapes::Built b;
  std::int32_t nrings = 0, liwork = 0, ldwork = 0;
  std::vector<std::int32_t> iwork;
  std::vector<double> dwork;

  explicit Args(std::int32_t n, const std::vector<shapes::Ring> &rings = shapes::l_shape().rings) {
    shapes::build(rings, b, n);
    nrings = static_cast<std::int32_t>(b.len.size());
    // The query has to run before the resizes below, which use its results. EXPECT is used because
    // gtest's fatal assertions cannot stand in a constructor.
    EXPECT_EQ(scripted::call([&] {
                hxwin_work(b.x.data(), b.y.data(), b.len.data(), &nrings, &n, &liwork, &ldwork);
              }),
              std::nullopt);
    iwork.resize(liwork);
    dwork.resize(ldwork);
  }
};

TEST(WindowPlugin, EstimateAndShapeAreTheCores) {
  constexpr std::int32_t n = 40;
  Args a(n);
  hxpp::core::MtStream s(5);
  std::vector<double> x(n), y(n);
  ASSERT_TRUE(hxpp::core::window_pdata(a.b.rings(), s, n, x.data(), y.data(), a.b.buffers.work()).ok());
  // k and kc are separate because each call takes the bin count by reference and may change it.
  std::int32_t k = 20, kc = 20, m = n;
  std::vector<double> lhat(k), lc(k);
  double dmin, maxdev, dc, mc, rmax = 0.3, area = 0, bounds[4];
  ASSERT_EQ(scripted::call([&] {
              hxwin_khat(x.data(), y.data(), &m, &k, lhat.data(), &dmin, &maxdev, &rmax, a.b.x.data(),
                         a.b.y.data(), a.b.len.data(), &a.nrings, a.iwork.data(), &a.liwork,
                         a.dwork.data(), &a.ldwork);
              hxwin_shape(a.b.x.data(), a.b.y.data(), a.b.len.data(), &a.nrings, &area, bounds,
                          a.iwork.data(), &a.liwork, a.dwork.data(), &a.ldwork);
            }),
            std::nullopt);
  ASSERT_TRUE(hxpp::core::window_khat(a.b.rings(), x.data(), y.data(), n, kc, lc.data(), dc, mc, rmax,
                                      a.b.buffers.work()).ok());
  EXPECT_EQ(k, kc);
  EXPECT_EQ(lhat, lc);
  EXPECT_EQ(dmin, dc);
  EXPECT_EQ(maxdev, mc);
  // The L fills three quarters of its bounding box, the unit square.
  EXPECT_EQ(area, 0.75);
  EXPECT_EQ(std::vector<double>(bounds, bounds + 4), (std::vector<double>{0, 1, 0, 1}));
  EXPECT_TRUE(scripted::log().empty());
}

TEST(WindowPlugin, SimulationsUseTheHostStreamInOneBracket) {
  constexpr std::int32_t n = 30;
  Args a(n);
  // The chain starts from the points it is given, so both pairs of arrays must begin alike; here
  // they are all zero.
  std::vector<double> x(n), y(n), xc(n), yc(n);
  std::int32_t m = n, longrun = 0;
  const double c = 0.2, r = 0.05;
  // The host stream and the MtStream below share the seed 8, so equal points mean that both
  // routines used the same variates in the same way.
  scripted::seed(8);
  ASSERT_EQ(scripted::call([&] {
              hxwin_impat(&m, x.data(), y.data(), &c, &r, &longrun, a.b.x.data(), a.b.y.data(),
                          a.b.len.data(), &a.nrings, a.iwork.data(), &a.liwork, a.dwork.data(),
                          &a.ldwork);
            }),
            std::nullopt);
  EXPECT_TRUE(scripted::one_bracket());
  hxpp::core::MtStream s(8);
  ASSERT_TRUE(hxpp::core::window_impat(a.b.rings(), s, n, xc.data(), yc.data(), c, r, longrun,
                                       a.b.buffers.work()).ok());
  EXPECT_EQ(x, xc);
  EXPECT_EQ(y, yc);
  // Starts at 0, so a flag the routine left unwritten would show against the expected 1.
  std::vector<std::int32_t> inside(n);
  ASSERT_EQ(scripted::call([&] {
              hxwin_inside(x.data(), y.data(), &m, inside.data(), a.b.x.data(), a.b.y.data(),
                           a.b.len.data(), &a.nrings, a.iwork.data(), &a.liwork, a.dwork.data(),
                           &a.ldwork);
            }),
            std::nullopt);
  EXPECT_EQ(inside, std::vector<std::int32_t>(n, 1));
}

TEST(WindowPlugin, ClusterAdvancesTheBuiltInState) {
  constexpr std::int32_t n = 25;
  Args a(n);
  std::vector<double> x(n), y(n), xc(n), yc(n);
  // The exported routine advances ppseeds_ itself, so the value is copied before the call; the
  // core then advances the copy, and the two must end equal.
  std::int32_t m = n, state = ppseeds_;
  const float mean = 4.0f, radius = 0.1f;
  ASSERT_EQ(scripted::call([&] {
              hxwin_clust_(&m, x.data(), y.data(), &mean, &radius, a.b.x.data(), a.b.y.data(),
                           a.b.len.data(), &a.nrings, a.iwork.data(), &a.liwork, a.dwork.data(),
                           &a.ldwork);
            }),
            std::nullopt);
  ASSERT_TRUE(hxpp::core::window_clust(a.b.rings(), state, n, xc.data(), yc.data(), mean, radius,
                                       a.b.buffers.work()).ok());
  EXPECT_EQ(x, xc);
  EXPECT_EQ(ppseeds_, state);
}

TEST(WindowPlugin, ErrorsComeBeforeAnythingIsWrittenOrDrawn) {
  constexpr std::int32_t n = 4;
  Args a(n);
  std::vector<double> x(n, 7.0), y(n, 7.0);
  std::int32_t m = n, two = 2, one = 1, short_li = 1;  // below any window index
  struct Case {
    const char *what;
    std::function<void()> call;
    const char *error;
  } cases[] = {
      {"a ring of two vertices",
       [&] {
         // two and one go in as the ring length and the ring count, so the routine is told of one
         // ring with two vertices although the coordinates are those of the whole L.
         hxwin_pdata(&m, x.data(), y.data(), a.b.x.data(), a.b.y.data(), &two, &one, a.iwork.data(),
                     &a.liwork, a.dwork.data(), &a.ldwork);
       },
       "Each ring needs at least 3 vertices"},
      {"a short workspace",
       [&] {
         hxwin_pdata(&m, x.data(), y.data(), a.b.x.data(), a.b.y.data(), a.b.len.data(), &a.nrings,
                     a.iwork.data(), &short_li, a.dwork.data(), &a.ldwork);
       },
       "Workspace too small: see hxwin_work"},
      {"no rings",
       [&] {
         std::int32_t none = 0;
         // x[0] only fills the place of the radius, since the request must be refused for its lack
         // of rings.
         hxwin_immat(&m, x.data(), y.data(), &x[0], a.b.x.data(), a.b.y.data(), a.b.len.data(),
                     &none, a.iwork.data(), &a.liwork, a.dwork.data(), &a.ldwork);
       },
       "Window needs at least one ring"},
  };
  for (const Case &c : cases) {
    // Refilled for each case, so that a write in one does not also fail the next.
    x.assign(n, 7.0);
    scripted::seed(1);
    EXPECT_EQ(scripted::call(c.call), std::optional<std::string>(c.error)) << c.what;
    EXPECT_EQ(scripted::draws(), 0u) << c.what;
    EXPECT_EQ(x, std::vector<double>(n, 7.0)) << c.what;
  }
}

// Shapes whose area would be wrong (a ring walking an edge twice the same
// way round, an area that overflows) are refused by the exported routines
// as by the core, before anything is drawn or written.
TEST(WindowPlugin, ShapesWithoutASoundAreaAreRefused) {
  using shapes::Ring;
  // In the first ring the edge from (1, 0) to (1, 1) is walked upwards twice: the square counts +1
  // and the rectangle beside it -2, a signed area of -1 for a region of 3. In the second the inner
  // triangle runs the same way round as the outer, giving 8 + 0.5 = 8.5 where the even-odd rule
  // leaves 7.5. In the third, 1e155 squared is 1e310, beyond the largest double.
  struct Case {
    const char *what;
    std::vector<Ring> rings;
    const char *error;
  } cases[] = {
      {"loops either side of an edge walked the same way",
       {{{0, 0}, {1, 0}, {1, 1}, {3, 1}, {3, 0}, {1, 0}, {1, 1}, {0, 1}}},
       "Window edges cross: rings must be simple"},
      {"a loop wound twice, joined by a cut walked both ways",
       {{{0, 0}, {4, 0}, {0, 4}, {0, 0}, {1, 1}, {2, 1}, {1, 2}, {1, 1}}},
       "Window edges cross: rings must be simple"},
      {"sides of 1e155", {shapes::rectangle(0, 1e155, 0, 1e155)},
       "Window area overflows: rescale coordinates"},
  };
  constexpr std::int32_t n = 4;
  for (const Case &c : cases) {
    std::vector<double> wx, wy;
    std::vector<std::int32_t> wlen;
    for (const Ring &r : c.rings) {
      // Coordinates go in flat, ring after ring, and wlen tells where each ring ends.
      for (const shapes::Pt p : r) wx.push_back(p.x), wy.push_back(p.y);
      wlen.push_back(static_cast<std::int32_t>(r.size()));
    }
    std::int32_t nrings = static_cast<std::int32_t>(wlen.size()), m = n, li = 0, ld = 0;
    // The size query accepts these shapes, so the refusal has to come from the routines that use
    // the window. A failure here ends the test, as li and ld size the arrays below.
    ASSERT_EQ(scripted::call([&] { hxwin_work(wx.data(), wy.data(), wlen.data(), &nrings, &m, &li, &ld); }),
              std::nullopt)
        << c.what;
    std::vector<std::int32_t> iwork(static_cast<std::size_t>(li));
    std::vector<double> dwork(static_cast<std::size_t>(ld));
    std::vector<double> x(n, 7.0), y(n, 7.0);
    double area = 7.0, bounds[4] = {7, 7, 7, 7};
    scripted::seed(1);
    EXPECT_EQ(scripted::call([&] {
                hxwin_pdata(&m, x.data(), y.data(), wx.data(), wy.data(), wlen.data(), &nrings,
                            iwork.data(), &li, dwork.data(), &ld);
              }),
              std::optional<std::string>(c.error))
        << c.what;
    EXPECT_EQ(scripted::call([&] {
                hxwin_shape(wx.data(), wy.data(), wlen.data(), &nrings, &area, bounds, iwork.data(),
                            &li, dwork.data(), &ld);
              }),
              std::optional<std::string>(c.error))
        << c.what;
    // The host was seeded once before both refused calls, so this count covers the two together.
    EXPECT_EQ(scripted::draws(), 0u) << c.what;
    EXPECT_EQ(x, std::vector<double>(n, 7.0)) << c.what;
    EXPECT_EQ(area, 7.0) << c.what;
  }
}

}  // namespace

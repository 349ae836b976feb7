// Watched long routines: a watch that lets them run changes no bit of any
// result; a stopped watch makes them return cancelled with dmin and maxdev
// as they were; reports come on the thread that made the watch, done never
// past total. Every L-hat form, plain, grid, threaded and in a window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "core/core.h"
#include "core/watch.h"
#include "core/window_core.h"

namespace {

using hxpp::core::GridWork;
using hxpp::core::MtStream;
using hxpp::core::Region;
using hxpp::core::Status;
using hxpp::core::Watch;

constexpr Region region{0.0, 1.0, 0.0, 1.0};
// The same unit square as region, written as one ring of four vertices for the window forms.
// WindowRings keeps pointers into these vectors, so they have to outlive each call.
const std::vector<double> square_x{0, 1, 1, 0}, square_y{0, 0, 1, 1};
const std::vector<std::int32_t> square_len{4};

struct Points {
  std::vector<double> x, y;
};

// Draws x and then y for each point from a single stream, so n and seed fix the pattern. Filling
// all x first would give a different one.
Points uniform(std::int32_t n, std::int32_t seed) {
  Points p{std::vector<double>(n), std::vector<double>(n)};
  MtStream s(seed);
  for (std::int32_t i = 0; i < n; ++i) {
    p.x[i] = s.next();
    p.y[i] = s.next();
  }
  return p;
}

// What one call leaves behind. The field used goes in as the number of bins and comes back as the
// routine left it.
struct Result {
  Status status;
  std::int32_t used = 0;
  std::vector<double> lhat;
  double dmin = -7, maxdev = -7;  // -7: not written
};

using Form = std::function<Status(const Points &, std::int32_t &, double *, double &, double &,
                                  Watch *)>;

struct Case {
  const char *name;
  Form run;
};

// Wraps each L-hat routine in one signature, so that the tests can run the same checks over them
// all. The distance 0.2 is the same throughout and the threaded forms use 3 threads. The plain
// form has to stay first, because the last test takes it by index.
std::vector<Case> forms() {
  // Asks for the workspace sizes at each call and allocates to fit. GridWork only carries
  // pointers, so the two vectors have to live until the routine returns.
  auto grid = [](const Points &p, std::int32_t &k, double *l, double &d, double &m, Watch *w) {
    std::int32_t li = 0, ld = 0;
    hxpp::core::khat_grid_work(static_cast<std::int32_t>(p.x.size()), li, ld);
    std::vector<std::int32_t> iw(li);
    std::vector<double> dw(ld);
    return hxpp::core::khat_rect_grid(region, p.x.data(), p.y.data(),
                                      static_cast<std::int32_t>(p.x.size()), k, l, d, m, 0.2,
                                      GridWork{iw.data(), li, dw.data(), ld}, w);
  };
  // Captured by value in the window lambdas, since they are called after this function has
  // returned; a reference to this local would dangle.
  auto rings = hxpp::core::WindowRings{square_x.data(), square_y.data(), square_len.data(), 1};
  auto window = [rings](const Points &p, std::int32_t &k, double *l, double &d, double &m,
                        Watch *w) {
    const auto n = static_cast<std::int32_t>(p.x.size());
    hxpp::core::WindowBuffers b;
    // A failed reservation becomes the result of the form, and the estimate is not started.
    if (Status s = b.reserve(rings, n); !s) return s;
    return hxpp::core::window_khat(rings, p.x.data(), p.y.data(), n, k, l, d, m, 0.2, b.work(),
                                   w);
  };
  return {
      {"plain",
       [](const Points &p, std::int32_t &k, double *l, double &d, double &m, Watch *w) {
         return hxpp::core::khat_rect(region, p.x.data(), p.y.data(),
                                      static_cast<std::int32_t>(p.x.size()), k, l, d, m, 0.2, w);
       }},
      {"grid", grid},
      {"threaded plain",
       [](const Points &p, std::int32_t &k, double *l, double &d, double &m, Watch *w) {
         // The flag before the thread count chooses between the plain sum and the grid; the next
         // entry differs only in passing true.
         return hxpp::core::khat_rect_threaded(region, p.x.data(), p.y.data(),
                                               static_cast<std::int32_t>(p.x.size()), k, l, d, m,
                                               0.2, false, 3, w);
       }},
      {"threaded grid",
       [](const Points &p, std::int32_t &k, double *l, double &d, double &m, Watch *w) {
         return hxpp::core::khat_rect_threaded(region, p.x.data(), p.y.data(),
                                               static_cast<std::int32_t>(p.x.size()), k, l, d, m,
                                               0.2, true, 3, w);
       }},
      {"window", window},
      {"window threaded",
       [rings](const Points &p, std::int32_t &k, double *l, double &d, double &m, Watch *w) {
         return hxpp::core::window_khat_threaded(rings, p.x.data(), p.y.data(),
                                                 static_cast<std::int32_t>(p.x.size()), k, l, d,
                                                 m, 0.2, 3, w);
       }},
  };
}

// Gives each call fresh outputs. The count of 50 has to match the length of lhat, because the
// routine receives only a raw pointer to it.
Result run(const Case &c, const Points &p, Watch *watch) {
  Result r;
  r.used = 50;
  r.lhat.assign(50, 0.0);
  r.status = c.run(p, r.used, r.lhat.data(), r.dmin, r.maxdev, watch);
  return r;
}

// Compares bytes, which is stricter than == in telling 0.0 from -0.0, yet lets NaNs with the same
// bits agree. The sizes are checked first so that memcmp stays within both vectors.
bool same_bits(const std::vector<double> &a, const std::vector<double> &b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(Watch, LettingRunChangesNoBitAndReportsOnTheCallingThread) {
  const Points p = uniform(4000, 11);
  for (const Case &c : forms()) {
    SCOPED_TRACE(c.name);
    const Result plain = run(c, p, nullptr);
    ASSERT_TRUE(plain.status.ok()) << plain.status.message();
    // Starting at -1 makes the later checks on last_done and last_total fail if no report ever
    // came.
    std::int64_t calls = 0, last_done = -1, last_total = -1;
    bool off_thread = false, past_total = false;
    const auto caller = std::this_thread::get_id();
    Watch watch([&](std::int64_t done, std::int64_t total) {
      ++calls;
      // Gathered with |= so that a single bad report among many is still seen at the end.
      off_thread |= std::this_thread::get_id() != caller;
      past_total |= done > total;
      last_done = done;
      last_total = total;
      return true;
    });
    const Result watched = run(c, p, &watch);
    ASSERT_TRUE(watched.status.ok()) << watched.status.message();
    EXPECT_FALSE(watched.status.is_cancelled());
    EXPECT_EQ(watched.used, plain.used);
    EXPECT_TRUE(same_bits(watched.lhat, plain.lhat));
    // The scalars are compared by their bits too, as the curve is.
    EXPECT_EQ(std::memcmp(&watched.dmin, &plain.dmin, sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&watched.maxdev, &plain.maxdev, sizeof(double)), 0);
    EXPECT_GE(calls, 1);  // at the start at least
    EXPECT_GT(last_total, 0);
    EXPECT_GE(last_done, 0);
    EXPECT_FALSE(off_thread);
    EXPECT_FALSE(past_total);
    EXPECT_FALSE(watch.stopped());
  }
}

TEST(Watch, StoppedWorkReturnsCancelledAndLeavesTheScalarsAlone) {
  const Points p = uniform(3000, 12);
  for (const Case &c : forms()) {
    SCOPED_TRACE(c.name);
    // Stopped before the call, by report's first answer, and from another
    // thread while the work goes on.
    Watch before;
    // This watch has no report function, so the stop made here is the only thing that can cancel
    // the call.
    before.stop();
    Watch refused([](std::int64_t, std::int64_t) { return false; });
    // An exception from the report has to come back as a cancelled status; if it left the routine,
    // the test would fail.
    Watch throwing([](std::int64_t, std::int64_t) -> bool { throw 1; });
    // The three watches are made anew for each form and serve one call each, so no form sees a
    // watch that was stopped during another.
    for (Watch *w : {&before, &refused, &throwing}) {
      const Result r = run(c, p, w);
      EXPECT_FALSE(r.status.ok());
      EXPECT_TRUE(r.status.is_cancelled());
      EXPECT_STREQ(r.status.message(), "Interrupted");
      // The starting value -7 must still be there, which shows that the routine did not write the
      // scalars. The contents of lhat after a cancelled call are not checked.
      EXPECT_EQ(r.dmin, -7);
      EXPECT_EQ(r.maxdev, -7);
    }
  }
}

TEST(Watch, AStopFromAnotherThreadEndsLongWork) {
  // Large enough that each form runs for far longer than the stop takes.
  const Points p = uniform(60000, 13);
  for (const Case &c : forms()) {
    SCOPED_TRACE(c.name);
    // Atomic because the report sets it while the stopper thread reads it.
    std::atomic<bool> started{false};
    Watch watch([&](std::int64_t, std::int64_t) {
      started = true;
      return true;
    });
    // Waits for the first report, so that the stop falls during the work and not before it. A form
    // that never reported would leave this thread spinning and the join below waiting.
    std::thread stopper([&] {
      while (!started) std::this_thread::yield();
      watch.stop();
    });
    const Result r = run(c, p, &watch);
    stopper.join();
    EXPECT_TRUE(r.status.is_cancelled());
  }
}

TEST(Watch, OneWatchServesCallsOneAfterAnother) {
  const Points p = uniform(500, 14);
  std::vector<std::int64_t> totals;
  Watch watch([&](std::int64_t done, std::int64_t total) {
    // A report with done equal to 0 marks the start of a call. Exactly one is expected from each,
    // so two runs leave two entries.
    if (done == 0) totals.push_back(total);
    return true;
  });
  const Case plain = forms()[0];
  EXPECT_TRUE(run(plain, p, &watch).status.ok());
  EXPECT_TRUE(run(plain, p, &watch).status.ok());
  // The plain form counts pairs of points: 500 * 499 / 2 = 124750. Seeing it twice shows that the
  // second call starts again from 0 with its own total.
  EXPECT_EQ(totals, (std::vector<std::int64_t>{500 * 499 / 2, 500 * 499 / 2}));
}

}  // namespace

// The layer's long calls under a progress callback: letting them run gives
// the numbers of the unwatched call; answering false (or a stop from the
// envelope's supervisor) ends them with Cancelled part way, and the next
// call gives the same numbers again.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "analysis/envelope.h"
#include "analysis/error.h"
#include "analysis/fit.h"
#include "analysis/simulate.h"
#include "analysis/window.h"

namespace {

using namespace hxpp::analysis;

const Region unit{0, 1, 0, 1};

// The point count is not set here: callers pass it separately, 3000 to simulate_seeded and 300 in
// the EnvelopeSpec.
Model strauss() {
  Model m;
  m.kind = ModelKind::strauss;
  m.c = 0.3;
  m.r = 0.02;
  return m;
}

// A long call's numbers under progress (none when empty).
using Call = std::function<std::vector<double>(const Progress &)>;

struct Case {
  const char *name;
  Call call;
};

// Puts the curve and its two scalar summaries in one vector, so that a single same_bits call
// compares them all.
std::vector<double> lhat_values(const Lhat &l) {
  std::vector<double> v = l.lhat;
  v.push_back(l.dmin);
  v.push_back(l.maxdev);
  return v;
}

std::vector<Case> cases() {
  // Being static, p and square are not copied by the [=] captures: the lambdas refer to these
  // objects, which outlive the returned vector. The locals n and s are copied.
  static const Pattern p = simulate_seeded(Model{}, unit, 3, 4000);
  static const Window square = make_window({0, 1, 1, 0}, {0, 0, 1, 1}, {4});
  const auto n = static_cast<std::int32_t>(p.x.size());
  LhatSettings s;
  s.rmax = 0.25;
  return {
      {"lhat", [=](const Progress &pr) {
         return lhat_values(estimate_lhat(unit, p.x.data(), p.y.data(), n, s, 1, pr));
       }},
      {"lhat threaded", [=](const Progress &pr) {
         return lhat_values(estimate_lhat(unit, p.x.data(), p.y.data(), n, s, 3, pr));
       }},
      {"lhat in a window", [=](const Progress &pr) {
         return lhat_values(estimate_lhat(square, p.x.data(), p.y.data(), n, s, 1, pr));
       }},
      {"strauss simulation", [](const Progress &pr) {
         const Pattern q = simulate_seeded(strauss(), unit, 9, 3000, true, pr);
         std::vector<double> v = q.x;
         v.insert(v.end(), q.y.begin(), q.y.end());
         return v;
       }},
      {"strauss fit", [=](const Progress &pr) {
         const StraussFit f = fit_strauss(unit, p.x.data(), p.y.data(), n, 0.02, 100, true, 3, pr);
         return std::vector<double>{f.c, f.target, f.score_lower, f.score_upper};
       }},
      {"envelope", [=](const Progress &pr) {
         EnvelopeSpec spec{strauss(), unit, 300, s};
         // The stream is built inside the lambda so that each run starts from seed 4. One shared
         // between runs would have advanced, and the curves would differ.
         hxpp::core::MtStream master(4);
         const EnvelopeResult e =
             run_envelope(spec, p.x.data(), p.y.data(), master, 19, {}, 3, pr);
         return e.curves.values;
       }},
  };
}

// Stricter than ==: 0.0 and -0.0 differ, while a NaN equals another with the same bits. The sizes
// are compared first, which keeps memcmp within both arrays.
bool same_bits(const std::vector<double> &a, const std::vector<double> &b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(Cancel, ProgressChangesNoNumberAndFalseStopsTheCall) {
  for (const Case &c : cases()) {
    SCOPED_TRACE(c.name);
    // An empty Progress makes this the unwatched reference run.
    const std::vector<double> plain = c.call({});
    std::int64_t reports = 0;
    const std::vector<double> watched = c.call([&](std::int64_t done, std::int64_t total) {
      ++reports;
      EXPECT_LE(done, total);
      return true;
    });
    EXPECT_TRUE(same_bits(plain, watched));
    // With no report at all, the callback below would never get to answer false.
    EXPECT_GE(reports, 1);
    // Stopped at the first report (stops part way: core/watch_test.cpp).
    EXPECT_THROW(c.call([](std::int64_t, std::int64_t) { return false; }), Cancelled);
    // Run once more after the cancelled call, to show that the stop left nothing behind that
    // changes the numbers.
    EXPECT_TRUE(same_bits(plain, c.call({})));
  }
}

TEST(Cancel, AFitReportsItsTargetThenItsRows) {
  const Pattern p = simulate_seeded(Model{}, unit, 5, 500);
  std::vector<std::int64_t> totals;
  fit_strauss(unit, p.x.data(), p.y.data(), 500, 0.05, 50, true, 2,
              [&](std::int64_t d, std::int64_t t) {
                // A report with nothing done marks the start of a stage, so totals collects one
                // entry per stage: 500 for the points, then 50 for the grid rows. A second zero
                // report within a stage would add an entry and fail the comparison.
                if (d == 0) totals.push_back(t);
                return true;
              });
  EXPECT_EQ(totals, (std::vector<std::int64_t>{500, 50}));
}

TEST(Cancel, CancelledIsAnErrorSayingInterrupted) {
  try {
    status_error("hxkhat_rect", hxpp::core::Status::cancelled());
  } catch (const Cancelled &e) {
    EXPECT_STREQ(e.what(), "interrupted");
    // Returning here skips the failure below, which is reached only if status_error returns
    // without throwing.
    return;
  }
  ADD_FAILURE() << "not Cancelled";
}

}  // namespace

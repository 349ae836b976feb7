// The conclusion drawn from the tests: "consistent with <model>" unless the
// chosen global test rejects at alpha; then "regular" or "clustered" against
// the uniform model ("more regular than <model>", "more clustered than
// <model>" against others) from the side where the observed curve leaves
// the test's global envelope, ERL's or MAD's own (the side it leaves
// farthest when both), for DCLF from the side holding the larger part of
// its sum of squared deviations, with the t ranges and the p-value.
// With alpha (s + 1) < 1 no p-value can reach alpha and no verdict is given.
#ifndef HXPP_ANALYSIS_VERDICT_H
#define HXPP_ANALYSIS_VERDICT_H

#include <string>
#include <vector>

#include "global_tests.h"
#include "models.h"

namespace hxpp::analysis {

// A stretch of consecutive bins where the observed curve leaves the global envelope.
struct Excursion {
  bool above = false;
  std::int32_t first = 0, last = 0;  // bins, inclusive
  double t_from = 0, t_to = 0;       // t_from < t <= t_to
  double largest = 0;                // largest distance outside the envelope
};

// One default for every front end: 999 simulations (docs/simulation_count.md:
// where L-hat is tied, as at small t in regular patterns, ERL's power grows
// with s until about 50 curves lie beyond its envelope; 999 such
// simulations of 1,000 points take about a second).
constexpr std::int64_t default_nsim = 999;

// The fewest simulations at which ERL is stable for alpha: alpha (s + 1)
// >= 50 (999 at alpha 0.05).
std::int64_t stable_erl_nsim(double alpha);

struct Verdict {
  enum class Kind { consistent, regular, clustered, too_few_simulations };
  Kind kind = Kind::consistent;
  std::string text;    // e.g. "regular", "consistent with uniform"
  std::string detail;  // e.g. "ERL test p = 0.01 (99 simulations, 0 < t <= 0.25); L-hat is below the global envelope for 0.035 < t <= 0.15"
  std::vector<Excursion> excursions;
  double p = 1;
  // Empty, or a caution the front ends print with the verdict: ERL with
  // fewer simulations than stable_erl_nsim(alpha).
  std::string note;
};

// The kind's name, as the front ends report it: "consistent", "regular",
// "clustered" or "too_few_simulations".
const char *kind_name(Verdict::Kind kind);

// observed: the observed curve over every bin of the tests.
std::vector<Excursion> excursions(const TestResult &tests, const std::vector<double> &observed);

Verdict verdict(const TestResult &tests, const std::vector<double> &observed,
                const Model &model);

}  // namespace hxpp::analysis

#endif

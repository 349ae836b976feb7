// The verdict texts for curve sets made to reject on either side, to keep
// the model, and with too few simulations for alpha.
#include <gtest/gtest.h>

#include "analysis/verdict.h"

namespace {

using namespace hxpp::analysis;

// s simulations of t + offsets, an observed curve t + shift (at every bin, or
// only from bin `from` on).
struct Set {
  // Bin ends, then one observed value per bin, then the simulated curves one after another with
  // four values each.
  std::vector<double> t{0.05, 0.1, 0.15, 0.2}, observed, sims;
  Set(std::int64_t s, double shift, int from = 0) {
    for (std::size_t b = 0; b < t.size(); ++b)
      observed.push_back(t[b] + (static_cast<int>(b) >= from ? shift : 0));
    for (std::int64_t k = 0; k < s; ++k)
      for (int b = 0; b < 4; ++b) sims.push_back(t[b] + 0.001 * static_cast<double>((7 * k + 11 * b) % s - s / 2));
  }
};

Model strauss() {
  Model m;
  m.kind = ModelKind::strauss;
  m.c = 0.2;
  m.r = 0.08;
  return m;
}

// An empty detail means that the detail text is not compared.
struct VerdictCase {
  const char *name;
  std::int64_t s;
  double shift;
  int from;
  Model model;
  TestKind test;
  Verdict::Kind kind;
  std::string text, detail;
};

TEST(Verdict, TextsFromTheGlobalTest) {
  // An observed curve beyond all 99 simulations has p = 1 / (99 + 1) = 0.01. With from = 2 the
  // bins ending at 0.15 and 0.2 are shifted, and the reported range opens at the previous bin end,
  // 0.1. With 18 simulations the smallest p is 1 / 19, about 0.053, which is above 0.05.
  const VerdictCase cases[] = {
      {"regular", 99, -1, 2, Model{}, TestKind::erl, Verdict::Kind::regular, "regular",
       "ERL test p = 0.01 (99 simulations, 0.05 <= t <= 0.2); L-hat is below the ERL global "
       "envelope for 0.1 < t <= 0.2"},
      {"clustered", 99, 1, 0, Model{}, TestKind::mad, Verdict::Kind::clustered, "clustered",
       "MAD test p = 0.01 (99 simulations, 0.05 <= t <= 0.2); L-hat is above the MAD global "
       "envelope for 0 < t <= 0.2"},
      {"against strauss", 99, -1, 0, strauss(), TestKind::dclf, Verdict::Kind::regular,
       "more regular than strauss (c = 0.2, r = 0.08)",
       "DCLF test p = 0.01 (99 simulations, 0.05 <= t <= 0.2); ERL global envelope, for "
       "reference (DCLF has none of its own): L-hat is below it for 0 < t <= 0.2"},
      {"consistent", 99, 0, 0, Model{}, TestKind::erl, Verdict::Kind::consistent,
       "consistent with uniform", ""},
      {"too few", 18, 1, 0, Model{}, TestKind::erl, Verdict::Kind::too_few_simulations,
       "no verdict: alpha = 0.05 needs at least 19 simulations", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Set set(c.s, c.shift, c.from);
    TestOptions o;
    o.test = c.test;
    auto r = global_tests(set.t, set.observed, set.sims, c.s, c.model.kind == ModelKind::uniform, o);
    Verdict v = verdict(r, set.observed, c.model);
    EXPECT_EQ(v.kind, c.kind);
    EXPECT_EQ(v.text, c.text);
    if (!c.detail.empty()) {
      EXPECT_EQ(v.detail, c.detail);
    }
  }
}

TEST(Verdict, AlphaIsReachableFromOneOverAlphaMinusOneSimulations) {
  struct Case {
    double alpha;
    std::int64_t fewest;
  } cases[] = {{0.05, 19}, {0.01, 99}, {0.1, 9}, {0.3, 3}};
  for (const auto &c : cases) {
    TestResult r;
    r.alpha = c.alpha;
    r.s = c.fewest;
    EXPECT_TRUE(r.alpha_reachable()) << c.alpha;
    // One simulation fewer must tip the answer, which pins the limit from both sides.
    r.s = c.fewest - 1;
    EXPECT_FALSE(r.alpha_reachable()) << c.alpha;
  }
}

}  // namespace

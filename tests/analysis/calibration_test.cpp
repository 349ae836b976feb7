// The level of the global tests under the null, measured by simulation with
// fixed seeds: patterns of a model tested against envelopes of that same
// model are rejected at alpha = 0.05 at a rate within 3 standard errors of
// 0.05 (uniform: also one-sided, with the mean as centre, and from rmin).
// And their power on the shipped data under the uniform model.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "analysis/envelope.h"
#include "analysis/simulate.h"
#include "data_sets.h"

namespace {

using namespace hxpp::analysis;

// The sanitizer build runs fewer patterns (the bound widens with them).
#ifdef HXPP_REDUCED_CALIBRATION
constexpr int uniform_patterns = 60, strauss_patterns = 30;
#else
constexpr int uniform_patterns = 500, strauss_patterns = 500;
#endif

// Test options tried on the same curves: the default and its variants.
struct Variant {
  const char *name;
  TestOptions options;
};

TestOptions with(Alternative alt, std::optional<DeviationFrom> from = {}, double rmin = 0) {
  TestOptions o;
  o.alternative = alt;
  o.deviation = from;
  o.rmin = rmin;
  return o;
}

const Variant default_only[] = {{"two.sided", {}}};
const Variant variants[] = {
    {"two.sided", {}},
    {"less", with(Alternative::less)},
    {"greater", with(Alternative::greater)},
    {"two.sided, deviation from the mean", with(Alternative::two_sided, DeviationFrom::mean)},
    {"two.sided, rmin 0.05", with(Alternative::two_sided, {}, 0.05)},
};

struct Rates {
  int patterns = 0, erl = 0, mad = 0, dclf = 0;
};

// patterns patterns of the model, n points in the unit square, each tested
// against s simulations of the model; pattern j from MtStream(pattern_seed +
// j), its envelope from the master MtStream(master_seed + j). One rate per
// variant, all from the same curves.
template <std::size_t V>
std::vector<Rates> rejections(const Model &model, int patterns, std::int32_t n, std::int64_t s,
                              std::int32_t pattern_seed, std::int32_t master_seed,
                              const Variant (&tried)[V]) {
  EnvelopeSpec spec{model, {0, 1, 0, 1}, n, {}};
  spec.lhat.rmax = default_rmax(spec.region);
  std::vector<Rates> rates(V);
  for (int j = 0; j < patterns; ++j) {
    Pattern p = simulate_seeded(model, spec.region, pattern_seed + j, n);
    hxpp::core::MtStream master(master_seed + j);
    EnvelopeResult e = run_envelope(spec, p.x.data(), p.y.data(), master, s, TestOptions{});
    for (std::size_t v = 0; v < V; ++v) {
      TestResult t = global_tests(e.observed.t, e.observed.lhat, e.curves.values, s,
                                  model.kind == ModelKind::uniform, tried[v].options);
      Rates &r = rates[v];
      ++r.patterns;
      r.erl += t.p_erl <= 0.05;
      r.mad += t.p_mad <= 0.05;
      r.dclf += t.p_dclf <= 0.05;
    }
  }
  return rates;
}

template <std::size_t V>
void expect_level(const std::vector<Rates> &rates, const Variant (&tried)[V]) {
  for (std::size_t v = 0; v < V; ++v) {
    const Rates &r = rates[v];
    const double se = std::sqrt(0.05 * 0.95 / r.patterns);
    for (auto [name, count] : {std::pair{"ERL", r.erl}, {"MAD", r.mad}, {"DCLF", r.dclf}}) {
      double rate = static_cast<double>(count) / r.patterns;
      EXPECT_NEAR(rate, 0.05, 3 * se) << tried[v].name << ", " << name << ": " << count << " of "
                                      << r.patterns;
      std::printf("%s, %s: %d of %d rejected (%.3f; bound 0.05 +- %.4f)\n", tried[v].name, name,
                  count, r.patterns, rate, 3 * se);
    }
  }
}

TEST(Calibration, UniformPatternsAgainstUniformEnvelopes) {
  expect_level(rejections(Model{}, uniform_patterns, 100, 99, 5001, 90001, variants), variants);
}

TEST(Calibration, StraussPatternsAgainstEnvelopesOfTheirModel) {
  Model m;
  m.kind = ModelKind::strauss;
  m.c = 0.3;
  m.r = 0.06;
  expect_level(rejections(m, strauss_patterns, 100, 99, 7001, 70001, default_only), default_only);
}

TEST(Power, ShippedDataUnderTheUniformModel) {
  struct Case {
    const char *name;
    Region region;
    Verdict::Kind kind;
  } cases[] = {
      {"cells", {0, 1, 0, 1}, Verdict::Kind::regular},
      {"redwood", {0, 1, -1, 0}, Verdict::Kind::clustered},
      {"japanesepines", {0, 1, 0, 1}, Verdict::Kind::consistent},
  };
  for (const auto &c : cases) {
    analysis_test::Points p = analysis_test::read_data(c.name);
    EnvelopeSpec spec{Model{}, c.region, static_cast<std::int32_t>(p.x.size()), {}};
    spec.lhat.rmax = default_rmax(c.region);
    for (TestKind test : {TestKind::erl, TestKind::mad, TestKind::dclf}) {
      hxpp::core::MtStream master(1);
      TestOptions o;
      o.test = test;
      auto e = run_envelope(spec, p.x.data(), p.y.data(), master, 999, o);
      EXPECT_EQ(e.verdict.kind, c.kind) << c.name << " " << test_name(test) << ": " << e.verdict.text
                                        << "; " << e.verdict.detail;
    }
  }
}

}  // namespace

// The level of the global tests under the null, measured by simulation with
// fixed seeds: patterns of a model tested against envelopes of that same
// model are rejected at alpha = 0.05 at a rate within 3 standard errors of
// 0.05. And their power on the shipped data under the uniform model.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "analysis/envelope.h"
#include "analysis/simulate.h"

namespace {

using namespace hxpp::analysis;

// The sanitizer build runs fewer patterns (the bound widens with them).
#ifdef HXPP_REDUCED_CALIBRATION
constexpr int uniform_patterns = 60, strauss_patterns = 30;
#else
constexpr int uniform_patterns = 500, strauss_patterns = 500;
#endif

struct Rates {
  int patterns = 0, erl = 0, mad = 0, dclf = 0;
};

// patterns patterns of the model, n points in the unit square, each tested
// against s simulations of the model; pattern j from MtStream(pattern_seed +
// j), its envelope from the master MtStream(master_seed + j).
Rates rejections(const Model &model, int patterns, std::int32_t n, std::int64_t s,
                 std::int32_t pattern_seed, std::int32_t master_seed) {
  EnvelopeSpec spec{model, {0, 1, 0, 1}, n, {}};
  spec.lhat.rmax = default_rmax(spec.region);
  Rates r;
  for (int j = 0; j < patterns; ++j) {
    Pattern p = simulate_seeded(model, spec.region, pattern_seed + j, n);
    hxpp::core::MtStream master(master_seed + j);
    EnvelopeResult e = run_envelope(spec, p.x.data(), p.y.data(), master, s, TestOptions{});
    ++r.patterns;
    r.erl += e.tests.p_erl <= 0.05;
    r.mad += e.tests.p_mad <= 0.05;
    r.dclf += e.tests.p_dclf <= 0.05;
  }
  return r;
}

void expect_level(const Rates &r) {
  const double se = std::sqrt(0.05 * 0.95 / r.patterns);
  for (auto [name, count] : {std::pair{"ERL", r.erl}, {"MAD", r.mad}, {"DCLF", r.dclf}}) {
    double rate = static_cast<double>(count) / r.patterns;
    EXPECT_NEAR(rate, 0.05, 3 * se) << name << ": " << count << " of " << r.patterns;
    std::printf("%s: %d of %d rejected (%.3f; bound 0.05 +- %.4f)\n", name, count, r.patterns,
                rate, 3 * se);
  }
}

TEST(Calibration, UniformPatternsAgainstUniformEnvelopes) {
  expect_level(rejections(Model{}, uniform_patterns, 100, 99, 5001, 90001));
}

TEST(Calibration, StraussPatternsAgainstEnvelopesOfTheirModel) {
  Model m;
  m.kind = ModelKind::strauss;
  m.c = 0.3;
  m.r = 0.06;
  expect_level(rejections(m, strauss_patterns, 100, 99, 7001, 70001));
}

Pattern read_data(const std::string &name) {
  std::ifstream in(std::string(HXPP_DATA) + "/" + name + ".csv");
  std::string line;
  std::getline(in, line);  // header x,y
  Pattern p;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string x, y;
    std::getline(fields, x, ',');
    std::getline(fields, y, ',');
    p.x.push_back(std::stod(x));
    p.y.push_back(std::stod(y));
  }
  return p;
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
    Pattern p = read_data(c.name);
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

// Seeds of the simulations, the model parameter checks and the root solver
// of the Strauss fit.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/error.h"
#include "analysis/fit.h"
#include "analysis/models.h"
#include "analysis/seeds.h"

namespace {

using namespace hxpp::analysis;

// A stream that hands out fixed variates and counts its bracket calls.
class FixedStream : public hxpp::core::Stream {
 public:
  // The vector has to hold at least as many variates as the test draws, since next() only steps
  // forward through it.
  explicit FixedStream(std::vector<double> u) : u_(std::move(u)) {}
  void open() override { ++opened; }
  double next() override { return u_[pos_++]; }
  void close() override { ++closed; }
  // Public so that a test can check that a whole batch of draws sits in a single open and close
  // pair.
  int opened = 0, closed = 0;

 private:
  std::vector<double> u_;
  std::size_t pos_ = 0;
};

TEST(Seeds, OneFloorOfEachVariateInOneBracket) {
  FixedStream s({0.0, 0.5, 1 - 0x1p-53, 0.26550866314209998});
  // A seed is 1 + floor(u * 2147483646). So 0 gives 1, 0.5 gives 1 + 1073741823, and the largest
  // double below 1 gives 2147483646, the top of the range.
  EXPECT_EQ(simulation_seeds(s, 4), (std::vector<std::int32_t>{1, 1073741824, 2147483646, 570175512}));
  EXPECT_EQ(s.opened, 1);
  EXPECT_EQ(s.closed, 1);
  // A variate of exactly 1 would give 2147483647, one past the largest seed, so it is refused, as
  // is NAN.
  EXPECT_THROW(seed_from_uniform(1.0), Error);
  EXPECT_THROW(seed_from_uniform(NAN), Error);
}

TEST(Seeds, MasterMtStreamGivesRsSeeds) {
  // R: set.seed(1); 1 + floor(runif(3) * 2147483646), and the same for seed -5.
  hxpp::core::MtStream one(1), minus_five(-5);
  // The first seed equals the last one in the test above, whose fixed variate is the first that R
  // draws after set.seed(1).
  EXPECT_EQ(simulation_seeds(one, 3), (std::vector<std::int32_t>{570175512, 799129989, 1230193230}));
  EXPECT_EQ(simulation_seeds(minus_five, 2), (std::vector<std::int32_t>{1577530251, 729484672}));
}

// Parameters left out stay empty optionals, which keeps "not given" apart from a given 0. The
// table below needs this: a Strauss model without c is refused for c, while c = 0 gets as far as
// the check of r.
Model model(ModelKind kind, std::optional<double> r, std::optional<double> c = {},
            std::optional<double> mean = {}, std::optional<double> radius = {}) {
  Model m;
  m.kind = kind;
  m.r = r;
  m.c = c;
  m.mean = mean;
  m.radius = radius;
  return m;
}

struct CheckCase {
  const char *name;
  Model model;
  std::int64_t n;
  hxpp::core::Region region;
  const char *argument;  // nullptr: accepted
};

// Each row states the argument that check_model must blame, or nullptr if the model is acceptable.
TEST(Models, ChecksBeforeAnySimulation) {
  const hxpp::core::Region unit{0, 1, 0, 1};
  const auto U = ModelKind::uniform, I = ModelKind::inhibition, S = ModelKind::strauss,
             C = ModelKind::cluster;
  // Rows mostly change one thing from an accepted neighbour. A parameter foreign to the model is
  // an error, not ignored, as in "uniform with r". With c = 0 the Strauss model is a hard core, so
  // r = 0.1 fails for 100 points although it passes with c = 0.5. In the last row the sides 1 and
  // 1 + 1e-12 become equal when rounded to float.
  const CheckCase cases[] = {
      {"uniform", model(U, {}), 100, unit, nullptr},
      {"uniform with r", model(U, 0.1), 100, unit, "r"},
      {"empty region", model(U, {}), 10, {0, 0, 0, 1}, "region"},
      {"reversed region", model(U, {}), 10, {1, 0, 0, 1}, "region"},
      {"infinite region", model(U, {}), 10, {0, INFINITY, 0, 1}, "region"},
      {"negative n", model(U, {}), -1, unit, "n"},
      {"inhibition", model(I, 0.05), 100, unit, nullptr},
      {"inhibition without r", model(I, {}), 100, unit, "r"},
      {"inhibition NaN r", model(I, NAN), 100, unit, "r"},
      {"inhibition negative r", model(I, -0.1), 100, unit, "r"},
      {"hard core too dense", model(I, 0.1), 100, unit, "r"},  // covers 0.65
      {"one point always fits", model(I, 10), 1, unit, nullptr},
      {"strauss", model(S, 0.1, 0.5), 100, unit, nullptr},
      {"strauss c above 1", model(S, 0.1, 1.5), 100, unit, "c"},
      {"strauss without c", model(S, 0.1), 100, unit, "c"},
      {"strauss hard core", model(S, 0.1, 0.0), 100, unit, "r"},
      {"strauss run too long", model(S, 0.0, 0.5), 60000000, unit, "n"},
      {"cluster", model(C, {}, {}, 5, 0.1), 100, unit, nullptr},
      {"cluster radius 0", model(C, {}, {}, 5, 0), 100, unit, nullptr},
      {"cluster mean 0", model(C, {}, {}, 0, 0.1), 100, unit, "mean"},
      {"cluster mean above 80", model(C, {}, {}, 81, 0.1), 1000, unit, "mean"},
      {"cluster mean far above n", model(C, {}, {}, 60, 0.1), 20, unit, "mean"},
      {"cluster huge radius", model(C, {}, {}, 5, 1e3), 100, unit, "radius"},
      {"cluster with c", model(C, {}, 0.5, 5, 0.1), 100, unit, "c"},
      {"cluster narrow in float", model(C, {}, {}, 5, 0.1), 100, {1, 1 + 1e-12, 0, 1}, "region"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.argument) {
      EXPECT_NO_THROW(check_model(c.model, c.region, c.n));
      // Accepted models throw nothing, so the checks of the error below do not apply to them.
      continue;
    }
    try {
      check_model(c.model, c.region, c.n);
      ADD_FAILURE() << "accepted";
    } catch (const Error &e) {
      EXPECT_EQ(e.argument(), c.argument) << e.what();
      // Searching backwards from position 0 can match only at the start, so this asserts that the
      // message begins with the argument's name.
      EXPECT_EQ(std::string(e.what()).rfind(c.argument, 0), 0u) << e.what();
    }
  }
  EXPECT_EQ(model(S, 0.08, 0.2).describe(), "strauss (c = 0.2, r = 0.08)");
  // Model names are matched against the known kinds, and an unknown one throws instead of falling
  // back to a default.
  EXPECT_EQ(parse_model_kind("cluster"), C);
  EXPECT_THROW(parse_model_kind("poisson"), Error);
}

TEST(Brent, FindsZerosOfSyntheticFunctions) {
  // The functions stress different shapes: tanh is nearly flat at -1 and 1 away from its zero, x^9
  // - 1e-9 is nearly flat up to its zero at 0.1, and the last one vanishes at the end point b
  // itself.
  struct Case {
    const char *name;
    std::function<double(double)> f;
    double a, b, root;
  } cases[] = {
      {"cube", [](double x) { return x * x * x - 2; }, 0, 2, std::cbrt(2.0)},
      {"cos", [](double x) { return std::cos(x) - x; }, 0, 1, 0.7390851332151607},
      {"steep", [](double x) { return std::tanh(200 * (x - 0.3)); }, 0, 1, 0.3},
      {"flat start", [](double x) { return std::pow(x, 9) - 1e-9; }, 0, 1, 0.1},
      {"zero at an end", [](double x) { return x - 1; }, 0, 1, 1},
  };
  for (const auto &c : cases) {
    int evaluations = 0;
    // The caller evaluates both ends and passes the values in; they have opposite signs, or one is
    // zero. The count comes back through the last argument.
    double x = brent_zero(c.f, c.a, c.b, c.f(c.a), c.f(c.b), 1e-12, evaluations);
    // The margin is ten times the solver's tolerance of 1e-12, which leaves room for rounding.
    EXPECT_NEAR(x, c.root, 1e-11) << c.name;
    EXPECT_LT(evaluations, 100) << c.name;
  }
}

}  // namespace

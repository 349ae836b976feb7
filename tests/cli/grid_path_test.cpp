// Above the size where the tool switches to the grid variants, its outputs
// are those of the plain routines to the last digit: each command run as it
// chooses equals the same command with HXPP_NO_GRID=1 (library_match_test
// compares L-hat of a large pattern with a direct call of hxkhat_rect).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "analysis/grid_rule.h"

namespace {

constexpr std::int32_t n = 2000, n_fit = 4000;  // above the tool's grid thresholds
constexpr double side = 1;                      // the unit square

struct GridCase {
  const char *name;
  std::vector<std::string> args;  // PATTERN and FIT stand for the pattern files
};

void PrintTo(const GridCase &c, std::ostream *os) { *os << c.name; }

class GridPath : public ::testing::TestWithParam<GridCase> {
 protected:
  static void SetUpTestSuite() {
    box_ = new cli::Sandbox;
    make_pattern(n, "pattern.csv", "11");
    make_pattern(n_fit, "fit.csv", "12");
  }
  static void TearDownTestSuite() {
    delete box_;
    box_ = nullptr;
  }
  static void make_pattern(std::int32_t count, const std::string &file, const std::string &seed) {
    auto r = box_->run({"simulate", "uniform", "--n", std::to_string(count), "--region", "0,1,0,1",
                        "--seed", seed, "--output", box_->path(file)});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  static cli::Result run(std::vector<std::string> args, bool plain) {
    for (auto &a : args) {
      if (a == "PATTERN") a = box_->path("pattern.csv");
      if (a == "FIT") a = box_->path("fit.csv");
    }
    if (plain) setenv("HXPP_NO_GRID", "1", 1);
    auto r = box_->run(args);
    unsetenv("HXPP_NO_GRID");
    return r;
  }
  static cli::Sandbox *box_;
};

cli::Sandbox *GridPath::box_ = nullptr;

TEST_P(GridPath, OutputEqualsThePlainRoutines) {
  auto chosen = run(GetParam().args, false);
  ASSERT_EQ(chosen.status, 0) << chosen.err;
  auto plain = run(GetParam().args, true);
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(chosen.out, plain.out);
  EXPECT_EQ(chosen.err, plain.err);
}

// All but the last two cases lie above the thresholds (GridRule checks
// their parameters), the last two below, where both runs take the plain path.
INSTANTIATE_TEST_SUITE_P(
    Commands, GridPath,
    ::testing::Values(
        GridCase{"lhat", {"lhat", "PATTERN", "--region", "0,1,0,1", "--rmax", "0.05"}},
        GridCase{"envelope_inhibition",
                 {"lhat", "PATTERN", "--region", "0,1,0,1", "--rmax", "0.1", "--envelope", "4",
                  "--model", "inhibition", "--r", "0.01", "--seed", "3", "--threads", "2"}},
        GridCase{"envelope_strauss",
                 {"lhat", "PATTERN", "--region", "0,1,0,1", "--rmax", "0.02", "--envelope", "3",
                  "--model", "strauss", "--c", "0.4", "--r", "0.02", "--short", "--seed", "4",
                  "--threads", "3", "--format", "json"}},
        GridCase{"simulate_inhibition",
                 {"simulate", "inhibition", "--n", "2000", "--r", "0.015", "--region", "0,1,0,1",
                  "--seed", "5"}},
        GridCase{"simulate_strauss_long",
                 {"simulate", "strauss", "--n", "1000", "--c", "0.2", "--r", "0.03", "--region",
                  "0,1,0,1", "--seed", "6"}},
        GridCase{"fit_strauss",
                 {"fit-strauss", "FIT", "--region", "0,1,0,1", "--r", "0.02", "--ng", "60"}},
        GridCase{"lhat_wide_rmax",
                 {"lhat", "PATTERN", "--region", "0,1,0,1", "--rmax", "0.25"}},
        GridCase{"fit_strauss_small_grid",
                 {"fit-strauss", "FIT", "--region", "0,1,0,1", "--r", "0.02", "--ng", "20"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GridRule, CasesAboveAndBelowTheThresholds) {
  EXPECT_TRUE(hxpp::analysis::grid_pays(n, 0.05, side));
  EXPECT_TRUE(hxpp::analysis::grid_pays(n, 0.1, side));
  EXPECT_TRUE(hxpp::analysis::grid_pays(n, 0.02, side));
  EXPECT_TRUE(hxpp::analysis::grid_pays(1000, 0.03, side));
  EXPECT_TRUE(hxpp::analysis::grid_pays(n, 0.015, side));
  EXPECT_TRUE(hxpp::analysis::grid_pays(n_fit, 0.02, side, 60));
  EXPECT_FALSE(hxpp::analysis::grid_pays(n, 0.25, side));
  EXPECT_FALSE(hxpp::analysis::grid_pays(n_fit, 0.02, side, 20));
  EXPECT_FALSE(hxpp::analysis::grid_pays(999, 0.01, side));
  EXPECT_FALSE(hxpp::analysis::grid_pays(n, 0, side));
  EXPECT_FALSE(hxpp::analysis::grid_pays(n, std::nan(""), side));
}

}  // namespace

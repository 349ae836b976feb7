// The Strauss fit: the zero of the score inside [0, 1], and the conventions
// at its ends (no close pair: c = 0; a score of 0/0 at c = 0: the bracket
// starts higher; more close pairs than a Strauss model allows: c = 1).
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/error.h"
#include "analysis/fit.h"
#include "data_sets.h"

namespace {

using namespace hxpp::analysis;

using analysis_test::Points;
using analysis_test::read_data;

TEST(Fit, ZeroOfTheScoreInsideTheBracket) {
  const Region unit{0, 1, 0, 1};
  Points p = read_data("japanesepines");
  StraussFit f = fit_strauss(unit, p.x.data(), p.y.data(), p.n(), 0.07, 50);
  EXPECT_TRUE(f.sign_change);
  EXPECT_GT(f.c, 0);
  EXPECT_LT(f.c, 1);
  EXPECT_LT(f.score_lower, 0);
  EXPECT_GT(f.score_upper, 0);
  const double step = 1e-9;
  EXPECT_LE(strauss_score(unit, p.x.data(), p.y.data(), p.n(), f.c - step, 0.07, 50, f.target), 0);
  EXPECT_GE(strauss_score(unit, p.x.data(), p.y.data(), p.n(), f.c + step, 0.07, 50, f.target), 0);
}

TEST(Fit, ConventionsAtTheEndsOfTheBracket) {
  const Region unit{0, 1, 0, 1};
  Points cells = read_data("cells"), redwood = read_data("redwood");
  // cells: no pair closer than 0.07, so no neighbour and c = 0.
  StraussFit none = fit_strauss(unit, cells.x.data(), cells.y.data(), cells.n(), 0.07, 50);
  EXPECT_EQ(none.target, 0);
  EXPECT_EQ(none.c, 0);
  EXPECT_EQ(none.note, "no point has a neighbour closer than r: c = 0");
  // redwood: the score stays negative, c = 1.
  StraussFit clustered =
      fit_strauss({0, 1, -1, 0}, redwood.x.data(), redwood.y.data(), redwood.n(), 0.07, 50);
  EXPECT_FALSE(clustered.sign_change);
  EXPECT_EQ(clustered.c, 1);
  // A lattice with spacing 0.05 and r 0.1: every grid location has points
  // within r, the score at 0 is 0/0, and it stays above 0 as c falls (every
  // location has more neighbours than the points have): the lower end walks
  // down in log c to where c^t underflows, and c is that end.
  Points lattice;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j) {
      lattice.x.push_back(0.025 + 0.05 * i);
      lattice.y.push_back(0.025 + 0.05 * j);
    }
  StraussFit dense = fit_strauss(unit, lattice.x.data(), lattice.y.data(), lattice.n(), 0.1, 20);
  EXPECT_TRUE(std::isnan(strauss_score(unit, lattice.x.data(), lattice.y.data(), lattice.n(), 0, 0.1, 20, dense.target)));
  EXPECT_GT(dense.lower, 0);
  EXPECT_LT(dense.lower, 1e-20);
  EXPECT_EQ(dense.c, dense.lower);
  EXPECT_GE(dense.score_lower, 0);
  EXPECT_FALSE(dense.sign_change);
  EXPECT_NE(dense.note.find("underflows"), std::string::npos) << dense.note;
}

TEST(Fit, DensePatternsWhereCToTheCountUnderflows) {
  // 5000 uniform points, r 0.1: about 157 neighbours a point, so c^t
  // underflows below c = 0.011 at every grid location; the zero lies near 1.
  const Region unit{0, 1, 0, 1};
  hxpp::core::MtStream stream(42);
  std::vector<double> x(5000), y(5000);
  ASSERT_TRUE(hxpp::core::pdata(unit, stream, 5000, x.data(), y.data()).ok());
  const StraussFit f = fit_strauss(unit, x.data(), y.data(), 5000, 0.1, 20);
  EXPECT_TRUE(f.sign_change);
  EXPECT_GT(f.c, 0.9);
  EXPECT_LE(f.c, 1);
  EXPECT_NE(f.note.find("changes sign"), std::string::npos);
  // Without close pairs the summary says c = 0 and no sign change.
  const StraussFit none = fit_strauss(unit, x.data(), y.data(), 2, 0.01, 20);
  EXPECT_EQ(none.c, 0);
  EXPECT_FALSE(none.sign_change);
}

TEST(Fit, RefusesRadiiWithoutInnerPoints) {
  const Region unit{0, 1, 0, 1};
  std::vector<double> x{0.05, 0.95}, y{0.5, 0.5};
  for (double r : {0.0, -0.1, 0.5, double(NAN)}) EXPECT_THROW(check_score_args(unit, r, 20), Error) << r;
  try {
    neighbour_target(unit, x.data(), y.data(), 2, 0.1);
    ADD_FAILURE();
  } catch (const Error &e) {
    EXPECT_EQ(e.argument(), "r");
  }
  EXPECT_THROW(check_score_args(unit, 0.1, 1), Error);
}

}  // namespace

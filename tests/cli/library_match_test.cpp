// What hxpp prints is what the library routines give when called directly
// with the same parameters and seeds, digit for digit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <nlohmann/json.hpp>
#include <vector>

#include "cli_runner.h"
#include "analysis/grid_rule.h"
#include "hxpp.h"
#include "hxpp_host.hpp"

namespace {

// Runs hxpp as a child process, parses what it prints and compares it by exact equality with the
// library called in this process. Simulated patterns share one parameterised test, whose cases
// pair command-line arguments with a direct call; L-hat goes through expect_lhat_matches. The
// library keeps the region and the random state between calls, so hxrect and the seeding must come
// before the routines that use them.
constexpr std::int32_t n = 30;
const double unit[4] = {0, 1, 0, 1};

// The routines receive bare pointers, so both vectors must already hold n elements when they are
// called.
struct Pattern {
  std::vector<double> x = std::vector<double>(n), y = std::vector<double>(n);
};

// Nothing ties args to direct: a parameter or seed changed in one must be changed in the other, or
// the comparison fails.
struct MatchCase {
  const char *name;
  std::vector<std::string> args;          // after "simulate"
  std::function<void(Pattern &)> direct;  // the same pattern from the library
};

void PrintTo(const MatchCase &c, std::ostream *os) { *os << c.name; }

class LibraryMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(LibraryMatch, SimulateEqualsTheDirectCall) {
  cli::Sandbox box;
  std::vector<std::string> args{"simulate"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  // Number and region are added here for every case, matching n and the hxrect call below.
  args.insert(args.end(), {"--n", std::to_string(n), "--region", "0,1,0,1"});
  auto r = box.run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  auto csv = cli::parse_csv(r.out);

  Pattern p;
  hxpp::host::call([&] { hxrect(unit); });
  GetParam().direct(p);
  EXPECT_EQ(csv.column("x"), p.x);  // shortest round-trip text: exact
  EXPECT_EQ(csv.column("y"), p.y);
}

// The seed is fixed, so cases that use this must pass --seed 9. hxpdata fills the arrays first and
// hximpat then works on them, both drawing on the same random sequence, so their order matters. A
// longrun of 0 corresponds to --short.
void strauss(Pattern &p, double c, double r, std::int32_t longrun) {
  hxpp::host::seed(9);
  hxpp::host::call([&] {
    hxpdata(&n, p.x.data(), p.y.data());
    hximpat(&n, p.x.data(), p.y.data(), &c, &r, &longrun);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Models, LibraryMatch,
    ::testing::Values(MatchCase{"uniform",
                                {"uniform", "--seed", "42"},
                                [](Pattern &p) {
                                  hxpp::host::seed(42);
                                  hxpp::host::call([&] { hxpdata(&n, p.x.data(), p.y.data()); });
                                }},
                      MatchCase{"inhibition",
                                {"inhibition", "--r", "0.1", "--seed", "8"},
                                [](Pattern &p) {
                                  double r = 0.1;
                                  hxpp::host::seed(8);
                                  hxpp::host::call(
                                      [&] { hximmat(&n, p.x.data(), p.y.data(), &r); });
                                }},
                      // The long run is simulated in ten parts for its progress bar.
                      MatchCase{"strauss_long",
                                {"strauss", "--c", "0.3", "--r", "0.1", "--seed", "9"},
                                [](Pattern &p) { strauss(p, 0.3, 0.1, 1); }},
                      MatchCase{"strauss_short",
                                {"strauss", "--c", "0.3", "--r", "0.1", "--seed", "9", "--short"},
                                [](Pattern &p) { strauss(p, 0.3, 0.1, 0); }},
                      MatchCase{"strauss_c_1",
                                {"strauss", "--c", "1", "--r", "0.1", "--seed", "9"},
                                [](Pattern &p) { strauss(p, 1.0, 0.1, 1); }},
                      MatchCase{"cluster",
                                {"cluster", "--mean", "5", "--radius", "0.1", "--seed", "1274"},
                                [](Pattern &p) {
                                  // These are floats because hxclust_ takes them so, and 0.1f is
                                  // not the same number as the double 0.1. The case also sets the
                                  // seed variable directly and passes the region as an argument.
                                  float mean = 5, radius = 0.1f;
                                  ppseeds_ = 1274;
                                  hxpp::host::call([&] {
                                    hxclust_(&n, p.x.data(), p.y.data(), &mean, &radius, unit);
                                  });
                                }}),
    [](const auto &info) { return std::string(info.param.name); });

// hxpp lhat FILE equals hxkhat_rect called on the points of FILE.
void expect_lhat_matches(const cli::Sandbox &box, const std::string &file, std::int32_t nbins,
                         const std::string &rmax_text) {
  // JSON carries dmin and maxdev beside the table, so one run gives all the values to compare.
  auto r = box.run({"lhat", file, "--region", "0,1,0,1", "--nbins", std::to_string(nbins),
                    "--rmax", rmax_text, "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = nlohmann::json::parse(r.out);

  auto csv = cli::parse_csv(cli::read_file(file));
  std::vector<double> x = csv.column("x"), y = csv.column("y"), lhat(nbins);
  // used is passed by pointer and read again after the call, so the comparison follows the bin
  // count the routine leaves there.
  std::int32_t count = static_cast<std::int32_t>(x.size()), used = nbins;
  // Converted from the same text the program receives, so both sides start from the same decimal.
  double dmin = 0, maxdev = 0, rmax = std::stod(rmax_text);
  hxpp::host::call([&] {
    hxrect(unit);
    hxkhat_rect(x.data(), y.data(), &count, &used, lhat.data(), &dmin, &maxdev, &rmax);
  });
  EXPECT_EQ(j["dmin"].get<double>(), dmin);
  EXPECT_EQ(j["maxdev"].get<double>(), maxdev);
  ASSERT_EQ(j["lhat"].size(), static_cast<std::size_t>(used));
  for (std::int32_t b = 0; b < used; ++b) EXPECT_EQ(j["lhat"][b]["lhat"].get<double>(), lhat[b]);
}

TEST(LibraryMatch, LhatEqualsTheDirectCall) {
  // The temporary Sandbox lives until the whole call has returned.
  expect_lhat_matches(cli::Sandbox(), cli::fixture("cells20.csv"), 20, "0.2");
}

// 2000 points and rmax 0.04 of the unit square: the tool takes the grid
// variant (grid_pays), the direct call is the plain routine.
TEST(LibraryMatch, LhatOfALargePatternEqualsTheDirectCall) {
  // Guards the purpose of the test: if the rule stopped choosing the grid for these values, the
  // comparison would still pass but would no longer cover the grid variant.
  ASSERT_TRUE(hxpp::analysis::grid_pays(2000, 0.04, 1.0));
  cli::Sandbox box;
  auto sim = box.run({"simulate", "uniform", "--n", "2000", "--region", "0,1,0,1", "--seed", "21",
                      "--output", box.path("p.csv")});
  ASSERT_EQ(sim.status, 0) << sim.err;
  expect_lhat_matches(box, box.path("p.csv"), 40, "0.04");
}

}  // namespace

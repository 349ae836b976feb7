// End-to-end tests of hxpp: every command's main path with its outputs parsed
// back, plots, seeds across thread counts, and the bad inputs users meet.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "cli_runner.h"
#include "refusal.h"

using cli::fixture;
using cli::parse_csv;
using cli::Sandbox;
using nlohmann::json;
using ::testing::HasSubstr;

namespace {

// Needed for the EXPECT_DOUBLE_EQ on L-hat below, which allows 4 units in the last place: a
// full-precision pi would move sqrt(0.5 / pi) by about 6e-10 of its value and fail it.
constexpr double lib_pi = 3.14159265;  // the library's own constant

// ---- simulate -------------------------------------------------------------

TEST(Simulate, UniformFollowsRsSetSeed) {
  Sandbox box;
  auto r = box.run({"simulate", "uniform", "--n", "3", "--region", "0,1,0,1", "--seed", "42"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto csv = parse_csv(r.out);
  ASSERT_EQ(csv.header, (std::vector<std::string>{"x", "y"}));
  // R: set.seed(42); runif(6), taken as x0, y0, x1, y1, x2, y2
  const double u[] = {0.914806043496355, 0.937075413297862, 0.286139534786344,
                      0.830447626067325, 0.641745518893003, 0.519095949130133};
  auto x = csv.column("x"), y = csv.column("y");
  ASSERT_EQ(x.size(), 3u);
  // Point i takes draws 2i and 2i + 1, so drawing all x before all y would fail here. The
  // tolerance leaves room for the reference values being written to 15 digits.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(x[i], u[2 * i], 1e-14);
    EXPECT_NEAR(y[i], u[2 * i + 1], 1e-14);
  }
}

TEST(Simulate, JsonHoldsTheSamePointsAsCsv) {
  Sandbox box;
  std::vector<std::string> args{"simulate", "uniform",    "--n",    "20",
                                "--region", "10,20,-1,1", "--seed", "7"};
  auto csv = box.run(args);
  // The second run differs from the first in the output format alone, so the seed must give the
  // same points and any difference comes from the writers.
  args.insert(args.end(), {"--format", "json"});
  auto js = box.run(args);
  ASSERT_EQ(js.status, 0) << js.err;
  json j = json::parse(js.out);
  EXPECT_EQ(j["seed"], 7);
  EXPECT_EQ(j["n"], 20);
  auto x = parse_csv(csv.out).column("x"), y = parse_csv(csv.out).column("y");
  ASSERT_EQ(j["points"].size(), 20u);
  for (std::size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(j["points"][i]["x"].get<double>(), x[i]);  // both round-trip exactly
    EXPECT_EQ(j["points"][i]["y"].get<double>(), y[i]);
    // The upper bounds are strict here, as uniform draws lie below 1; the test over the other
    // models accepts points on the upper edges too.
    EXPECT_TRUE(x[i] >= 10 && x[i] < 20 && y[i] >= -1 && y[i] < 1);
  }
}

// Compares each pair once. With fewer than two points it returns infinity, which would pass any
// lower bound, so the caller checks the number of points first.
double smallest_distance(const std::vector<double> &x, const std::vector<double> &y) {
  double best = INFINITY;
  for (std::size_t i = 0; i < x.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) best = std::min(best, std::hypot(x[i] - x[j], y[i] - y[j]));
  return best;
}

struct ModelCase {
  // Starts with the model's name, which PrintTo shows as the label of a failing case; the shared
  // options --n, --region and --seed are added by the test.
  std::vector<std::string> args;
  double min_distance;  // the model's hard core, 0 for none
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ModelCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const ModelCase &c, std::ostream *os) { *os << c.args.front(); }

class SimulateModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(SimulateModel, GivesNPointsInTheRegionRespectingTheHardCore) {
  Sandbox box;
  std::vector<std::string> args{"simulate"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  args.insert(args.end(), {"--n", "40", "--region", "0,2,0,1", "--seed", "5"});
  auto r = box.run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  auto csv = parse_csv(r.out);
  auto x = csv.column("x"), y = csv.column("y");
  ASSERT_EQ(x.size(), 40u);
  for (std::size_t i = 0; i < x.size(); ++i)
    EXPECT_TRUE(x[i] >= 0 && x[i] <= 2 && y[i] >= 0 && y[i] <= 1);
  // The bound is 0 for models without a hard core, where this holds for any pattern; the region
  // and repeatability checks then do the work.
  EXPECT_GE(smallest_distance(x, y), GetParam().min_distance);
  EXPECT_EQ(box.run(args).out, r.out) << "same seed, same pattern";
}

// A Strauss model with c = 0 forbids close pairs altogether, so it must keep the same distance of
// 0.1 as inhibition; with c = 0.5 close pairs are just less likely, so no distance can be asked
// for.
INSTANTIATE_TEST_SUITE_P(
    Models, SimulateModel,
    ::testing::Values(ModelCase{{"inhibition", "--r", "0.1"}, 0.1},
                      ModelCase{{"strauss", "--c", "0", "--r", "0.1"}, 0.1},
                      ModelCase{{"strauss", "--c", "0.5", "--r", "0.1", "--short"}, 0},
                      ModelCase{{"cluster", "--mean", "5", "--radius", "0.1"}, 0}));

// ---- lhat -----------------------------------------------------------------

TEST(Lhat, TwoPointsGiveTheWorkedExample) {
  // Points (0.4, 0.5) and (0.63, 0.5), 10 bins up to 0.5: the pair falls in
  // bin 4 with half weights 0.5, so L-hat is 0 up to t = 0.4 and
  // sqrt(0.5 / pi) from t = 0.5; dmin 0.23, maxdev 0.2 (at t = 0.2).
  Sandbox box;
  auto r = box.run({"lhat", fixture("two_points.csv"), "--region", "0,1,0,1", "--nbins", "10",
                    "--rmax", "0.5", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  json j = json::parse(r.out);
  EXPECT_NEAR(j["dmin"].get<double>(), 0.23, 1e-12);
  // While L-hat is 0 the deviation is t itself, at most 0.2 just before the jump. After it,
  // sqrt(0.5 / pi) is about 0.399, so the deviation is 0.149 at t = 0.25 and 0.101 at t = 0.5,
  // both smaller.
  EXPECT_NEAR(j["maxdev"].get<double>(), 0.2, 1e-12);
  EXPECT_EQ(j["bins_used"], 10);
  ASSERT_EQ(j["lhat"].size(), 10u);
  for (int b = 0; b < 10; ++b) {
    const auto &row = j["lhat"][b];
    EXPECT_NEAR(row["t"].get<double>(), 0.05 * (b + 1), 1e-12);
    // Bins are 0.05 wide and 0.23 / 0.05 = 4.6, so the pair falls in zero-based bin 4, which ends
    // at t = 0.25. Rows 0 to 3, up to t = 0.2, therefore expect 0.
    EXPECT_DOUBLE_EQ(row["lhat"].get<double>(), b < 4 ? 0.0 : std::sqrt(0.5 / lib_pi));
    EXPECT_DOUBLE_EQ(row["lhat_minus_t"].get<double>(),
                     row["lhat"].get<double>() - row["t"].get<double>());
  }
}

// Without --format and --output the table goes to standard output as CSV. The summary must stay on
// standard error, or it would be parsed as extra rows and break the count of 100.
TEST(Lhat, CsvTableAndSummaryOnStandardError) {
  Sandbox box;
  auto r = box.run({"lhat", fixture("cells20.csv"), "--region", "0,1,0,1"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto csv = parse_csv(r.out);
  EXPECT_EQ(csv.header, (std::vector<std::string>{"t", "lhat", "lhat_minus_t"}));
  ASSERT_EQ(csv.rows.size(), 100u);                  // default --nbins
  EXPECT_NEAR(csv.column("t").back(), 0.25, 1e-12);  // default --rmax: a quarter side
  EXPECT_THAT(r.err, HasSubstr("smallest pair distance"));
  EXPECT_THAT(r.err, HasSubstr("largest |L-hat - t|"));
}

TEST(Lhat, SaysWhenNoPairIsCloserThanRmax) {
  // The fixture's only pair is 0.23 apart: dmin = rmax is "none", not a distance.
  Sandbox box;
  auto r = box.run({"lhat", fixture("two_points.csv"), "--region", "0,1,0,1", "--rmax", "0.2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("2 points, no pair closer than rmax = 0.2"));
  EXPECT_THAT(r.err, ::testing::Not(HasSubstr("smallest pair distance")));
}

// The parameter is the value given to --threads. Tests overwrite entries by position, the run
// count at index 5 and the seed at index 7, so new options belong at the end.
std::vector<std::string> envelope_args(const std::string &model_threads) {
  return {"lhat",       fixture("cells20.csv"),
          "--region",   "0,1,0,1",
          "--envelope", "24",
          "--seed",     "11",
          "--format",   "json",
          "--threads",  model_threads};
}

TEST(Lhat, EnvelopeCarriesTheTestsBothBandsAndTheVerdict) {
  Sandbox box;
  auto r = box.run(envelope_args("3"));
  ASSERT_EQ(r.status, 0) << r.err;
  json j = json::parse(r.out);
  const auto &e = j["envelope"];
  EXPECT_EQ(e["runs"], 24);
  EXPECT_EQ(e["seed"], 11);
  EXPECT_EQ(e["test"], "erl");
  EXPECT_EQ(e["deviation_from"], "model");
  EXPECT_EQ(e["global_envelope"], "erl");
  for (const char *p : {"p_erl", "p_mad", "p_dclf"}) {
    double v = e[p];
    EXPECT_TRUE(v > 0 && v <= 1) << p;
    // With 24 runs and the observed curve there are 25 ranks, so each p-value is a multiple of
    // 1/25: 0.04 is the smallest possible and the only one that rejects at 0.05.
    EXPECT_DOUBLE_EQ(v * 25, std::round(v * 25)) << p << ": a count over s + 1";
  }
  // p_value repeats the p-value of the chosen test, here the default erl; the dclf test below
  // checks the same link for another choice.
  EXPECT_EQ(e["p_value"], e["p_erl"]);
  EXPECT_THAT(e["verdict"].get<std::string>(),
              ::testing::AnyOf("regular", "clustered", "consistent with uniform"));
  bool leaves = false;
  for (const auto &row : j["lhat"]) {
    double lo = row["lo_global"], hi = row["hi_global"], l = row["lhat"];
    double plo = row["lo_pointwise"], phi = row["hi_pointwise"];
    int side = row["outside"];
    EXPECT_LE(lo, hi);
    EXPECT_LE(plo, phi);
    // outside is -1 below the band, 1 above it and 0 within. The comparisons include equality on
    // both sides, so a curve that just touches a bound satisfies either mark.
    EXPECT_TRUE(side == -1 ? l <= lo : side == 1 ? l >= hi : lo <= l && l <= hi);
    leaves |= side != 0;
  }
  // The graphical property: outside somewhere exactly when the test rejects.
  EXPECT_EQ(leaves, e["p_erl"].get<double>() <= 0.05);
}

TEST(Lhat, TestOptionsReachTheTests) {
  Sandbox box;
  auto args = envelope_args("2");
  // Index 5 is the run count set by envelope_args.
  args[5] = "39";
  args.insert(args.end(), {"--test", "dclf", "--alternative", "less", "--alpha", "0.1", "--rmin",
                           "0.05", "--deviation-from", "mean"});
  auto r = box.run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  json j = json::parse(r.out);
  const auto &e = j["envelope"];
  EXPECT_EQ(e["test"], "dclf");
  EXPECT_EQ(e["alternative"], "less");
  EXPECT_EQ(e["alpha"], 0.1);
  EXPECT_EQ(e["deviation_from"], "mean");
  EXPECT_EQ(e["p_value"], e["p_dclf"]);
  EXPECT_NEAR(e["tested_t"][0].get<double>(), 0.05, 1e-12);
  for (const auto &row : j["lhat"]) {
    // The default 100 bins up to 0.25 are 0.0025 wide, so t = 0.05 ends the 20th bin and the first
    // 19 rows are untested. The slack of 1e-12 keeps that 20th row in when its t is rounded
    // slightly below 0.05.
    bool tested = row["t"].get<double>() >= 0.05 - 1e-12;
    // Global bounds exist just for tested distances, so lo_global must be null in exactly the
    // other rows.
    EXPECT_EQ(row["lo_global"].is_null(), !tested);
    if (tested) {
      // The alternative "less" looks for curves below the band alone, so the upper bound is
      // infinite, which JSON cannot write as a number and which reads back as null.
      EXPECT_TRUE(row["hi_global"].is_null()) << "one-sided: open above (inf)";
    }
  }
  // Too few simulations for alpha: no verdict.
  auto few = envelope_args("2");
  // Ten runs give a smallest p-value of 1/11, about 0.09, which can never reach 0.05; 19 runs are
  // the fewest that can, with 1/20.
  few[5] = "10";
  json f = json::parse(box.run(few).out);
  EXPECT_EQ(f["envelope"]["verdict"], "no verdict: alpha = 0.05 needs at least 19 simulations");
}

TEST(Envelope, WithoutACountRunsTheDefaultCount) {
  Sandbox box;
  // The count is optional, so the parser must cope both with --envelope as the last word and with
  // another option right after it. In both cases the pattern file comes first, because a word
  // directly after --envelope is read as the count.
  for (const auto &args : {std::vector<std::string>{"lhat", fixture("cells20.csv"), "--region",
                                                    "0,1,0,1", "--nbins", "5", "--envelope"},
                           std::vector<std::string>{"lhat", fixture("cells20.csv"), "--envelope",
                                                    "--region", "0,1,0,1", "--nbins", "5"}}) {
    auto r = box.run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("999 uniform simulations")) << r.err;
    EXPECT_THAT(r.err, ::testing::Not(HasSubstr("note:"))) << "999 is stable at alpha 0.05";
  }
}

TEST(Progress, BarOnATerminalOnly) {
  Sandbox box;
  std::vector<std::string> args{"lhat",       fixture("cells20.csv"),
                                "--region",   "0,1,0,1",
                                "--envelope", "30",
                                "--seed",     "1",
                                "--output",   "t.csv"};
  // Both runs use the same arguments, so the kind of standard error is the one thing that can
  // switch the bar on or off. The second run writes t.csv over the first one's.
  auto tty = box.run_on_terminal(args);
  ASSERT_EQ(tty.status, 0) << tty.err;
  EXPECT_THAT(tty.err, HasSubstr("simulating ["));
  EXPECT_THAT(tty.err, HasSubstr("30/30"));
  auto file = box.run(args);
  ASSERT_EQ(file.status, 0) << file.err;
  // The carriage return is looked for in the file run alone, since a terminal by default adds one
  // to each newline whether or not a bar is drawn.
  EXPECT_EQ(file.err.find('\r'), std::string::npos) << "no bar when not a terminal";
  EXPECT_THAT(file.err, ::testing::Not(HasSubstr("simulating")));
}

// The parameter holds the model options appended to envelope_args.
class SeedIdentity : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(SeedIdentity, EnvelopeDoesNotDependOnTheThreadCount) {
  Sandbox box;
  auto run_with = [&](const char *threads) {
    auto args = envelope_args(threads);
    args.insert(args.end(), GetParam().begin(), GetParam().end());
    return box.run(args);
  };
  auto one = run_with("1"), four = run_with("4");
  ASSERT_EQ(one.status, 0) << one.err;
  // Compares the whole output text, so a change in any digit of any curve, band or p-value with
  // the number of threads fails.
  EXPECT_EQ(one.out, four.out);
  // Another seed must change the output; otherwise a program that ignored the seed would pass the
  // comparison above. The options are appended after the seed is replaced, so index 7 still holds
  // it.
  EXPECT_NE(one.out, box.run([&] {
                          auto a = envelope_args("4");
                          a[7] = "12";  // another seed
                          a.insert(a.end(), GetParam().begin(), GetParam().end());
                          return a;
                        }())
                         .out);
}

// The empty list keeps the default uniform model; the others cover models whose simulation takes
// parameters.
INSTANTIATE_TEST_SUITE_P(
    Models, SeedIdentity,
    ::testing::Values(std::vector<std::string>{},
                      std::vector<std::string>{"--model", "inhibition", "--r", "0.05"},
                      std::vector<std::string>{"--model", "strauss", "--c", "0.3", "--r", "0.05"},
                      std::vector<std::string>{"--model", "cluster", "--mean", "4", "--radius",
                                               "0.1"}));

struct PlotCase {
  const char *file;
  std::string magic;  // the first bytes of such a file
};

void PrintTo(const PlotCase &c, std::ostream *os) { *os << c.file; }

// Each case writes one plot format next to a CSV table in the same run.
class Plot : public ::testing::TestWithParam<PlotCase> {};

TEST_P(Plot, IsWrittenWithTheTable) {
  Sandbox box;
  auto r = box.run({"lhat", fixture("cells20.csv"), "--region", "0,1,0,1", "--envelope", "5",
                    "--seed", "1", "--plot", GetParam().file, "--output", "table.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string plot = cli::read_file(box.path(GetParam().file));
  ASSERT_GT(plot.size(), 500u);
  EXPECT_EQ(plot.substr(0, GetParam().magic.size()), GetParam().magic);
  // SVG is the one format here that is XML text; for PNG and PDF the first bytes and the size have
  // to do.
  if (std::string(GetParam().file).ends_with(".svg")) {
    EXPECT_EQ(cli::xml_problem(plot), "");
  }
  // One row for each of the default 100 bins; parse_csv keeps the header apart.
  EXPECT_EQ(parse_csv(cli::read_file(box.path("table.csv"))).rows.size(), 100u);
  // files() is sorted, so the plot comes before table.csv whatever order the program wrote them
  // in.
  EXPECT_EQ(box.files(), (std::vector<std::string>{GetParam().file, "table.csv"}))
      << "no temporary file left behind";
}

// In "\x89PNG" the hexadecimal escape ends at P, which is no hex digit; a signature going on with
// a letter from A to F would need the literal split in two.
INSTANTIATE_TEST_SUITE_P(Formats, Plot,
                         ::testing::Values(PlotCase{"plot.svg", "<?xml"},
                                           PlotCase{"plot.png", "\x89PNG"},
                                           PlotCase{"plot.pdf", "%PDF"}));

// ---- fit-strauss, inside, demo -----------------------------------------------

TEST(FitStrauss, RegularPatternGivesCBetweenZeroAndOne) {
  Sandbox box;
  auto r = box.run({"fit-strauss", std::string(HXPP_DATA) + "/japanesepines.csv", "--region",
                    "0,1,0,1", "--r", "0.07", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  json fit = json::parse(r.out)["fit"][0];
  double c = fit["c"];
  // The bounds are strict: the score is negative at the low end and positive at c = 1, so the
  // estimate has to be a crossing between them and not an end point.
  EXPECT_GT(c, 0);
  EXPECT_LT(c, 1);
  EXPECT_THAT(fit["note"].get<std::string>(), HasSubstr("changes sign"));
  EXPECT_LT(fit["score_low"].get<double>(), 0);
  EXPECT_GT(fit["score_at_1"].get<double>(), 0);
}

// The score never crosses zero for this pattern, so the fit ends at the upper limit c = 1 and the
// sign_change column, 0, tells that apart from a crossing found there.
TEST(FitStrauss, ClusteredPatternHasNoSignChangeAndGivesOne) {
  Sandbox box;
  auto r = box.run({"fit-strauss", std::string(HXPP_DATA) + "/redwood.csv", "--region", "0,1,-1,0",
                    "--r", "0.07"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto csv = parse_csv(r.out);
  // One --r gives one row.
  ASSERT_EQ(csv.rows.size(), 1u);
  EXPECT_EQ(csv.column("c"), std::vector<double>{1});
  EXPECT_EQ(csv.column("sign_change"), std::vector<double>{0});
  EXPECT_THAT(r.out, HasSubstr("stays negative"));
}

TEST(Inside, MarksEachPointAndKeepsItsColumns) {
  Sandbox box;
  auto r = box.run({"inside", fixture("labelled.csv"), fixture("square.csv")});
  ASSERT_EQ(r.status, 0) << r.err;
  auto csv = parse_csv(r.out);
  EXPECT_EQ(csv.header, (std::vector<std::string>{"id", "x", "y", "inside"}));
  EXPECT_EQ(csv.column("inside"), (std::vector<double>{1, 0, 1}));
  // parse_csv strips quotes and splits at bare commas, so this holds only if the program quoted
  // the id again on output; unquoted, the row would have five fields and p alone in the first.
  EXPECT_EQ(csv.rows[2][0], "p,3");
  json j = json::parse(
      box.run({"inside", fixture("labelled.csv"), fixture("square.csv"), "--format", "json"}).out);
  // The top-level value counts the points inside, 1 + 0 + 1, while each point carries its own
  // flag.
  EXPECT_EQ(j["inside"], 2);
  EXPECT_EQ(j["points"][1]["inside"], 0);
}

TEST(Demo, PrintsThreeVerdictsAndWritesThreePlots) {
  Sandbox box;
  // The output folder is a relative name in an empty sandbox, so the program has to create it.
  auto r = box.run({"demo", "--data-dir", HXPP_DATA, "--output-dir", "plots"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, ::testing::ContainsRegex("cells +regular"));
  EXPECT_THAT(r.out, ::testing::ContainsRegex("japanesepines +consistent with uniform"));
  EXPECT_THAT(r.out, ::testing::ContainsRegex("redwood +clustered"));
  // read_file gives an empty string for a file that cannot be opened, and xml_problem answers "no
  // element" to that, so a missing plot fails here as well.
  for (const char *name : {"cells.svg", "japanesepines.svg", "redwood.svg"})
    EXPECT_EQ(cli::xml_problem(cli::read_file(box.path("plots/") + name)), "") << name;
}

TEST(Cli, HelpAndVersion) {
  Sandbox box;
  auto v = box.run({"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_THAT(v.out, ::testing::StartsWith("hxpp "));
  // Help has to work without the arguments a command otherwise requires, and to go to standard
  // output with status 0.
  for (const char *cmd : {"lhat", "simulate", "fit-strauss", "inside", "demo"}) {
    auto h = box.run({cmd, "--help"});
    EXPECT_EQ(h.status, 0) << cmd;
    EXPECT_THAT(h.out, HasSubstr("Usage:")) << cmd;
  }
}

// ---- bad input --------------------------------------------------------------

struct BadCase {
  const char *what;
  std::vector<std::string> args;  // "@name" is the fixture of that name
  // In the cases below 2 stands for a refused command line, including values that do not suit the
  // region or the number of points, and 1 for files that cannot be used and simulations that give
  // up.
  int status;
  std::string message;
};

void PrintTo(const BadCase &c, std::ostream *os) { *os << c.what; }

class BadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInput, FailsWithOneLineAndLeavesNoOutput) {
  Sandbox box;
  std::vector<std::string> args;
  // Only a leading @ is replaced, so nosuch.csv and "." reach the program as written and are
  // looked up in the sandbox.
  for (const auto &a : GetParam().args) args.push_back(a[0] == '@' ? fixture(a.substr(1)) : a);
  cli::expect_refusal(box, args, GetParam().status, GetParam().message);
  // The message is built only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(box.files().empty()) << "left behind: " << box.files().front();
}

const std::string unit = "0,1,0,1";

// Several cases rest on the unit square. Half its side is 0.5, so a fit radius of 0.6 is refused,
// and --rmax 100 gives 100 bins of width 1, the first already ending beyond 0.5. --rmin 0.3 lies
// above the default rmax of 0.25. For 200 points 0.1 apart, disks of radius 0.05 would cover 1.57,
// more than the 1.1 x 1.1 square that must hold them.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        BadCase{"missing file",
                {"lhat", "nosuch.csv", "--region", unit},
                1,
                "nosuch.csv: cannot open: No such file or directory"},
        BadCase{"folder", {"lhat", ".", "--region", unit}, 1, ".: is a directory"},
        BadCase{"empty file", {"lhat", "@empty.csv", "--region", unit}, 1, "empty file"},
        BadCase{"no y column",
                {"lhat", "@no_y.csv", "--region", unit},
                1,
                "no_y.csv:1: the header has no y column"},
        BadCase{"not a number",
                {"lhat", "@not_a_number.csv", "--region", unit},
                1,
                "not_a_number.csv:3: field y: 'abc' is not a number"},
        BadCase{"not finite",
                {"inside", "@not_finite.csv", "@square.csv"},
                1,
                "not_finite.csv:4: field x: 'inf' is not a finite number"},
        BadCase{"field count",
                {"lhat", "@extra_field.csv", "--region", unit},
                1,
                "extra_field.csv:2: 3 fields, the header has 2"},
        BadCase{"outside",
                {"lhat", "@outside.csv", "--region", unit},
                1,
                "outside.csv:3: point (0.5, 1.5) lies outside the region"},
        BadCase{"flat region",
                {"lhat", "@cells20.csv", "--region", "0,0,0,1"},
                2,
                "--region: xl (0) must be below xu (0)"},
        BadCase{"three bounds",
                {"simulate", "uniform", "--n", "5", "--region", "0,1,0"},
                2,
                "expected four numbers"},
        BadCase{"infinite bound",
                {"simulate", "uniform", "--n", "5", "--region", "0,inf,0,1"},
                2,
                "bound 'inf' is not finite"},
        BadCase{"unknown option",
                {"lhat", "@cells20.csv", "--region", unit, "--bins", "3"},
                2,
                "--bins"},
        BadCase{"bad plot type",
                {"lhat", "@cells20.csv", "--region", unit, "--plot", "p.jpg"},
                2,
                "unknown file type"},
        BadCase{"c above 1",
                {"simulate", "strauss", "--n", "5", "--region", unit, "--c", "1.5", "--r", "0.1"},
                2,
                "--c: 1.5 is out of range [0, 1]"},
        BadCase{"negative r",
                {"simulate", "inhibition", "--n", "5", "--region", unit, "--r", "-1"},
                2,
                "--r: -1 must not be negative"},
        BadCase{"no room",
                {"simulate", "inhibition", "--n", "200", "--region", unit, "--r", "0.1"},
                2,
                "--r: 0.1 is too large for 200 points in the region"},
        BadCase{"missing parameter",
                {"simulate", "cluster", "--n", "5", "--region", unit, "--mean", "2"},
                2,
                "--radius: is needed by the cluster model"},
        BadCase{
            "cluster mean",
            {"simulate", "cluster", "--n", "5", "--region", unit, "--mean", "0", "--radius", "0.1"},
            2,
            "--mean: 0 is out of range"},
        BadCase{"rmax",
                {"lhat", "@cells20.csv", "--region", unit, "--rmax", "-1"},
                2,
                "--rmax: -1 must be a finite number above 0"},
        BadCase{"fit radius",
                {"fit-strauss", "@cells20.csv", "--region", unit, "--r", "0.6"},
                2,
                "must be below half the shorter side"},
        // A hard core the chain cannot leave: every proposal has neighbours, c^t
        // underflows, and the library gives up after its proposal limit.
        BadCase{"library limit",
                {"simulate", "strauss", "--n", "100", "--region", unit, "--c", "1e-300", "--r",
                 "0.9", "--seed", "1"},
                1,
                "the Strauss simulation could not place a point: too many proposals were rejected"},
        BadCase{"envelope count taken from the file's name",
                {"lhat", "--envelope", "@cells20.csv", "--region", unit},
                2,
                "is no count: write --envelope N, or --envelope without N after the pattern's "
                "file"},
        BadCase{"model without envelope",
                {"lhat", "@cells20.csv", "--region", unit, "--model", "inhibition", "--r", "0.1"},
                2,
                "need --envelope N"},
        // A parent mean so small that hardly any draw gives a parent.
        BadCase{"parent count",
                {"simulate", "cluster", "--n", "5", "--region", unit, "--mean", "1e-7", "--radius",
                 "0.1", "--seed", "3"},
                2,
                "--mean: 1e-07 leaves almost no parent count between 1 and n = 5"},
        BadCase{"alpha",
                {"lhat", "@cells20.csv", "--region", unit, "--envelope", "9", "--alpha", "2"},
                2,
                "--alpha: must lie in (0, 1)"},
        BadCase{"rmin beyond rmax",
                {"lhat", "@cells20.csv", "--region", unit, "--envelope", "9", "--rmin", "0.3"},
                2,
                "--rmin: 0.3 leaves no bin"},
        BadCase{"test without envelope",
                {"lhat", "@cells20.csv", "--region", unit, "--test", "mad"},
                2,
                "need --envelope N"},
        // The same refusal from a worker thread of an envelope, with a plot requested.
        // Bins and regions L-hat cannot be computed for, refused before any
        // pair is visited, alike with and without an envelope.
        BadCase{"rmax leaves no bin",
                {"lhat", "@cells20.csv", "--region", unit, "--rmax", "100"},
                2,
                "--rmax: 100 leaves no bin: 100 bins of width 1 end their first bin beyond half"},
        BadCase{"rmax leaves no bin in envelope",
                {"lhat", "@cells20.csv", "--region", unit, "--rmax", "1e308", "--envelope", "19"},
                2,
                "--rmax: 1e+308 leaves no bin"},
        BadCase{"overflowing region",
                {"lhat", "@cells20.csv", "--region", "-1e300,1e300,0,1"},
                2,
                "--region: sides 2e+300 x 1 are too large for L-hat"},
        BadCase{"library limit in envelope",
                {"lhat", "@cells20.csv", "--region", unit, "--envelope", "2", "--model", "strauss",
                 "--c", "1e-300", "--r", "0.9", "--threads", "2", "--plot", "plot.svg"},
                1,
                "the Strauss simulation could not place a point: too many proposals were rejected"}),
    [](const auto &info) {
      // googletest allows only letters, digits and underscores in these names, so "file's name"
      // becomes file_s_name. The descriptions must still differ after the replacement, as
      // duplicate names are rejected.
      std::string name = info.param.what;
      for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// The same fixture without --clip is refused in the bad input cases for its point (0.5, 1.5). Here
// that point is dropped, the other two are analysed, and n counts those that are left.
TEST(Clip, DropsPointsOutsideTheRegion) {
  Sandbox box;
  auto r = box.run(
      {"lhat", fixture("outside.csv"), "--region", "0,1,0,1", "--clip", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(json::parse(r.out)["n"], 2);
  EXPECT_THAT(r.err, HasSubstr("dropped 1 point outside the region"));
}

}  // namespace

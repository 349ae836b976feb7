/*
 * Runs the summary-function commands in a Sandbox and judges them by exit status, output and error
 * text. The first test computes the same curves directly with SummaryEstimator and wants equal
 * doubles in each bin, so its settings and the flags it passes have to change together. The second
 * compares whole JSON outputs between thread counts. The last expects status 2 and a prefixed
 * message for requests whose options do not fit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "analysis/data_sets.h"
#include "analysis/summary.h"
#include "cli_runner.h"

namespace {

const std::string cells = std::string(HXPP_DATA) + "/cells.csv";

TEST(SummaryCommands, TablesAreTheLayersNumbers) {
  const auto p = analysis_test::read_data("cells");
  hxpp::analysis::SummarySettings s;
  s.bins.nbins = 20;
  s.bins.rmax = 0.2;
  s.nx = s.ny = 64;
  hxpp::analysis::SummaryEstimator e({0, 1, 0, 1}, nullptr, s);
  cli::Sandbox box;
  struct Row {
    const char *command;
    hxpp::analysis::SummaryKind kind;
    const char *column;
  } rows[] = {{"gest", hxpp::analysis::SummaryKind::G, "han"},
              {"fest", hxpp::analysis::SummaryKind::F, "km"},
              {"jest", hxpp::analysis::SummaryKind::J, "km"},
              {"pcf", hxpp::analysis::SummaryKind::g, "iso"}};
  for (const Row &r : rows) {
    std::vector<std::string> args{r.command, cells, "--region", "0,1,0,1", "--nbins", "20", "--rmax", "0.2"};
    // Only these two kinds are given --dimxy, which has to match s.nx and s.ny above; the other
    // two commands run without it.
    if (r.kind == hxpp::analysis::SummaryKind::F || r.kind == hxpp::analysis::SummaryKind::J)
      args.insert(args.end(), {"--dimxy", "64,64"});
    const cli::Result res = box.run(args);
    ASSERT_EQ(res.status, 0) << r.command << res.err;
    const auto want = e.estimate(r.kind, p.x.data(), p.y.data(), p.n());
    const auto got = cli::parse_csv(res.out).column(r.column);
    // The G row reads the "han" column, so it is held against want.han; the other rows compare
    // with want.value.
    const auto &w = r.kind == hxpp::analysis::SummaryKind::G ? want.han : want.value;
    // Stops the test on a length mismatch, because the loop indexes got by the size of w.
    ASSERT_EQ(got.size(), w.size()) << r.command;
    // NaN never equals NaN, so a bin that is NaN on both sides is skipped. NaN on one side only
    // still reaches EXPECT_EQ and fails.
    for (std::size_t b = 0; b < w.size(); ++b)
      if (!(std::isnan(got[b]) && std::isnan(w[b]))) {
        EXPECT_EQ(got[b], w[b]) << r.command << " bin " << b;
      }
  }
}

TEST(SummaryCommands, EnvelopeSameForEveryThreadCount) {
  cli::Sandbox box;
  std::string first;
  for (const char *threads : {"1", "3"}) {
    const cli::Result res = box.run({"envelope", cells, "--region", "0,1,0,1", "--functions", "L,G,F",
                                     "--envelope", "39", "--seed", "4", "--dimxy", "32,32",
                                     "--threads", threads, "--format", "json"});
    ASSERT_EQ(res.status, 0) << res.err;
    const auto j = nlohmann::json::parse(res.out);
    EXPECT_EQ(j["envelope"]["verdict"], "regular");
    EXPECT_TRUE(j["envelope"].contains("p_combined"));
    // The run with one thread sets the reference and matches itself; the run with three must then
    // reproduce it byte for byte.
    if (first.empty()) first = res.out;
    EXPECT_EQ(res.out, first);
  }
}

TEST(SummaryCommands, RefusesBadRequests) {
  cli::Sandbox box;
  const std::vector<std::vector<std::string>> bad{
      {"envelope", cells, "--region", "0,1,0,1", "--functions", "L,G"},  // no --envelope
      {"envelope", cells, "--region", "0,1,0,1", "--functions", "L,K", "--envelope", "9"},
      {"gest", cells, "--region", "0,1,0,1", "--estimator", "best"},
      {"fest", cells, "--region", "0,1,0,1", "--dimxy", "10"},
      {"fest", cells, "--region", "0,1,0,1", "--estimator", "han"},
      {"pcf", cells, "--region", "0,1,0,1", "--bandwidth", "-1"},
      {"gest", cells, "--region", "0,1,0,1", "--seed", "3"},  // a test option without --envelope
  };
  for (const auto &args : bad) {
    const cli::Result res = box.run(args);
    EXPECT_EQ(res.status, 2) << args[0] << " " << args.back() << ": " << res.err;
    EXPECT_NE(res.err.find("hxpp: "), std::string::npos);
  }
}

}  // namespace

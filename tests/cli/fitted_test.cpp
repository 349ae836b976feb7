// fit-cluster, and --bootstrap and --envelope of the fit commands: the same
// numbers as the analysis layer for one seed, on any number of threads, and
// their usage errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "analysis/bootstrap.h"
#include "analysis/two_stage.h"
#include "cli_runner.h"

namespace {

using cli::parse_csv;
using cli::Sandbox;
using json = nlohmann::json;
using ::testing::HasSubstr;
namespace a = hxpp::analysis;

std::string data(const char *name) { return std::string(HXPP_DATA) + "/" + name + ".csv"; }

struct Points {
  std::vector<double> x, y;
};

// The two columns are looked up by name and come from the same parse_csv that reads the tool's
// output, so these tests handle the input and the results alike.
Points read_points(const std::string &path) {
  const cli::Csv csv = parse_csv(cli::read_file(path));
  return {csv.column("x"), csv.column("y")};
}

// The settings have to mirror the command lines below, as the results are compared for equality.
// Region and n repeat what the tool is given. No range is passed to fit-cluster there, so the
// comparison also needs the tool's own default to come to 0.25.
a::FitSpec redwood_spec(const Points &p) {
  a::FitSpec s;
  s.kind = a::ModelKind::cluster;
  s.region = {0, 1, -1, 0};
  s.n = static_cast<std::int32_t>(p.x.size());
  s.contrast.lhat.rmax = 0.25;
  return s;
}

TEST(FitCluster, TheLayersFit) {
  Sandbox box;
  auto r = box.run({"fit-cluster", data("redwood"), "--region", "0,1,-1,0"});
  ASSERT_EQ(r.status, 0) << r.err;
  const cli::Csv csv = parse_csv(r.out);
  const Points p = read_points(data("redwood"));
  // Only the contrast part of the spec goes in here, since region and n are separate arguments.
  // The pointers refer to the vectors of p, which has to stay alive and unchanged during the call.
  const a::ClusterFit f =
      a::fit_cluster(a::Region{0, 1, -1, 0}, p.x.data(), p.y.data(),
                     static_cast<std::int32_t>(p.x.size()), redwood_spec(p).contrast);
  // Comparing the whole column with a one-element vector checks the number of rows as well as the
  // value. The equality is exact, so the printed text must carry enough digits to read back as the
  // same double.
  EXPECT_EQ(csv.column("mean"), std::vector<double>{f.mean});
  EXPECT_EQ(csv.column("radius"), std::vector<double>{f.radius});
  EXPECT_EQ(csv.column("at_bound"), std::vector<double>{0});
  EXPECT_THAT(r.err, HasSubstr("mean = "));
}

TEST(FitCluster, BootstrapAndTwoStageTestAsTheLayerOnAnyThreads) {
  Sandbox box;
  const std::vector<std::string> base{"fit-cluster", data("redwood"), "--region", "0,1,-1,0",
                                      "--bootstrap", "12", "--envelope", "19", "--seed", "5",
                                      "--format", "json"};
  // Each call extends its own copy of base, so the two runs differ in --threads alone. The status
  // is checked with EXPECT because ASSERT cannot be used in a function that returns a value.
  auto with_threads = [&](const char *t) {
    std::vector<std::string> args = base;
    args.insert(args.end(), {"--threads", t});
    auto r = box.run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(r.out);
  };
  // With 3 threads the 19 simulations cannot be shared out evenly, so the equality also covers an
  // uneven split.
  const json one = with_threads("1"), many = with_threads("3");
  EXPECT_EQ(one["parameters"], many["parameters"]);
  EXPECT_EQ(one["two_stage"], many["two_stage"]);
  const Points p = read_points(data("redwood"));
  const a::FitSpec spec = redwood_spec(p);
  hxpp::core::MtStream master(5);
  const a::BootstrapResult b = a::run_bootstrap(spec, p.x.data(), p.y.data(), master, 12);
  // A fatal check, as the entries are indexed just below: the mean first, the second parameter
  // after it.
  ASSERT_EQ(one["parameters"].size(), 2u);
  EXPECT_EQ(one["parameters"][0]["parameter"], "mean");
  EXPECT_EQ(one["parameters"][0]["se"].get<double>(), b.summary.parameters[0].se);
  EXPECT_EQ(one["parameters"][1]["upper"].get<double>(), b.summary.parameters[1].upper);
  a::TwoStageSpec t;
  t.fit = spec;
  t.lhat.rmax = 0.25;
  // A new stream from seed 5, not master again: the two-stage numbers have to be those of a stream
  // from which nothing has been drawn yet.
  hxpp::core::MtStream again(5);
  // The command names 19 once, with --envelope, and no --refits. Both counts are 19 here, so the
  // equality holds only if the tool's second count defaults to that as well.
  const a::TwoStageResult s = a::run_two_stage(t, p.x.data(), p.y.data(), again, 19, 19);
  EXPECT_EQ(one["two_stage"]["p_adjusted"].get<double>(), s.p_adjusted);
  EXPECT_EQ(one["two_stage"]["p_first_stage"].get<double>(), s.p_first);
  EXPECT_EQ(one["two_stage"]["verdict"], s.verdict.text);
}

TEST(FitStrauss, BootstrapTable) {
  Sandbox box;
  auto r = box.run({"fit-strauss", data("japanesepines"), "--region", "0,1,0,1", "--r", "0.07",
                    "--short", "--bootstrap", "10", "--seed", "2", "--level", "0.8"});
  ASSERT_EQ(r.status, 0) << r.err;
  const cli::Csv csv = parse_csv(r.out);
  EXPECT_EQ(csv.header, (std::vector<std::string>{"parameter", "estimate", "se", "lower",
                                                  "upper", "bootstrap_mean", "bias"}));
  // There is one row because r is given on the command line, which leaves c as the parameter to
  // estimate.
  ASSERT_EQ(csv.rows.size(), 1u);
  EXPECT_EQ(csv.rows[0][0], "c");
  // The order of the bounds is checked, not their values; the level 0.8 is seen in the summary
  // line as 80%.
  EXPECT_LE(csv.column("lower")[0], csv.column("upper")[0]);
  EXPECT_THAT(r.err, HasSubstr("80% percentile interval"));
}

TEST(Fitted, UsageErrors) {
  Sandbox box;
  // Status 2 goes with options that are wrong in themselves or lack a companion. Status 1 goes
  // with a well-formed command that the data defeat, as when --fit-rmax 0.05 finds no pair in
  // cells.
  struct Case {
    std::vector<std::string> args;
    int status;
    const char *message;
  } cases[] = {
      {{"fit-cluster", data("redwood"), "--region", "0,1,-1,0", "--level", "0.9"}, 2,
       "--level needs --bootstrap"},
      {{"fit-cluster", data("redwood"), "--region", "0,1,-1,0", "--refits", "9"}, 2,
       "need --envelope"},
      {{"fit-strauss", data("redwood"), "--region", "0,1,-1,0", "--r", "0.07", "--seed", "1"}, 2,
       "--seed needs"},
      {{"fit-strauss", data("redwood"), "--region", "0,1,-1,0", "--r", "0.07", "--short"}, 2,
       "--short needs"},
      {{"fit-cluster", data("redwood"), "--region", "0,1,-1,0", "--q", "0"}, 2, "--q: 0 must lie in (0, 10]"},
      {{"fit-cluster", data("cells"), "--region", "0,1,0,1", "--fit-rmax", "0.05"}, 1,
       "no pair of points"},
      {{"fit-cluster", data("redwood"), "--region", "0,1,-1,0", "--bootstrap", "1"}, 2,
       "--bootstrap"},
  };
  for (const Case &c : cases) {
    auto r = box.run(c.args);
    EXPECT_EQ(r.status, c.status) << c.message << ": " << r.err;
    EXPECT_THAT(r.err, HasSubstr(c.message));
  }
}

}  // namespace

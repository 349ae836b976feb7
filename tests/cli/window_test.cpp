// The command line with --window: GeoJSON and CSV windows, patterns and
// L-hat in them as the analysis layer gives them, and the refusals.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "analysis/analysis.h"
#include "cli_runner.h"

namespace {

using cli::fixture;
using cli::Sandbox;
using nlohmann::json;
namespace a = hxpp::analysis;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before a command reads it. A file that cannot be opened is not reported here.
void write(const std::string &path, const std::string &text) { std::ofstream(path) << text; }

// The unit square without its upper right quarter, as one ring of six vertices. It has to describe
// the same window as l_window.geojson, since results from the two are compared for equality.
a::Window l_window() {
  return a::make_window({0, 1, 1, 0.5, 0.5, 0}, {0, 0, 0.5, 0.5, 1, 1}, {6});
}

// The unit square with a hole from 0.3 to 0.6 in x and 0.4 to 0.7 in y. Both rings lie end to end
// in the coordinate arrays and {4, 4} tells where the first stops. The area is 1 - 0.3 * 0.3 =
// 0.91, which the L-hat test relies on.
a::Window holed_window() {
  return a::make_window({0, 1, 1, 0, 0.3, 0.6, 0.6, 0.3}, {0, 0, 1, 1, 0.4, 0.4, 0.7, 0.7}, {4, 4});
}

// Each case is given twice, as command-line arguments and as the library's own values, and the 50
// points must agree exactly. A changed parameter therefore has to be changed in both places.
TEST(Window, SimulateDrawsTheAnalysisLayersPatternInTheWindow) {
  struct Case {
    std::string file;
    a::Window window;
    const char *model;
    std::vector<std::string> params;
    a::Model m;
  };
  a::Model strauss;
  strauss.kind = a::ModelKind::strauss;
  strauss.c = 0.5;
  strauss.r = 0.05;
  Case cases[] = {{fixture("l_window.geojson"), l_window(), "uniform", {}, a::Model{}},
                  {fixture("holed_window.csv"), holed_window(), "strauss",
                   {"--c", "0.5", "--r", "0.05"}, strauss}};
  for (const Case &c : cases) {
    Sandbox box;
    std::vector<std::string> args{"simulate", c.model, "--n", "50", "--window", c.file, "--seed", "7",
                                  "--format", "json"};
    args.insert(args.end(), c.params.begin(), c.params.end());
    auto r = box.run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const json doc = json::parse(r.out);
    std::vector<double> x(50), y(50);
    // The stream and the generator state are both made afresh from 7 for each case, to match a new
    // command run with --seed 7. Carrying them over would start the second case at another place
    // in the sequence.
    hxpp::core::MtStream stream(7);
    std::int32_t state = a::builtin_state(7);
    a::WindowWork work;
    a::simulate_into(c.m, c.window, stream, state, 50, x.data(), y.data(), work);
    // The loop below reads 50 entries from the document, so a wrong count ends the test first.
    ASSERT_EQ(doc["points"].size(), 50u);
    for (std::size_t i = 0; i < 50; ++i) {
      EXPECT_EQ(doc["points"][i]["x"].get<double>(), x[i]) << c.file;
      EXPECT_EQ(doc["points"][i]["y"].get<double>(), y[i]) << c.file;
    }
  }
}

TEST(Window, SimulatePlotDrawsThePatternInTheWindowsOutline) {
  Sandbox box;
  auto r = box.run({"simulate", "uniform", "--n", "30", "--window", fixture("holed_window.csv"),
                    "--seed", "1", "--plot", box.path("p.svg"), "-o", box.path("p.csv")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string svg = cli::read_file(box.path("p.svg"));
  EXPECT_EQ(cli::xml_problem(svg), "");
  EXPECT_NE(svg.find("<path"), std::string::npos);
  // Under the even-odd fill rule a ring inside another is left unfilled, whichever way its
  // vertices run.
  EXPECT_NE(svg.find("evenodd"), std::string::npos) << "the pond is a hole of the outline";
}

TEST(Window, LhatIsTheWindowEstimate) {
  Sandbox box;
  auto sim = box.run({"simulate", "uniform", "--n", "80", "--window", fixture("holed_window.csv"),
                      "--seed", "3", "-o", box.path("pts.csv")});
  ASSERT_EQ(sim.status, 0) << sim.err;
  auto r = box.run({"lhat", box.path("pts.csv"), "--window", fixture("holed_window.csv"), "--format",
                    "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json doc = json::parse(r.out);
  // Compared within a few units in the last place, because an area summed from coordinates such as
  // 0.3 and 0.7 need not round to the literal 0.91.
  EXPECT_DOUBLE_EQ(doc["window"]["area"].get<double>(), 0.91);
  EXPECT_EQ(doc["window"]["rings"].get<int>(), 2);
  // The points are read back from the file the lhat command was given, so both sides start from
  // the same written decimals and not from the simulation's values in memory.
  const cli::Csv pts = cli::parse_csv(cli::read_file(box.path("pts.csv")));
  const std::vector<double> x = pts.column("x"), y = pts.column("y");
  // The command is given no options for bins or distance, so these settings have to equal its
  // defaults for the curves to agree.
  const a::Lhat l = a::estimate_lhat(holed_window(), x.data(), y.data(), 80,
                                     {a::default_nbins, 0.25, true});
  ASSERT_EQ(doc["lhat"].size(), l.lhat.size());
  for (std::size_t b = 0; b < l.lhat.size(); ++b) EXPECT_EQ(doc["lhat"][b]["lhat"].get<double>(), l.lhat[b]);
}

TEST(Window, FitStraussIsTheWindowFit) {
  Sandbox box;
  auto sim = box.run({"simulate", "strauss", "--c", "0.3", "--r", "0.05", "--n", "120", "--window",
                      fixture("l_window.geojson"), "--seed", "4", "-o", box.path("pts.csv")});
  ASSERT_EQ(sim.status, 0) << sim.err;
  auto r = box.run({"fit-strauss", box.path("pts.csv"), "--window", fixture("l_window.geojson"),
                    "--r", "0.05", "--ng", "40", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const cli::Csv pts = cli::parse_csv(cli::read_file(box.path("pts.csv")));
  const std::vector<double> x = pts.column("x"), y = pts.column("y");
  // Repeats the count, r and ng of the two commands above; the fitted c is then compared without
  // tolerance.
  const a::StraussFit f = a::fit_strauss(l_window(), x.data(), y.data(), 120, 0.05, 40);
  EXPECT_EQ(json::parse(r.out)["fit"][0]["c"].get<double>(), f.c);
  // The seed and parameters have to keep giving a pattern whose fit reports a sign change. Another
  // seed could fail here even while the command and the library agree.
  EXPECT_TRUE(f.sign_change);
}

TEST(Window, RefusalsNameTheirCause) {
  Sandbox box;
  write(box.path("point.geojson"), R"({"type": "Point", "coordinates": [0, 0]})");
  write(box.path("two.csv"), "x,y\n0,0\n1,1\n");
  // Ring a comes back in the last row after ring b has begun, so its vertices are not in one run.
  write(box.path("split.csv"), "x,y,ring\n0,0,a\n1,0,a\n1,1,a\n2,2,b\n3,2,b\n3,3,b\n0,1,a\n");
  // Two unit squares, x from 0 to 1 and from 2 to 3, with a gap between them.
  write(box.path("multi.geojson"),
        R"({"type": "MultiPolygon", "coordinates": [[[[0,0],[1,0],[1,1],[0,1]]], [[[2,0],[3,0],[3,1],[2,1]]]]})");
  write(box.path("outside.csv"), "x,y\n0.2,0.2\n0.8,0.8\n");
  // The point (1.5, 0.5) lies in the gap between the squares but inside their common bounding box,
  // so a test against the box alone would accept it.
  write(box.path("between.csv"), "x,y\n0.2,0.2\n1.5,0.5\n2.5,0.5\n");
  // Status 2 goes with region options that are missing or clash, status 1 with files whose content
  // is refused. The error is matched as a part of the output, so paths printed before it do not
  // matter.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string error;
  } cases[] = {
      {{"simulate", "uniform", "--n", "5"}, 2, "give the study region with --region or --window"},
      {{"simulate", "uniform", "--n", "5", "--region", "0,1,0,1", "--window", fixture("l_window.geojson")},
       2, "--region and --window exclude each other"},
      {{"simulate", "uniform", "--n", "5", "--window", box.path("point.geojson")}, 1,
       "GeoJSON type 'Point' is not a Polygon or MultiPolygon"},
      {{"simulate", "uniform", "--n", "5", "--window", box.path("two.csv")}, 1,
       "window: Each ring needs at least 3 vertices"},
      {{"simulate", "uniform", "--n", "5", "--window", box.path("split.csv")}, 1,
       "ring 'a' continues after another ring"},
      {{"lhat", box.path("outside.csv"), "--window", fixture("l_window.geojson")}, 1,
       "outside.csv:3: point (0.8, 0.8) lies outside the window"},
      {{"lhat", box.path("between.csv"), "--window", box.path("multi.geojson")}, 1,
       "between.csv:3: point (1.5, 0.5) lies outside the window"},
  };
  for (const Case &c : cases) {
    auto r = box.run(c.args);
    EXPECT_EQ(r.status, c.status) << c.error << ": " << r.err;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
  // Two islands: both rings, both areas.
  write(box.path("islands.csv"), "x,y\n0.2,0.2\n2.5,0.5\n2.6,0.6\n");
  auto islands = box.run({"lhat", box.path("islands.csv"), "--window", box.path("multi.geojson"),
                          "--format", "json"});
  ASSERT_EQ(islands.status, 0) << islands.err;
  // Each square has area 1 and the sum 2 is exact in doubles, so plain equality will do.
  EXPECT_EQ(json::parse(islands.out)["window"]["area"].get<double>(), 2.0);
  // The same file was refused above; with --clip the point at (0.8, 0.8) is dropped and counted
  // instead.
  auto clipped = box.run({"lhat", box.path("outside.csv"), "--window", fixture("l_window.geojson"),
                          "--clip"});
  EXPECT_NE(clipped.err.find("dropped 1 point outside the window"), std::string::npos) << clipped.err;
}

}  // namespace

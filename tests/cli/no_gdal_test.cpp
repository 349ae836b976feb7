// A build without GDAL: GIS files, GIS output and a GeoJSON crs member are
// refused, each with one line that says GDAL is needed; nothing is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace {

// Gives an hxpp built without GDAL input and output that need it, and checks the status, the
// message and that the message is a single line. The one test writes four small inputs, then works
// through a table of commands: an input that cannot be read expects status 1, an output format
// that cannot be written expects 2. Files are written in binary mode so that NUL bytes survive.
void write(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(NoGdal, GisInputAndOutputAreRefused) {
  cli::Sandbox box;
  // The explicit length keeps the NULs: 15 characters, the three written out and the literal's own
  // terminator make 19.
  write(box.path("pts.gpkg"), std::string("SQLite format 3\0\0\0", 19));
  write(box.path("pts.geojson"),
        R"({"type": "FeatureCollection", "features": [{"type": "Feature", "geometry": )"
        R"({"type": "Point", "coordinates": [0.5, 0.5]}, "properties": {}}]})");
  write(box.path("wkt.csv"), "WKT,id\n\"POINT (0.5 0.5)\",1\n");
  // Apart from its crs member this is a plain unit square, so that member is the reason for the
  // refusal.
  write(box.path("crs.geojson"),
        R"({"type": "Polygon", "crs": {"type": "name", "properties": {"name": "EPSG:32633"}}, )"
        R"("coordinates": [[[0,0],[1,0],[1,1],[0,1],[0,0]]]})");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string error;
  } cases[] = {
      {{"lhat", box.path("pts.gpkg"), "--region", "0,1,0,1"}, 1, "needs hxpp built with GDAL"},
      {{"lhat", box.path("pts.geojson"), "--region", "0,1,0,1"}, 1, "needs hxpp built with GDAL"},
      {{"lhat", box.path("wkt.csv"), "--region", "0,1,0,1"}, 1, "needs hxpp built with GDAL"},
      {{"simulate", "uniform", "--n", "5", "--window", box.path("crs.geojson")}, 1,
       "has a crs member, which this hxpp (built without GDAL) cannot read"},
      {{"simulate", "uniform", "--n", "5", "--region", "0,1,0,1", "--format", "gpkg", "-o",
        box.path("out.gpkg")},
       2, "--format gpkg needs hxpp built with GDAL"},
      {{"simulate", "uniform", "--n", "5", "--region", "0,1,0,1", "-o", box.path("out.geojson")},
       2, "--format geojson needs hxpp built with GDAL"},
  };
  for (const Case &c : cases) {
    auto r = box.run(c.args);
    EXPECT_EQ(r.status, c.status) << c.error << ": " << r.err;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // A file that does not exist cannot be opened, so good() is false.
  EXPECT_FALSE(std::ifstream(box.path("out.gpkg")).good());
  EXPECT_FALSE(std::ifstream(box.path("out.geojson")).good());
}

}  // namespace

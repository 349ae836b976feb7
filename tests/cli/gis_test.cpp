// GIS files through GDAL: fixtures made here by ogr2ogr from the shipped CSV
// data, in every format the tool promises, give the numbers of the CSV
// route bit for bit; CRSs, layers and filters; the bad files, each refused
// with one clear line and nothing written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli_runner.h"

namespace {

using cli::fixture;
using cli::Sandbox;
using nlohmann::json;

// The temporary stream closes at the end of the statement, so the text is on disk before a later
// command reads the file.
void write(const std::string &path, const std::string &text) { std::ofstream(path) << text; }

// Within single quotes the shell takes every character literally, so the space in "ESRI Shapefile"
// and the > in "x > 5" arrive unchanged. A quote itself must close the string, be escaped and
// reopen it: it's becomes 'it'\''s'.
std::string quoted(const std::string &s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// ogr2ogr with the arguments; the test fails when it does.
void ogr2ogr(const std::vector<std::string> &args) {
  std::string cmd = OGR2OGR;
  for (const auto &a : args) cmd += " " + quoted(a);
  cmd += " 2>&1";
  // A fatal failure leaves this helper only. The calling test goes on and will usually fail again
  // on the file that was not made, so the first message, with the command in it, is the one to
  // read.
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

struct Format {
  const char *driver, *extension;
};
// The order matters: tests pick formats[0] for GeoPackage and formats[2] for GeoJSON by index.
const Format formats[] = {
    {"GPKG", "gpkg"}, {"ESRI Shapefile", "shp"}, {"GeoJSON", "geojson"}, {"FlatGeobuf", "fgb"}};

// The CSV's x and y columns as points of a layer of the format, in crs.
std::string points_file(const Sandbox &box, const std::string &csv, const Format &f,
                        const std::string &name, const std::string &crs = "EPSG:32633") {
  // The name serves as both file stem and layer name, and tests count on that: "pts" gives
  // pts.gpkg with the layer pts that the error messages quote.
  const std::string out = box.path(name + "." + f.extension);
  // -a_srs labels the coordinates with the CRS without transforming them, which the comparison
  // with the CSV route needs. The two -oo options tell GDAL's CSV reader which columns make the
  // point. The output comes before the input in ogr2ogr's arguments.
  ogr2ogr({"-f", f.driver, "-a_srs", crs, "-oo", "X_POSSIBLE_NAMES=x", "-oo", "Y_POSSIBLE_NAMES=y",
           "-nln", name, out, csv});
  return out;
}

// Polygons given as WKT, one feature a row, as a layer of the format.
std::string polygon_file(const Sandbox &box, const std::vector<std::string> &wkt, const Format &f,
                         const std::string &name, const std::string &crs = "EPSG:32633") {
  std::string csv = "WKT,id\n";
  // The WKT is quoted because it contains commas. The intermediate file stays in the sandbox under
  // name_wkt.csv, and the window test reads it again as a window of its own.
  for (std::size_t i = 0; i < wkt.size(); ++i) csv += "\"" + wkt[i] + "\"," + std::to_string(i) + "\n";
  write(box.path(name + "_wkt.csv"), csv);
  const std::string out = box.path(name + "." + f.extension);
  ogr2ogr({"-f", f.driver, "-a_srs", crs, "-nln", name, out, box.path(name + "_wkt.csv")});
  return out;
}

// The analysis fields of an output: everything but the names of the input
// files and their CRS, which the CSV route does not have.
json numbers(const std::string &out) {
  json j = json::parse(out);
  // Erasing a key that is absent does nothing, so one list serves both routes. The whole window
  // object goes, its area and ring count included; a test about those has to read them from the
  // parsed output.
  for (const char *k : {"pattern", "window", "crs", "unit"}) j.erase(k);
  return j;
}

// The hole runs counter-clockwise here: it is read clockwise.
const std::string holed = "POLYGON ((0 0,1 0,1 1,0 1,0 0),(0.3 0.4,0.6 0.4,0.6 0.7,0.3 0.7,0.3 0.4))";
// Two unit squares with a gap between x = 1 and x = 2. They share no edge, so as a window they
// remain two separate rings.
const std::string part_a = "POLYGON ((0 0,1 0,1 1,0 1,0 0))";
const std::string part_b = "POLYGON ((2 0,3 0,3 1,2 1,2 0))";
// One feature: the holed square and a second part.
const std::string holed_multi =
    "MULTIPOLYGON (((0 0,1 0,1 1,0 1,0 0),(0.3 0.4,0.6 0.4,0.6 0.7,0.3 0.7,0.3 0.4)),"
    "((2 0,3 0,3 1,2 1,2 0)))";

TEST(Gis, PointsOfEveryFormatGiveTheCsvRoutesNumbers) {
  Sandbox box;
  for (const char *data : {"cells", "redwood"}) {
    const std::string csv = std::string(HXPP_DATA) + "/" + data + ".csv";
    // The redwood points have y between -1 and 0, so each data set needs its own region.
    const std::string region = std::string(data) == "cells" ? "0,1,0,1" : "0,1,-1,0";
    auto ref = box.run({"lhat", csv, "--region", region, "--envelope", "19", "--seed", "5",
                        "--format", "json"});
    ASSERT_EQ(ref.status, 0) << ref.err;
    // A CSV with a WKT column and no x or y goes through GDAL too.
    const cli::Csv table = cli::parse_csv(cli::read_file(csv));
    // The coordinates are copied as the text of the CSV fields and never pass through a double
    // here, so both routes start from the same decimals.
    std::string wkt = "WKT,id\n";
    for (std::size_t i = 0; i < table.rows.size(); ++i)
      wkt += "\"POINT (" + table.rows[i][0] + " " + table.rows[i][1] + ")\"," + std::to_string(i) + "\n";
    write(box.path(std::string(data) + "_wkt.csv"), wkt);
    auto w = box.run({"lhat", box.path(std::string(data) + "_wkt.csv"), "--region", region,
                      "--envelope", "19", "--seed", "5", "--format", "json"});
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(numbers(w.out), numbers(ref.out)) << "CSV with WKT";
    for (const Format &f : formats) {
      // For GPKG this leaves cells.gpkg or redwood.gpkg in the sandbox, which the two loops after
      // this one open.
      const std::string file = points_file(box, csv, f, data);
      auto r = box.run({"lhat", file, "--region", region, "--envelope", "19", "--seed", "5",
                        "--format", "json"});
      ASSERT_EQ(r.status, 0) << f.driver << ": " << r.err;
      EXPECT_EQ(numbers(r.out), numbers(ref.out)) << f.driver;
      const json doc = json::parse(r.out);
      EXPECT_EQ(doc["crs"], "EPSG:32633") << f.driver;
      EXPECT_EQ(doc["unit"], "metre") << f.driver;
    }
    // The fits and the other summary functions read GIS points as lhat does.
    const std::string gpkg = box.path(std::string(data) + ".gpkg");
    // The reference run takes the CSV, then the pattern argument alone is replaced by the
    // GeoPackage. All other options are therefore identical by construction.
    for (const char *fit : {"fit-strauss", "fit-cluster", "gest", "pcf"}) {
      std::vector<std::string> args{fit, csv, "--region", region, "--format", "json"};
      if (std::string(fit) == "fit-strauss") args.insert(args.end(), {"--r", "0.07"});
      auto a = box.run(args);
      args[1] = gpkg;
      auto b = box.run(args);
      ASSERT_EQ(b.status, 0) << fit << ": " << b.err;
      EXPECT_EQ(numbers(b.out), numbers(a.out)) << fit;
      EXPECT_EQ(json::parse(b.out)["unit"], "metre") << fit;
    }
    // The summary lines name the unit of t.
    for (const char *fn : {"lhat", "gest"}) {
      // With -o the table goes to a file, and the summary is looked for on stderr.
      auto r = box.run({fn, gpkg, "--region", region, "-o", box.path("out.csv")});
      ASSERT_EQ(r.status, 0) << fn << ": " << r.err;
      EXPECT_NE(r.err.find("t in metre, EPSG:32633 (WGS 84 / UTM zone 33N)"), std::string::npos)
          << fn << ": " << r.err;
    }
  }
}

TEST(Gis, WindowsOfEveryFormatGiveTheCsvRoutesNumbers) {
  Sandbox box;
  // The outer ring counter-clockwise and the hole clockwise, as GIS files
  // are read, so that both routes see the same vertices in the same order.
  write(box.path("holed.csv"),
        "x,y,ring\n0,0,o\n1,0,o\n1,1,o\n0,1,o\n0.3,0.4,h\n0.3,0.7,h\n0.6,0.7,h\n0.6,0.4,h\n");
  // CSV rings list each corner once, whereas WKT rings repeat the first point at the end. Both
  // have to arrive as the same four vertices. The ring column separates one ring from the next.
  write(box.path("parts.csv"),
        "x,y,ring\n0,0,a\n1,0,a\n1,1,a\n0,1,a\n2,0,b\n3,0,b\n3,1,b\n2,1,b\n");
  write(box.path("multi.csv"),
        "x,y,ring\n0,0,o\n1,0,o\n1,1,o\n0,1,o\n0.3,0.4,h\n0.3,0.7,h\n0.6,0.7,h\n0.6,0.4,h\n"
        "2,0,b\n3,0,b\n3,1,b\n2,1,b\n");
  // The name ties the pieces together: name.csv, written above, is the reference window, and the
  // WKT beside it describes the same region for the GIS files.
  struct Case {
    std::string name;
    std::vector<std::string> wkt;
  } cases[] = {{"holed", {holed}}, {"parts", {part_a, part_b}}, {"multi", {holed_multi}}};
  for (const Case &c : cases) {
    const std::string csv_window = box.path(c.name + ".csv");
    // The pattern is simulated in the CSV window, so its points lie inside the region and the file
    // doubles as the expected output of the simulations below. pts.csv is replaced for each case.
    auto sim = box.run({"simulate", "strauss", "--c", "0.5", "--r", "0.05", "--n", "60", "--window",
                        csv_window, "--seed", "3", "-o", box.path("pts.csv")});
    ASSERT_EQ(sim.status, 0) << sim.err;
    auto lhat = box.run({"lhat", box.path("pts.csv"), "--window", csv_window, "--envelope", "19",
                         "--seed", "2", "--format", "json"});
    auto fit = box.run({"fit-strauss", box.path("pts.csv"), "--window", csv_window, "--r", "0.05",
                        "--ng", "20", "--format", "json"});
    ASSERT_EQ(lhat.status, 0) << lhat.err;
    ASSERT_EQ(fit.status, 0) << fit.err;
    // The same points with a stated CRS: each format's own way of writing
    // EPSG:32633 (a Shapefile's .prj) is the same CRS.
    const std::string stated = points_file(box, box.path("pts.csv"), formats[0], c.name + "_pts");
    for (const Format &f : formats) {
      const std::string w = polygon_file(box, c.wkt, f, c.name);
      // Comparing addresses singles out the first format. The WKT file has the same content
      // whichever format is being made, so one check per case is enough.
      if (&f == &formats[0]) {  // the WKT CSV the fixtures are made from
        auto s = box.run({"lhat", box.path("pts.csv"), "--window", box.path(c.name + "_wkt.csv"),
                          "--envelope", "19", "--seed", "2", "--format", "json"});
        ASSERT_EQ(s.status, 0) << s.err;
        EXPECT_EQ(numbers(s.out), numbers(lhat.out)) << c.name << " CSV with WKT";
      }
      // The comparison is of the output text, character by character. Seed and parameters are
      // those of the run that wrote pts.csv, so the simulation must come out the same from the
      // window read through GDAL.
      auto s = box.run({"simulate", "strauss", "--c", "0.5", "--r", "0.05", "--n", "60",
                        "--window", w, "--seed", "3"});
      EXPECT_EQ(s.out, cli::read_file(box.path("pts.csv"))) << c.name << " " << f.driver;
      // The points as CSV state no CRS and take the window's.
      auto l = box.run({"lhat", box.path("pts.csv"), "--window", w, "--envelope", "19", "--seed",
                        "2", "--format", "json"});
      ASSERT_EQ(l.status, 0) << l.err;
      EXPECT_EQ(numbers(l.out), numbers(lhat.out)) << c.name << " " << f.driver;
      EXPECT_NE(l.err.find("pts.csv states no CRS: taken to be in EPSG:32633"), std::string::npos)
          << l.err;
      // Here both files state a CRS, so the two have to be recognised as equal although the
      // formats may store it differently. The run above had one CRS only and nothing to compare.
      auto both = box.run({"lhat", stated, "--window", w, "--envelope", "19", "--seed", "2",
                           "--format", "json"});
      ASSERT_EQ(both.status, 0) << both.err;
      EXPECT_EQ(numbers(both.out), numbers(lhat.out)) << c.name << " " << f.driver;
      auto g = box.run({"fit-strauss", box.path("pts.csv"), "--window", w, "--r", "0.05", "--ng",
                        "20", "--format", "json"});
      EXPECT_EQ(numbers(g.out), numbers(fit.out)) << c.name << " " << f.driver;
    }
  }
}

TEST(Gis, TouchingFeaturesAreUnited) {
  Sandbox box;
  // The first two squares share the edge x = 1 and the third lies wholly inside the first. Their
  // union is a plain 2 by 1 rectangle.
  const std::string w = polygon_file(
      box, {part_a, "POLYGON ((1 0,2 0,2 1,1 1,1 0))", "POLYGON ((0.2 0.2,0.8 0.2,0.8 0.8,0.2 0.8,0.2 0.2))"},
      formats[0], "tiles");
  write(box.path("p.csv"), "x,y\n0.5,0.5\n1.5,0.5\n1.2,0.9\n");
  auto r = box.run({"lhat", box.path("p.csv"), "--window", w, "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json doc = json::parse(r.out);
  // Taking the inner square as a hole would give 2 - 0.36 = 1.64, and adding the areas up would
  // give 2.36. Only the union gives 2, and only a dissolved common edge leaves one ring.
  EXPECT_EQ(doc["window"]["area"].get<double>(), 2.0) << "the inner square is no hole";
  EXPECT_EQ(doc["window"]["rings"].get<int>(), 1);
}

TEST(Gis, LayersAndAttributeFilters) {
  Sandbox box;
  const std::string gpkg = box.path("two.gpkg");
  // The file made is two.gpkg, the path that gpkg already holds, with a first layer also called
  // two.
  points_file(box, std::string(HXPP_DATA) + "/cells.csv", formats[0], "two");
  // -update opens the existing GeoPackage and adds the layer to it, so that the file ends up with
  // two.
  ogr2ogr({"-update", "-a_srs", "EPSG:32633", "-oo", "X_POSSIBLE_NAMES=x", "-oo",
           "Y_POSSIBLE_NAMES=y", "-nln", "redwood", gpkg, std::string(HXPP_DATA) + "/redwood.csv"});
  // This region covers both data sets, so the points of neither layer give a reason to refuse: the
  // missing choice of layer is what is tested.
  auto many = box.run({"lhat", gpkg, "--region", "0,1,-1,1", "-o", box.path("out.csv")});
  EXPECT_EQ(many.status, 1);
  EXPECT_NE(many.err.find("holds 2 layers (two, redwood): choose one with --layer"),
            std::string::npos)
      << many.err;
  auto ref = box.run({"lhat", std::string(HXPP_DATA) + "/redwood.csv", "--region", "0,1,-1,0"});
  auto picked = box.run({"lhat", gpkg, "--layer", "redwood", "--region", "0,1,-1,0"});
  ASSERT_EQ(picked.status, 0) << picked.err;
  EXPECT_EQ(picked.out, ref.out);

  // The filter keeps the rows with x < 0.5, as a CSV of those rows does.
  const cli::Csv cells = cli::parse_csv(cli::read_file(std::string(HXPP_DATA) + "/cells.csv"));
  std::string west = "x,y\n";
  // The number is parsed only to decide on the row. The text written is the original one, so the
  // reference has the same decimals as the filtered layer.
  for (const auto &row : cells.rows)
    if (std::stod(row[0]) < 0.5) west += row[0] + "," + row[1] + "\n";
  write(box.path("west.csv"), west);
  auto west_ref = box.run({"lhat", box.path("west.csv"), "--region", "0,1,0,1"});
  // The filter works on attributes, so x is the field carried over from the CSV, not the
  // coordinate of the geometry.
  auto filtered = box.run({"lhat", gpkg, "--layer", "two", "--where", "x < 0.5", "--region", "0,1,0,1"});
  ASSERT_EQ(filtered.status, 0) << filtered.err;
  EXPECT_EQ(filtered.out, west_ref.out);
}

TEST(Gis, SimulateWritesGisFilesInTheWindowsCrs) {
  Sandbox box;
  // A CRS other than the helpers' default, so that finding it in the output shows that it came
  // from the window.
  const std::string w = polygon_file(box, {holed}, formats[0], "plot", "EPSG:25832");
  auto csv = box.run({"simulate", "uniform", "--n", "40", "--window", w, "--seed", "9", "-o",
                      box.path("sim.csv")});
  ASSERT_EQ(csv.status, 0) << csv.err;
  auto ref = box.run({"lhat", box.path("sim.csv"), "--window", w, "--format", "json"});
  for (const char *format : {"gpkg", "geojson"}) {
    const std::string out = box.path(std::string("sim.") + format);
    auto r = box.run({"simulate", "uniform", "--n", "40", "--window", w, "--seed", "9", "--format",
                      format, "-o", out});
    ASSERT_EQ(r.status, 0) << r.err;
    auto l = box.run({"lhat", out, "--window", w, "--format", "json"});
    ASSERT_EQ(l.status, 0) << l.err;
    // An empty stderr rules out the note given for points that state no CRS, so the simulated file
    // must carry the CRS itself.
    EXPECT_EQ(l.err, "") << "the points state the window's CRS";
    EXPECT_EQ(json::parse(l.out)["crs"], "EPSG:25832") << format;
    // The points have been written to a GIS file and read back, and still give the numbers of the
    // CSV written with the same seed. No coordinate may be rounded on the way.
    EXPECT_EQ(numbers(l.out), numbers(ref.out)) << format;
    // Without --format the extension chooses it.
    const std::string named = box.path(std::string("named.") + format);
    // Only the file name says which format is wanted here; the run is otherwise the one above.
    ASSERT_EQ(box.run({"simulate", "uniform", "--n", "40", "--window", w, "--seed", "9", "-o",
                       named}).status, 0);
    auto n = box.run({"lhat", named, "--window", w, "--format", "json"});
    ASSERT_EQ(n.status, 0) << n.err;
    EXPECT_EQ(numbers(n.out), numbers(ref.out)) << format;
  }
  // Without an output file a GeoPackage is refused as a usage error, status 2. The region is
  // valid, so the missing --output is the only thing to complain about.
  auto no_file = box.run({"simulate", "uniform", "--n", "4", "--region", "0,1,0,1", "--format", "gpkg"});
  EXPECT_EQ(no_file.status, 2);
  EXPECT_NE(no_file.err.find("--format gpkg needs --output FILE"), std::string::npos) << no_file.err;
}

TEST(Gis, ZIsDroppedWithANote) {
  Sandbox box;
  write(box.path("z.csv"),
        "WKT,id\n\"POINT Z (0.2 0.3 5)\",1\n\"POINT Z (0.7 0.6 8)\",2\n\"POINT Z (0.4 0.9 1)\",3\n");
  ogr2ogr({"-f", "GPKG", "-a_srs", "EPSG:32633", box.path("z.gpkg"), box.path("z.csv")});
  write(box.path("flat.csv"), "x,y\n0.2,0.3\n0.7,0.6\n0.4,0.9\n");
  auto r = box.run({"lhat", box.path("z.gpkg"), "--region", "0,1,0,1"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Only stdout is compared with the flat run, since the note about the dropped values goes to
  // stderr.
  EXPECT_EQ(r.out, box.run({"lhat", box.path("flat.csv"), "--region", "0,1,0,1"}).out);
  EXPECT_NE(r.err.find("Z and M values dropped"), std::string::npos) << r.err;
  // A window's Z too: the region of its x and y.
  write(box.path("zw.csv"), "WKT,id\n\"POLYGON Z ((0 0 1,1 0 2,1 1 3,0 1 4,0 0 1))\",1\n");
  ogr2ogr({"-f", "GPKG", "-a_srs", "EPSG:32633", box.path("zw.gpkg"), box.path("zw.csv")});
  auto w = box.run({"lhat", box.path("flat.csv"), "--window", box.path("zw.gpkg"), "--format",
                    "json"});
  ASSERT_EQ(w.status, 0) << w.err;
  // The corners have heights 1 to 4, so an area measured on the surface would exceed 1. Exactly 1
  // is the area of the square in x and y.
  EXPECT_EQ(json::parse(w.out)["window"]["area"].get<double>(), 1.0);
  EXPECT_NE(w.err.find("zw.gpkg: Z and M values dropped"), std::string::npos) << w.err;
}

TEST(Gis, BadFilesAreRefusedAndNothingIsWritten) {
  Sandbox box;
  const std::string cells = std::string(HXPP_DATA) + "/cells.csv";
  const std::string pts = points_file(box, cells, formats[0], "pts");
  // The coordinates are those of pts.gpkg and only the label differs, so a refusal with the window
  // can come only from comparing the CRSs.
  const std::string pts32 = points_file(box, cells, formats[0], "pts32", "EPSG:32632");
  // The same file also stands in as a window below. It holds points, yet the message expected
  // there is about the CRS, so that has to be reported ahead of the geometry type.
  const std::string geographic = points_file(box, cells, formats[2], "degrees", "EPSG:4326");
  const std::string window = polygon_file(box, {holed}, formats[0], "win");
  // A GeoPackage cut short: its header survives, its pages do not.
  const std::string gpkg = cli::read_file(pts);
  write(box.path("corrupt.gpkg"), gpkg.substr(0, gpkg.size() / 3));
  write(box.path("lines.csv"), "WKT,id\n\"LINESTRING (0 0,1 1)\",1\n");
  ogr2ogr({"-f", "GPKG", "-a_srs", "EPSG:32633", box.path("lines.gpkg"), box.path("lines.csv")});
  // No cells point has x above 5, so the result is a readable layer with a CRS and no features.
  // That differs from the later case where --where filters out all rows of a filled layer, and the
  // two messages differ too.
  ogr2ogr({"-f", "GPKG", "-a_srs", "EPSG:32633", "-where", "x > 5", "-oo", "X_POSSIBLE_NAMES=x",
           "-oo", "Y_POSSIBLE_NAMES=y", "-nln", "none", box.path("empty.gpkg"), cells});
  // Status 1 marks trouble with the contents or opening of a file. The one status 2 is --layer
  // given for a CSV, an option that cannot apply to such a file.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string error;
  } cases[] = {
      {{"lhat", box.path("corrupt.gpkg"), "--region", "0,1,0,1"}, 1, "corrupt.gpkg: "},
      {{"lhat", box.path("lines.gpkg"), "--region", "0,1,0,1"}, 1,
       "GPKG type 'LineString' is not a Point or MultiPoint"},
      {{"lhat", pts, "--window", box.path("lines.gpkg")}, 1,
       "GPKG type 'LineString' is not a Polygon or MultiPolygon"},
      {{"lhat", box.path("empty.gpkg"), "--region", "0,1,0,1"}, 1, "no features in layer 'none'"},
      {{"lhat", pts, "--where", "x > 5", "--region", "0,1,0,1"}, 1,
       "no features in layer 'pts' match --where 'x > 5'"},
      {{"lhat", pts, "--where", "no_such_field = 1", "--region", "0,1,0,1"}, 1,
       "--where 'no_such_field = 1' is not a valid attribute filter"},
      {{"lhat", pts, "--layer", "other", "--region", "0,1,0,1"}, 1,
       "--layer: no layer 'other' (the layers: pts)"},
      {{"lhat", pts32, "--window", window}, 1,
       "pts32.gpkg is in EPSG:32632 (WGS 84 / UTM zone 32N), the window"},
      {{"lhat", geographic, "--region", "0,1,0,1"}, 1,
       "a geographic CRS (degrees), and distances in degrees mean nothing: project the data "
       "first, e.g. ogr2ogr -t_srs"},
      {{"simulate", "uniform", "--n", "5", "--window", geographic}, 1, "a geographic CRS"},
      {{"lhat", cells, "--layer", "x", "--region", "0,1,0,1"}, 2,
       "--layer: " + cells + " is a CSV file, which has no layers"},
      {{"lhat", box.path("missing.gpkg"), "--region", "0,1,0,1"}, 1, "missing.gpkg: cannot open: No such file"},
  };
  for (const Case &c : cases) {
    std::vector<std::string> args = c.args;
    // Every case asks for a table and a plot, so that a file created before the input was checked
    // would show up.
    args.insert(args.end(), {"-o", box.path("out.csv"), "--plot", box.path("out.svg")});
    auto r = box.run(args);
    EXPECT_EQ(r.status, c.status) << c.error << ": " << r.err;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    // Exactly one newline means one line of error. Anything more on stderr, such as a message
    // printed by GDAL itself, fails the case.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // A stream that cannot be opened is not good, which here stands for a file that does not
    // exist. The sandbox is shared by the cases, so a file left by one would also fail those after
    // it.
    EXPECT_FALSE(std::ifstream(box.path("out.csv")).good()) << c.error;
    EXPECT_FALSE(std::ifstream(box.path("out.svg")).good()) << c.error;
  }
}

}  // namespace

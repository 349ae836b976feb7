/*
 * Turns the --region, --window and pattern arguments into a checked study area and the points that
 * lie in it. Window text is parsed from GeoJSON or CSV into one flat list of rings, while GIS
 * files arrive as such a list already; both end in make_window, whose errors are reported again
 * with the file's name. resolve_study_area must run before read_pattern_in, because the points are
 * tested against its box or window and matched with its CRS. Points outside stop the run unless
 * clip is set, in which case they are removed in place and their number goes to standard error.
 */
#include "window_input.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "analysis/error.h"
#include "failure.h"
#include "input_file.h"
#include "input_kind.h"

namespace hxcli {

namespace a = hxpp::analysis;

namespace {

// All rings end to end: x and y hold the vertices and len the vertex count of each ring, so the
// counts must add up to x.size(). Rings of 4 and 3 vertices give 7 coordinates and len {4, 3}.
struct Rings {
  std::vector<double> x, y;
  std::vector<std::int32_t> len;
};

double coordinate(const nlohmann::json &v, const std::string &path) {
  if (!v.is_number()) fail("{}: a coordinate is not a number", path);
  return v.get<double>();
}

// One GeoJSON polygon: an array of rings, each an array of positions.
void add_polygon(const nlohmann::json &poly, Rings &r, const std::string &path) {
  if (!poly.is_array()) fail("{}: a polygon's coordinates must be an array of rings", path);
  for (const auto &ring : poly) {
    if (!ring.is_array()) fail("{}: a ring must be an array of positions", path);
    for (const auto &pos : ring) {
      // Values after the first two, such as a height, are accepted and ignored.
      if (!pos.is_array() || pos.size() < 2) fail("{}: a position must be [x, y]", path);
      r.x.push_back(coordinate(pos[0], path));
      r.y.push_back(coordinate(pos[1], path));
    }
    // Every position of the ring has been appended by now, or fail has ended the read, so
    // ring.size() matches what was added to x and y.
    r.len.push_back(static_cast<std::int32_t>(ring.size()));
  }
}

// Walks down to the polygons by recursion and appends them all to the same r, so the features of a
// collection become one window. A value that is not an object, or has no string type, matches no
// branch and ends in the last error; this includes a Feature whose geometry is null.
void add_geometry(const nlohmann::json &g, Rings &r, const std::string &path) {
  const std::string type = g.is_object() && g.contains("type") && g["type"].is_string()
                               ? g["type"].get<std::string>()
                               : "";
  if (type == "Feature") {
    if (!g.contains("geometry")) fail("{}: a Feature without a geometry", path);
    add_geometry(g["geometry"], r, path);
  } else if (type == "FeatureCollection") {
    if (!g.contains("features") || !g["features"].is_array())
      fail("{}: a FeatureCollection without features", path);
    for (const auto &f : g["features"]) add_geometry(f, r, path);
  } else if (type == "Polygon" || type == "MultiPolygon") {
    if (!g.contains("coordinates")) fail("{}: a {} without coordinates", path, type);
    if (type == "Polygon") {
      add_polygon(g["coordinates"], r, path);
    } else {
      if (!g["coordinates"].is_array()) fail("{}: a MultiPolygon's coordinates must be an array", path);
      for (const auto &poly : g["coordinates"]) add_polygon(poly, r, path);
    }
  } else {
    fail("{}: GeoJSON type '{}' is not a Polygon or MultiPolygon", path, type);
  }
}

// Deeper than any GeoJSON window needs (a FeatureCollection's polygon
// coordinates lie 7 levels down); the limit keeps the geometry walk's
// recursion, and the parser's own, bounded on hostile files.
constexpr int max_json_depth = 64;

Rings read_geojson(const std::string &path, const std::string &in) {
  nlohmann::json doc;
  bool too_deep = false;
  // Throws instead of returning false, because false would only discard the value and let the
  // parser go on descending.
  auto limit = [&too_deep](int depth, nlohmann::json::parse_event_t, nlohmann::json &) {
    if (depth > max_json_depth) {
      too_deep = true;
      throw std::length_error("nesting");
    }
    return true;
  };
  try {
    doc = nlohmann::json::parse(in, limit);
  } catch (const nlohmann::json::exception &e) {
    fail("{}: not valid JSON ({})", path, e.what());
  } catch (const std::length_error &) {
    // The parse can raise a length_error of its own; only the one thrown by the callback, marked
    // by the flag, is reported as nesting.
    if (!too_deep) throw;
    fail("{}: nesting deeper than {} levels", path, max_json_depth);
  }
  // A CRS is read through GDAL, from a named file; never ignored.
  if (doc.is_object() && doc.contains("crs")) {
    if (gis_available())
      fail("{}: has a crs member, which is read through GDAL from a file: give the file's name "
           "instead of standard input",
           path);
    fail("{}: has a crs member, which this hxpp (built without GDAL) cannot read; build it with "
         "GDAL, or drop the member if the coordinates are planar",
         path);
  }
  Rings r;
  add_geometry(doc, r, path);
  return r;
}

// Rows of one ring stand together; a ring column is optional.
Rings read_ring_csv(std::string &text, const std::string &name) {
  // Checked first because fmemopen may refuse a size of zero, which would give a less helpful
  // message.
  if (text.empty()) fail("{}: empty file (expected a header with x and y)", name);
  // The stream reads straight from text's buffer, so text must stay alive and unchanged until
  // fclose.
  std::FILE *in = fmemopen(text.data(), text.size(), "rb");
  if (in == nullptr) fail("{}: cannot read: {}", name, std::strerror(errno));
  ReadOptions ring;
  // The ring column is read as the pattern's label, so each vertex carries its ring's id in
  // p.label.
  ring.label = "ring";
  Pattern p;
  try {
    p = read_pattern(in, name, ring);
  } catch (...) {
    std::fclose(in);
    throw;
  }
  std::fclose(in);
  Rings r{p.x, p.y, {}};
  // Maps each ring id to the line where the ring began, for the message about a ring that is
  // split.
  std::map<std::string, long> seen;
  std::string current;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const std::string id = p.label_column < 0 ? "" : p.label[i];
    // A change of id opens a new ring: ids a, a, b, b, b give len {2, 3}, while a, b, a fails at
    // the third row. The i == 0 test opens the first ring whatever its id, so len.back() below has
    // an element. Without a ring column the id never changes and all rows form one ring.
    if (i == 0 || id != current) {
      if (seen.count(id))
        fail("{}:{}: ring '{}' continues after another ring (line {})", p.file, p.line[i], id,
             seen[id]);
      seen[id] = p.line[i];
      r.len.push_back(0);
      current = id;
    }
    ++r.len.back();
  }
  return r;
}

// Blank or empty text gives false and so goes to the CSV reader, which reports it.
bool starts_with_brace(const std::string &text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string::npos && text[first] == '{';
}

// Keeps the inside points in their order by moving them forward, and returns how many were
// dropped. Inside flags 1, 0, 1, 1 move point 2 to slot 1 and point 3 to slot 2, then cut the size
// to 3. The size must fit in 32 bits, which the callers check beforehand.
std::size_t check_inside(Pattern &pattern, const a::Window &w, const std::string &file, bool clip) {
  const std::vector<bool> in =
      a::inside(w, pattern.x.data(), pattern.y.data(), static_cast<std::int32_t>(pattern.size()));
  const auto outside = static_cast<std::size_t>(std::count(in.begin(), in.end(), false));
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (in[i]) {
      // kept never exceeds i, so a move only overwrites a slot already dealt with. Without clip
      // the loop stops at the first outside point, before anything has shifted, so the message
      // shows that point's own line and coordinates.
      pattern.move_point(i, kept++);
      continue;
    }
    if (!clip)
      fail("{}:{}: point ({}, {}) lies outside the window {} ({} of {} points do; use --clip to "
           "drop them)",
           pattern.file, pattern.line[i], pattern.x[i], pattern.y[i], file, outside,
           pattern.size());
  }
  std::size_t dropped = pattern.size() - kept;
  pattern.resize(kept);
  return dropped;
}

}  // namespace

std::shared_ptr<const a::Window> read_window(const std::string &path) {
  InputFile input(path);
  std::string text = input.slurp();
  return read_window_text(text, input.name());
}

// Takes the text by value because the CSV reader needs a buffer it can hand to fmemopen. There is
// no return after the catch, so this relies on fail not returning.
std::shared_ptr<const a::Window> read_window_text(std::string text, const std::string &name) {
  Rings r = starts_with_brace(text) ? read_geojson(name, text) : read_ring_csv(text, name);
  try {
    return std::make_shared<const a::Window>(a::make_window(r.x, r.y, r.len));
  } catch (const a::Error &e) {
    fail("{}: {}", name, e.what());
  }
}

std::shared_ptr<const a::Window> read_window(const std::string &path, const LayerChoice &choice,
                                             Crs &crs) {
  // Cleared first so that a CSV or plain GeoJSON window leaves no CRS from the caller behind.
  crs = Crs{};
  if (window_input_kind(path) != InputKind::gis) {
    // A layer or filter has no meaning for these files, so giving one is an error rather than
    // silently ignored; if both are given, the layer option is named.
    if (choice.given())
      usage_error("{}: {} is read without layers (a CSV or GeoJSON window)",
                  choice.layer ? choice.layer_option : choice.where_option, input_name(path));
    return read_window(path);
  }
  GisRings g = read_gis_rings(path, choice);
  crs = g.crs;
  try {
    return std::make_shared<const a::Window>(a::make_window(g.x, g.y, g.len));
  } catch (const a::Error &e) {
    fail("{}: {}", path, e.what());
  }
}

StudyArea resolve_study_area(const std::string &region, const std::optional<std::string> &window,
                             const LayerChoice &window_layer) {
  if (window && !region.empty()) usage_error("--region and --window exclude each other");
  if (!window && region.empty()) usage_error("give the study region with --region or --window");
  StudyArea s;
  // With a rectangle, window stays null, and the functions below use that to tell the two cases
  // apart.
  if (!window) {
    s.box = parse_region(region);
    return s;
  }
  s.window = read_window(*window, window_layer, s.crs);
  s.window_file = *window;
  const auto &b = s.window->box;
  s.box = Region{b.xl, b.xu, b.yl, b.yu};
  return s;
}

// CLI11 keeps references to region and window and fills them while parsing, so both must outlive
// the parse.
void add_study_area_options(CLI::App &cmd, std::string &region, std::optional<std::string> &window) {
  cmd.add_option("--region", region, "Study region as xl,xu,yl,yu");
  cmd.add_option("--window", window,
                 "Study region of any shape: a CSV of vertices (x, y, ring), or a vector file "
                 "(GeoPackage, Shapefile, GeoJSON, FlatGeobuf, ...) of Polygon or MultiPolygon "
                 "features, united; holes are rings inside rings; -: standard input");
}

void add_study_area_options(CLI::App &cmd, std::string &region, std::optional<std::string> &window,
                            LayerChoice &window_layer) {
  add_study_area_options(cmd, region, window);
  // The option names travel with the choice, so that a usage error from read_window names the
  // option the user typed.
  window_layer.layer_option = "--window-layer";
  window_layer.where_option = "--window-where";
  cmd.add_option("--window-layer", window_layer.layer,
                 "The layer of the window's file that holds the window (needed when it has "
                 "several)");
  cmd.add_option("--window-where", window_layer.where,
                 "Only the window's features that pass this OGR SQL attribute filter");
}

void add_pattern_input(CLI::App &cmd, std::string &pattern, LayerChoice &choice) {
  cmd.add_option("pattern", pattern,
                 "CSV file with columns x and y (-: standard input), or any vector file GDAL "
                 "reads (GeoPackage, Shapefile, GeoJSON, FlatGeobuf, CSV with WKT, ...) of Point "
                 "or MultiPoint features")
      ->required();
  cmd.add_option("--layer", choice.layer,
                 "The layer of the pattern's file that holds the points (needed when it has "
                 "several)");
  cmd.add_option("--where", choice.where,
                 "Only the features that pass this OGR SQL attribute filter, e.g. "
                 "\"species = 'oak'\"");
}

Pattern read_pattern_in(const std::string &path, const StudyArea &area, bool clip,
                        const LayerChoice &choice, Crs &crs) {
  if (points_input_kind(path) != InputKind::gis) {
    if (choice.given())
      usage_error("{}: {} is a CSV file, which has no layers",
                  choice.layer ? choice.layer_option : choice.where_option, input_name(path));
    // A CSV carries no CRS, so an empty one is matched with the window's.
    crs = common_crs(Crs{}, input_name(path), area.crs, input_name(area.window_file));
    return read_pattern_in(path, area, clip);
  }
  Crs own;
  Pattern p = read_gis_points(path, choice, own);
  // A --region is given in the points' own coordinates.
  crs = area.window ? common_crs(own, path, area.crs, input_name(area.window_file)) : own;
  // Must come before check_inside, which casts the size to a 32-bit count.
  if (p.size() > static_cast<std::size_t>(INT32_MAX)) fail("{}: too many points", path);
  std::size_t dropped = area.window ? check_inside(p, *area.window, input_name(area.window_file), clip)
                                    : check_inside(p, area.box, clip);
  // Goes to standard error, which keeps the note out of results written to standard output.
  if (dropped > 0)
    std::fprintf(stderr, "hxpp: %s: dropped %zu point%s outside the %s\n", path.c_str(), dropped,
                 dropped == 1 ? "" : "s", area.window ? "window" : "region");
  return p;
}

// A rectangle is passed on to the overload that takes a box; only the window case is read, tested
// and reported here.
Pattern read_pattern_in(const std::string &path, const StudyArea &area, bool clip) {
  if (!area.window) return read_pattern_in(path, area.box, clip);
  Pattern p = read_pattern(path);
  if (p.size() > static_cast<std::size_t>(INT32_MAX)) fail("{}: too many points", p.file);
  std::size_t dropped = check_inside(p, *area.window, input_name(area.window_file), clip);
  if (dropped > 0)
    std::fprintf(stderr, "hxpp: %s: dropped %zu point%s outside the window\n",
                 printable(p.file).c_str(), dropped, dropped == 1 ? "" : "s");
  return p;
}

}  // namespace hxcli

#include "window_input.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "analysis/error.h"
#include "failure.h"
#include "input_kind.h"

namespace hxcli {

namespace a = hxpp::analysis;

namespace {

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
      if (!pos.is_array() || pos.size() < 2) fail("{}: a position must be [x, y]", path);
      r.x.push_back(coordinate(pos[0], path));
      r.y.push_back(coordinate(pos[1], path));
    }
    r.len.push_back(static_cast<std::int32_t>(ring.size()));
  }
}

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

Rings read_geojson(const std::string &path, std::ifstream &in) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception &e) {
    fail("{}: not valid JSON ({})", path, e.what());
  }
  if (doc.is_object() && doc.contains("crs"))
    fail("{}: has a crs member, which this hxpp (built without GDAL) cannot read; build it with "
         "GDAL, or drop the member if the coordinates are planar",
         path);
  Rings r;
  add_geometry(doc, r, path);
  return r;
}

// Rows of one ring stand together; a ring column is optional.
Rings read_ring_csv(const std::string &path) {
  const Pattern p = read_pattern(path);
  std::ptrdiff_t ring_col = -1;
  for (std::size_t c = 0; c < p.header.size(); ++c)
    if (p.header[c] == "ring") ring_col = static_cast<std::ptrdiff_t>(c);
  Rings r{p.x, p.y, {}};
  std::map<std::string, long> seen;
  std::string current;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const std::string id = ring_col < 0 ? "" : p.fields[i][static_cast<std::size_t>(ring_col)];
    if (i == 0 || id != current) {
      if (seen.count(id))
        fail("{}:{}: ring '{}' continues after another ring (line {})", path, p.line[i], id,
             seen[id]);
      seen[id] = p.line[i];
      r.len.push_back(0);
      current = id;
    }
    ++r.len.back();
  }
  return r;
}

std::size_t check_inside(Pattern &pattern, const a::Window &w, const std::string &file, bool clip) {
  const std::vector<bool> in =
      a::inside(w, pattern.x.data(), pattern.y.data(), static_cast<std::int32_t>(pattern.size()));
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (in[i]) {
      pattern.move_point(i, kept++);
      continue;
    }
    if (!clip)
      fail("{}:{}: point ({}, {}) lies outside the window {} (use --clip to drop it)", pattern.file,
           pattern.line[i], pattern.x[i], pattern.y[i], file);
  }
  std::size_t dropped = pattern.size() - kept;
  pattern.resize(kept);
  return dropped;
}

Rings read_rings(const std::string &path, const LayerChoice &choice, Crs &crs) {
  const InputKind kind = window_input_kind(path);
  if (kind == InputKind::gis) {
    GisRings g = read_gis_rings(path, choice);
    crs = g.crs;
    return Rings{std::move(g.x), std::move(g.y), std::move(g.len)};
  }
  if (choice.given())
    usage_error("{}: {} is a {} file, which has no layers", choice.layer ? choice.layer_option
                                                                        : choice.where_option,
                path, kind == InputKind::csv ? "CSV" : "GeoJSON");
  crs = Crs{};
  if (kind == InputKind::csv) return read_ring_csv(path);
  std::ifstream in(path);
  if (!in) fail("{}: cannot read the window file", path);
  return read_geojson(path, in);
}

}  // namespace

std::shared_ptr<const a::Window> read_window(const std::string &path) {
  Crs crs;
  return read_window(path, LayerChoice{}, crs);
}

std::shared_ptr<const a::Window> read_window(const std::string &path, const LayerChoice &choice,
                                             Crs &crs) {
  Rings r = read_rings(path, choice, crs);
  try {
    return std::make_shared<const a::Window>(a::make_window(r.x, r.y, r.len));
  } catch (const a::Error &e) {
    fail("{}: {}", path, e.what());
  }
}

StudyArea resolve_study_area(const std::string &region, const std::optional<std::string> &window,
                             const LayerChoice &window_layer) {
  if (window && !region.empty()) usage_error("--region and --window exclude each other");
  if (!window && region.empty()) usage_error("give the study region with --region or --window");
  StudyArea s;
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

void add_study_area_options(CLI::App &cmd, std::string &region, std::optional<std::string> &window) {
  cmd.add_option("--region", region, "Study region as xl,xu,yl,yu");
  cmd.add_option("--window", window,
                 "Study region of any shape: a CSV of vertices (x, y, ring), or a vector file "
                 "(GeoPackage, Shapefile, GeoJSON, FlatGeobuf, ...) of Polygon or MultiPolygon "
                 "features, united; holes are rings inside rings");
}

void add_study_area_options(CLI::App &cmd, std::string &region, std::optional<std::string> &window,
                            LayerChoice &window_layer) {
  add_study_area_options(cmd, region, window);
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
                 "CSV file with columns x and y, or any vector file GDAL reads (GeoPackage, "
                 "Shapefile, GeoJSON, FlatGeobuf, CSV with WKT, ...) of Point or MultiPoint "
                 "features")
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
                  choice.layer ? choice.layer_option : choice.where_option, path);
    crs = common_crs(Crs{}, path, area.crs, area.window_file);
    return read_pattern_in(path, area, clip);
  }
  Crs own;
  Pattern p = read_gis_points(path, choice, own);
  // A --region is given in the points' own coordinates.
  crs = area.window ? common_crs(own, path, area.crs, area.window_file) : own;
  if (p.size() > static_cast<std::size_t>(INT32_MAX)) fail("{}: too many points", path);
  std::size_t dropped = area.window ? check_inside(p, *area.window, area.window_file, clip)
                                    : check_inside(p, area.box, clip);
  if (dropped > 0)
    std::fprintf(stderr, "hxpp: %s: dropped %zu point%s outside the %s\n", path.c_str(), dropped,
                 dropped == 1 ? "" : "s", area.window ? "window" : "region");
  return p;
}

Pattern read_pattern_in(const std::string &path, const StudyArea &area, bool clip) {
  if (!area.window) return read_pattern_in(path, area.box, clip);
  Pattern p = read_pattern(path);
  if (p.size() > static_cast<std::size_t>(INT32_MAX)) fail("{}: too many points", path);
  std::size_t dropped = check_inside(p, *area.window, area.window_file, clip);
  if (dropped > 0)
    std::fprintf(stderr, "hxpp: %s: dropped %zu point%s outside the window\n", path.c_str(),
                 dropped, dropped == 1 ? "" : "s");
  return p;
}

}  // namespace hxcli

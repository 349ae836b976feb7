// The study region of a command: the rectangle of --region, or the window
// of --window FILE (a CSV of vertices with x, y and ring columns, a GIS
// file through GDAL, or without GDAL a GeoJSON Polygon or MultiPolygon),
// whose bounding box then serves where a rectangle is needed (the default
// rmax, the model checks); and the pattern read in it, in one CRS.
#ifndef HXPP_CLI_WINDOW_INPUT_H
#define HXPP_CLI_WINDOW_INPUT_H

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "analysis/window.h"
#include "crs.h"
#include "csv_input.h"
#include "gis_input.h"
#include "region.h"

namespace hxcli {

struct StudyArea {
  Region box;                                          // the region, or the window's box
  std::shared_ptr<const hxpp::analysis::Window> window;  // none for a rectangle
  std::string window_file;
  Crs crs;  // the window's; none for a rectangle
};

// Reads a window file. GeoJSON (the file starts with '{'): a Polygon or a
// MultiPolygon geometry, a Feature of one, or a FeatureCollection of them;
// every ring of every polygon becomes a ring of the window (outer rings and
// holes alike: the even-odd rule makes holes of rings inside rings). CSV:
// columns x and y and, optionally, ring: the rows of a ring stand together,
// in order. A ring's repeated first vertex is dropped.
// Nesting deeper than 64 levels is refused. path "-": standard input.
std::shared_ptr<const hxpp::analysis::Window> read_window(const std::string &path);
// The same, or for any other file through GDAL (gis_input.h): the Polygon
// and MultiPolygon features of the chosen layer, in its CRS. Without GDAL a
// GeoJSON crs member is refused rather than ignored.
std::shared_ptr<const hxpp::analysis::Window> read_window(const std::string &path,
                                                          const LayerChoice &choice, Crs &crs);

// The same from the file's content, name as messages show it.
std::shared_ptr<const hxpp::analysis::Window> read_window_text(std::string text,
                                                               const std::string &name);

// The rectangle of --region or the window of --window: exactly one of them.
StudyArea resolve_study_area(const std::string &region, const std::optional<std::string> &window,
                             const LayerChoice &window_layer = {});

void add_study_area_options(CLI::App &cmd, std::string &region, std::optional<std::string> &window);
// The same with --window-layer and --window-where.
void add_study_area_options(CLI::App &cmd, std::string &region, std::optional<std::string> &window,
                            LayerChoice &window_layer);

// The pattern's file argument, with --layer and --where.
void add_pattern_input(CLI::App &cmd, std::string &pattern, LayerChoice &choice);

// Reads a pattern and checks it against the study area (points outside a
// window are an error naming the file and line, or dropped with clip).
Pattern read_pattern_in(const std::string &path, const StudyArea &area, bool clip);

// The same from a CSV file or any file GDAL reads (input_kind.h), its
// points in the CRS of the window (crs: the CRS they are in, common_crs).
Pattern read_pattern_in(const std::string &path, const StudyArea &area, bool clip,
                        const LayerChoice &choice, Crs &crs);

}  // namespace hxcli

#endif

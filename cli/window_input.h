// The study region of a command: the rectangle of --region, or the window
// of --window FILE (a GeoJSON Polygon or MultiPolygon, or a CSV of vertices
// with x, y and ring columns), whose bounding box then serves where a
// rectangle is needed (the default rmax, the model checks).
#ifndef HXPP_CLI_WINDOW_INPUT_H
#define HXPP_CLI_WINDOW_INPUT_H

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "analysis/window.h"
#include "csv_input.h"
#include "region.h"

namespace hxcli {

struct StudyArea {
  Region box;                                          // the region, or the window's box
  std::shared_ptr<const hxpp::analysis::Window> window;  // none for a rectangle
  std::string window_file;
};

// Reads a window file. GeoJSON (the file starts with '{'): a Polygon or a
// MultiPolygon geometry, a Feature of one, or a FeatureCollection of them;
// every ring of every polygon becomes a ring of the window (outer rings and
// holes alike: the even-odd rule makes holes of rings inside rings). CSV:
// columns x and y and, optionally, ring: the rows of a ring stand together,
// in order. A ring's repeated first vertex is dropped.
// Nesting deeper than 64 levels is refused. path "-": standard input.
std::shared_ptr<const hxpp::analysis::Window> read_window(const std::string &path);

// The same from the file's content, name as messages show it.
std::shared_ptr<const hxpp::analysis::Window> read_window_text(std::string text,
                                                               const std::string &name);

// The rectangle of --region or the window of --window: exactly one of them.
StudyArea resolve_study_area(const std::string &region, const std::optional<std::string> &window);

void add_study_area_options(CLI::App &cmd, std::string &region, std::optional<std::string> &window);

// Reads a pattern and checks it against the study area (points outside a
// window are an error naming the file and line, or dropped with clip).
Pattern read_pattern_in(const std::string &path, const StudyArea &area, bool clip);

}  // namespace hxcli

#endif

#include "input_kind.h"

#include <strings.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <vector>

#include "csv_input.h"
#include "gis_input.h"

namespace hxcli {

namespace {

// The first line that is not blank, up to a limit; "" for a file that
// cannot be read (the reader chosen then reports it).
std::string first_line(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  char c = 0;
  while (line.size() < 65536 && in.get(c)) {
    if (c == '\n') {
      if (line.find_first_not_of(" \t\r") != std::string::npos) break;
      line.clear();
      continue;
    }
    line += c;
  }
  if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
  return line;
}

// The header's fields, trimmed and lower-cased.
std::vector<std::string> header_names(const std::string &line) {
  std::vector<std::string> fields;
  if (!split_csv_line(line, fields)) return {};
  for (std::string &f : fields) {
    f.erase(0, f.find_first_not_of(" \t"));
    f.erase(f.find_last_not_of(" \t\r") + 1);
    for (char &ch : f) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return fields;
}

bool has(const std::vector<std::string> &names, const char *name) {
  for (const auto &n : names)
    if (n == name) return true;
  return false;
}

bool csv_extension(const std::string &path) {
  return strcasecmp(std::filesystem::path(path).extension().string().c_str(), ".csv") == 0;
}

// The CSV reader for a CSV of x and y columns, and for a .csv without a WKT
// column (so that its faults, a UTF-16 file among them, are named by line);
// with GDAL, GDAL for the rest. Without GDAL: the GeoJSON reader for a
// window, the CSV reader for other text, and the GIS route, which refuses,
// for a binary file, GeoJSON points and a CSV of WKT.
InputKind kind_of(const std::string &path, bool window) {
  std::error_code ec;
  // Standard input, folders and the like: the CSV reader, which says what
  // they are (a Shapefile is named by its .shp file).
  if (path == "-" || !std::filesystem::is_regular_file(path, ec)) return InputKind::csv;
  const std::string line = first_line(path);
  const std::vector<std::string> names = header_names(line);
  if ((has(names, "x") && has(names, "y")) || (csv_extension(path) && !has(names, "wkt")))
    return InputKind::csv;
  if (gis_available()) return InputKind::gis;
  const auto first = line.find_first_not_of(" \t\r");
  const bool brace = first != std::string::npos && line[first] == '{';
  if (line.find('\0') != std::string::npos || (brace && !window) || has(names, "wkt"))
    return InputKind::gis;
  return brace ? InputKind::geojson : InputKind::csv;
}

}  // namespace

InputKind points_input_kind(const std::string &path) { return kind_of(path, false); }

InputKind window_input_kind(const std::string &path) { return kind_of(path, true); }

}  // namespace hxcli

// Points and windows from the vector formats GDAL/OGR reads (GeoPackage,
// Shapefile, GeoJSON, FlatGeobuf, CSV with a WKT column, ...), and patterns
// written as GeoPackage or GeoJSON. Formats end here: the commands get
// coordinates, rings and a CRS.
#ifndef HXPP_CLI_GIS_INPUT_H
#define HXPP_CLI_GIS_INPUT_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "crs.h"
#include "csv_input.h"

namespace hxcli {

// Which features of a file: the layer (needed when it has several) and an
// OGR SQL attribute filter.
struct LayerChoice {
  std::optional<std::string> layer, where;
  std::string layer_option = "--layer", where_option = "--where";  // named in errors
  bool given() const { return layer || where; }
};

struct GisRings {
  std::vector<double> x, y;  // ring after ring, the closing vertex kept as the file has it
  std::vector<std::int32_t> len;
  Crs crs;
};

// Whether this build reads GIS files.
bool gis_available();

// The points of the Point and MultiPoint features of the layer; a point's
// line is its feature id. Z and M are dropped (a note says so). Fails with
// one line naming the file for: a file GDAL cannot open, a missing or
// ambiguous layer, a bad filter, no features, another geometry type, an
// empty or missing geometry, a non-finite coordinate, a geographic CRS.
Pattern read_gis_points(const std::string &path, const LayerChoice &choice, Crs &crs);

// The rings of the Polygon and MultiPolygon features of the layer, united:
// several features that touch or overlap are dissolved into one region,
// disjoint ones are kept as they are; holes are rings. Fails as
// read_gis_points does.
GisRings read_gis_rings(const std::string &path, const LayerChoice &choice);

enum class GisFormat { gpkg, geojson };

class AtomicFile;

// Writes the points as the one layer "points" of a file of the format into
// out (committed with the run's other outputs), in the CRS crs (none when
// it states none).
void write_gis_points(AtomicFile &out, GisFormat format, const std::vector<double> &x,
                      const std::vector<double> &y, const Crs &crs);

}  // namespace hxcli

#endif

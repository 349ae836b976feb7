// Which reader takes an input file. A CSV file whose header names x and y
// columns (and standard input, "-") goes to the CSV reader, which names the
// line of every fault; a GeoJSON window without GDAL to the GeoJSON reader;
// every other file to GDAL/OGR, when the build has it.
#ifndef HXPP_CLI_INPUT_KIND_H
#define HXPP_CLI_INPUT_KIND_H

#include <string>

namespace hxcli {

enum class InputKind { csv, geojson, gis };

InputKind points_input_kind(const std::string &path);
InputKind window_input_kind(const std::string &path);

}  // namespace hxcli

#endif

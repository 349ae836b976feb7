// The coordinate reference system of an input, as far as the command needs
// it: whether one is stated, what to call it and the unit of its
// coordinates (the unit of t, r and the other distances).
#ifndef HXPP_CLI_CRS_H
#define HXPP_CLI_CRS_H

#include <nlohmann/json.hpp>
#include <string>

namespace hxcli {

struct Crs {
  std::string id;    // "EPSG:32633", or the CRS's name when it has no authority code
  std::string name;  // "WGS 84 / UTM zone 33N"
  std::string unit;  // of the coordinates: "metre", "US survey foot", ...
  std::string wkt;   // the full definition (WKT 2), for comparing and writing

  bool stated() const { return !wkt.empty(); }
  std::string label() const;  // "EPSG:32633 (WGS 84 / UTM zone 33N)", or "no CRS"
};

// The CRS both inputs are in: they must not state different ones. One that
// states none takes the other's, and a note says so on standard error.
Crs common_crs(const Crs &points, const std::string &points_file, const Crs &window,
               const std::string &window_file);

// Whether two stated CRSs are the same (GDAL's comparison; without GDAL no
// CRS is ever stated).
bool same_crs(const Crs &a, const Crs &b);

// The summary fields "crs" and "unit" (null when no CRS is stated).
void add_crs_summary(nlohmann::ordered_json &summary, const Crs &crs);

}  // namespace hxcli

#endif

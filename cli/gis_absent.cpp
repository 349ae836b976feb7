// The GIS entry points of a build without GDAL: every one refuses.
#include "atomic_file.h"
#include "failure.h"
#include "gis_input.h"

namespace hxcli {

namespace {

// Being [[noreturn]], it lets the functions below that promise a Pattern or GisRings end without a
// return statement.
[[noreturn]] void no_gdal(const std::string &path) {
  fail("{}: reading and writing GIS files needs hxpp built with GDAL (cmake -DHXPP_GDAL=ON); "
       "this build reads CSV files and GeoJSON windows",
       path);
}

}  // namespace

bool gis_available() { return false; }

Pattern read_gis_points(const std::string &path, const LayerChoice &, Crs &) { no_gdal(path); }

GisRings read_gis_rings(const std::string &path, const LayerChoice &) { no_gdal(path); }

// Definitions are not compared here: two CRSs match only when neither is stated, so even two
// identical stated ones count as different.
bool same_crs(const Crs &a, const Crs &b) { return !a.stated() && !b.stated(); }

void write_gis_points(AtomicFile &out, GisFormat, const std::vector<double> &,
                      const std::vector<double> &, const Crs &) {
  no_gdal(out.path());
}

}  // namespace hxcli

/*
 * Reads points and polygon rings from vector files through GDAL, compares CRSs, and writes points
 * as GeoPackage or GeoJSON. Both readers take the same path: set up the error collector, open the
 * file, pick a layer, settle its CRS, apply the filter, visit the features. The QuietGdal object
 * must be alive during the GDAL calls it reports on, since failures quote its message and some
 * errors show only in its flag. Rings are also dissolved where features touch and given a fixed
 * orientation.
 */
#include "gis_input.h"

#include <fmt/format.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "atomic_file.h"
#include "failure.h"

namespace hxcli {

namespace {

// Drivers must be registered before a file is opened or a driver looked up; call_once does it a
// single time, also with concurrent callers.
void register_drivers() {
  static std::once_flag once;
  std::call_once(once, [] { GDALAllRegister(); });
}

// GDAL's messages, collected for our one-line errors instead of printed.
class QuietGdal {
 public:
  QuietGdal() {
    // GDAL keeps this object's address as the handler's user data, so the object must not move,
    // hence the deleted copies. The reset clears an error left by earlier calls.
    CPLPushErrorHandlerEx(collect, this);
    CPLErrorReset();
  }
  ~QuietGdal() { CPLPopErrorHandler(); }
  QuietGdal(const QuietGdal &) = delete;
  QuietGdal &operator=(const QuietGdal &) = delete;

  bool failed() const { return failed_; }
  // ": GDAL says ..." or "" when GDAL said nothing.
  std::string reason() const { return message_.empty() ? "" : " (GDAL: " + message_ + ")"; }

 private:
  static void CPL_STDCALL collect(CPLErr level, CPLErrorNum, const char *text) {
    auto *self = static_cast<QuietGdal *>(CPLGetErrorHandlerUserData());
    if (level < CE_Warning || self == nullptr) return;
    // A failure replaces what is stored, while a warning is stored only when there is nothing yet:
    // warning A, failure B, warning C leaves B. Only failures set failed_.
    if (level >= CE_Failure || self->message_.empty()) self->message_ = text ? text : "";
    self->failed_ |= level >= CE_Failure;
  }
  std::string message_;
  bool failed_ = false;
};

// What a first pass over a JSON file finds: whether it has a top-level crs
// member (GDAL reports WGS 84 for a GeoJSON file without one, as RFC 7946
// prescribes, and cannot tell the two apart), and whether it nests deeper
// than the GeoJSON reader allows, which is refused before GDAL parses it.
struct JsonScan {
  bool states_crs = false, too_deep = false;
};

constexpr int max_json_depth = 64;  // as the GeoJSON window reader's

// Streams the file through a SAX handler, so no document tree is built. A callback that returns
// false stops the parse, and what was found up to then is returned.
JsonScan scan_json(const std::string &path) {
  struct Sax : nlohmann::json_sax<nlohmann::json> {
    int depth = 0;
    JsonScan scan;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t &) override { return true; }
    bool string(string_t &) override { return true; }
    bool binary(binary_t &) override { return true; }
    bool open() {
      // Objects and arrays count alike; with a limit of 64, the 65th bracket open at once sets
      // too_deep and ends the parse.
      scan.too_deep |= ++depth > max_json_depth;
      return !scan.too_deep;
    }
    bool start_object(std::size_t) override { return open(); }
    bool end_object() override { return --depth, true; }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return --depth, true; }
    bool key(string_t &k) override {
      // depth is 1 directly inside the outermost object, so a crs key in a nested object is
      // ignored. The key alone counts, whatever its value.
      scan.states_crs |= depth == 1 && k == "crs";
      return true;
    }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override {
      return false;  // GDAL then reports what is wrong
    }
  } sax;
  std::ifstream in(path, std::ios::binary);
  nlohmann::json::sax_parse(in, &sax);
  return sax.scan;
}

// Tells JSON text by its first character that is not white space, so that binary formats skip the
// JSON pass. An empty or unreadable file gives false.
bool starts_with_brace(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  char c = 0;
  while (in.get(c))
    if (!std::isspace(static_cast<unsigned char>(c))) return c == '{';
  return false;
}

// A name GDAL takes as a local file only: a relative name such as
// "PG:dbname=x" or "CSV:f" would otherwise select a driver or a connection.
std::string local_name(const std::string &path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) fail("{}: no such file", path);
  // "points.shp" becomes "./points.shp", while names starting with a slash or a dot stay as they
  // are. The existence test above also turns away an empty path, on which front() would be
  // undefined.
  return path.front() == '/' || path.front() == '.' ? path : "./" + path;
}

GDALDatasetUniquePtr open_vector(const std::string &path, const QuietGdal &gdal, JsonScan &json) {
  register_drivers();
  const std::string name = local_name(path);
  // Scanned before GDAL opens the file, so the depth limit applies first; the callers pass json on
  // to crs_of.
  json = starts_with_brace(path) ? scan_json(path) : JsonScan{};
  if (json.too_deep) fail("{}: nesting deeper than {} levels", path, max_json_depth);
  // GDAL_OF_VERBOSE_ERROR makes a failed open raise an error, which gives gdal.reason() something
  // to quote.
  GDALDatasetUniquePtr ds(GDALDataset::Open(name.c_str(),
                                            GDAL_OF_VECTOR | GDAL_OF_READONLY |
                                                GDAL_OF_VERBOSE_ERROR));
  if (!ds) fail("{}: not a vector file GDAL can read{}", path, gdal.reason());
  return ds;
}

std::string layer_names(GDALDataset &ds) {
  std::string names;
  for (int i = 0; i < ds.GetLayerCount(); ++i)
    names += (i ? ", " : "") + std::string(ds.GetLayer(i)->GetName());
  return names;
}

// The returned layer belongs to ds and is valid only while ds is open. Without a chosen name the
// dataset must hold exactly one layer, so that none is picked silently.
OGRLayer &pick_layer(GDALDataset &ds, const std::string &path, const LayerChoice &c,
                     const QuietGdal &gdal) {
  if (c.layer) {
    OGRLayer *l = ds.GetLayerByName(c.layer->c_str());
    if (l == nullptr)
      fail("{}: {}: no layer '{}' (the layers: {})", path, c.layer_option, *c.layer,
           layer_names(ds));
    return *l;
  }
  if (ds.GetLayerCount() == 0) fail("{}: holds no layer", path);
  if (ds.GetLayerCount() > 1)
    fail("{}: holds {} layers ({}): choose one with {}", path, ds.GetLayerCount(),
         layer_names(ds), c.layer_option);
  (void)gdal;
  return *ds.GetLayer(0);
}

void apply_filter(OGRLayer &layer, const std::string &path, const LayerChoice &c,
                  const QuietGdal &gdal) {
  if (c.where && layer.SetAttributeFilter(c.where->c_str()) != OGRERR_NONE)
    fail("{}: {} '{}' is not a valid attribute filter{}", path, c.where_option, *c.where,
         gdal.reason());
}

// The layer's CRS; a geographic one (degrees) is refused.
Crs crs_of(OGRLayer &layer, GDALDataset &ds, const std::string &path, const JsonScan &json) {
  Crs c;
  const OGRSpatialReference *srs = layer.GetSpatialRef();
  if (srs == nullptr) return c;
  const bool geojson = std::string(ds.GetDriverName()) == "GeoJSON";
  // Returns before the geographic test below, which would otherwise refuse the WGS 84 that GDAL
  // assumes, so planar GeoJSON can still be read.
  if (geojson && !json.states_crs) {
    std::fprintf(stderr,
                 "hxpp: %s: GeoJSON without a crs member: its coordinates are taken as planar, in "
                 "no named unit (RFC 7946 makes them WGS 84 degrees; if they are, project them "
                 "first: ogr2ogr -t_srs EPSG:<code> projected.gpkg %s)\n",
                 path.c_str(), path.c_str());
    return c;
  }
  const char *auth = srs->GetAuthorityName(nullptr), *code = srs->GetAuthorityCode(nullptr);
  c.name = srs->GetName() ? srs->GetName() : "";
  // The id is authority and code when both are known ("EPSG:32633"), else the name, else a fixed
  // text, so messages have something to show.
  c.id = auth && code ? fmt::format("{}:{}", auth, code) : c.name.empty() ? "unnamed CRS" : c.name;
  char *wkt = nullptr;
  const char *options[] = {"FORMAT=WKT2_2018", nullptr};
  if (srs->exportToWkt(&wkt, options) != OGRERR_NONE || wkt == nullptr)
    fail("{}: the CRS {} cannot be written out", path, c.id);
  // exportToWkt allocates the text; it is copied into c and then released with GDAL's own CPLFree.
  c.wkt = wkt;
  CPLFree(wkt);
  if (srs->IsGeographic() || srs->IsGeocentric())
    fail("{}: the coordinates are in {}, a geographic CRS (degrees), and distances in degrees "
         "mean nothing: project the data first, e.g. ogr2ogr -t_srs EPSG:32633 projected.gpkg {} "
         "(the UTM zone or national grid of the study area)",
         path, c.label(), path);
  const char *unit = nullptr;
  srs->GetLinearUnits(&unit);
  c.unit = unit ? unit : "";
  return c;
}

// The geometry type as GeoJSON and WKT spell it ("LineString").
std::string geometry_name(const OGRGeometry &g) {
  // wkbFlatten drops the Z and M flags, so a 3D point type also matches wkbPoint.
  switch (wkbFlatten(g.getGeometryType())) {
    case wkbPoint: return "Point";
    case wkbMultiPoint: return "MultiPoint";
    case wkbLineString: return "LineString";
    case wkbMultiLineString: return "MultiLineString";
    case wkbPolygon: return "Polygon";
    case wkbMultiPolygon: return "MultiPolygon";
    case wkbGeometryCollection: return "GeometryCollection";
    default: return g.getGeometryName();
  }
}

[[noreturn]] void wrong_type(const std::string &path, GDALDataset &ds, OGRLayer &layer,
                             const OGRFeature &f, const OGRGeometry &g, const char *wanted) {
  fail("{}: feature {} of layer '{}': {} type '{}' is not a {}", path, f.GetFID(),
       layer.GetName(), ds.GetDriverName(), geometry_name(g), wanted);
}

// Starts with a space because it is appended to a sentence; without a filter it adds nothing.
std::string filter_text(const LayerChoice &c) {
  return c.where ? fmt::format(" match {} '{}'", c.where_option, *c.where) : "";
}

// Features of the layer in order; fails on a read error GDAL reports.
template <class Visit>
void each_feature(OGRLayer &layer, const std::string &path, const LayerChoice &c,
                  const QuietGdal &gdal, Visit visit) {
  std::size_t count = 0;
  layer.ResetReading();
  // f owns the feature for one round of the loop, so visit must copy or clone whatever it keeps.
  while (OGRFeatureUniquePtr f{layer.GetNextFeature()}) {
    const OGRGeometry *g = f->GetGeometryRef();
    if (g == nullptr || g->IsEmpty())
      fail("{}: feature {} of layer '{}' has no geometry", path, f->GetFID(), layer.GetName());
    visit(*f, *g);
    ++count;
  }
  // Some drivers (GeoPackage) take a filter as given and fail on reading.
  if (gdal.failed() && count == 0 && c.where)
    fail("{}: {} '{}' is not a valid attribute filter{}", path, c.where_option, *c.where,
         gdal.reason());
  // GetNextFeature returns null after a read error as well as at the end of the layer. Without
  // this test a partly read layer would pass for a complete one.
  if (gdal.failed()) fail("{}: read error in layer '{}'{}", path, layer.GetName(), gdal.reason());
  if (count == 0) fail("{}: no features in layer '{}'{}", path, layer.GetName(), filter_text(c));
}

double finite(double v, const std::string &path, GIntBig fid) {
  if (!std::isfinite(v)) fail("{}: feature {}: a coordinate is not a finite number", path, fid);
  return v;
}

// Orients a ring, keeping its first vertex: outer rings counter-clockwise,
// holes clockwise (the rule of OGC simple features, RFC 7946 and
// spatstat). The inside rule does not depend on orientation, but the
// window's sums run along the rings, and formats differ in their
// convention (a Shapefile's outer rings run clockwise); so a region gives
// the same numbers from every format.
void orient(double *x, double *y, std::size_t n, bool hole) {
  // Fewer than three vertices enclose no area and have no orientation.
  if (n < 3) return;
  double twice_area = 0;  // positive for a counter-clockwise ring
  // Sums trapezoids over the edges j to i, with j starting at the last vertex. For (0,0), (1,0),
  // (1,1), (0,1) only the edge from (1,1) to (0,1) contributes, 1 * 2 = 2: positive, so
  // counter-clockwise, and twice the area of 1.
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) twice_area += (x[j] - x[i]) * (y[j] + y[i]);
  // The negated comparisons also leave a ring alone when its sum is zero or NaN.
  if (hole ? !(twice_area > 0) : !(twice_area < 0)) return;
  const bool closed = x[0] == x[n - 1] && y[0] == y[n - 1];
  const std::size_t end = closed ? n - 1 : n;
  // The first vertex stays in place, and so does its repeat at the end of a closed ring, which
  // therefore remains closed: A B C D A becomes A D C B A.
  std::reverse(x + 1, x + end);
  std::reverse(y + 1, y + end);
}

void note_dropped_z(const std::string &path) {
  std::fprintf(stderr, "hxpp: %s: Z and M values dropped (the analysis is planar)\n", path.c_str());
}

}  // namespace

bool gis_available() { return true; }

Pattern read_gis_points(const std::string &path, const LayerChoice &choice, Crs &crs) {
  // Declared before ds so that it is destroyed after it: messages GDAL raises while closing the
  // dataset are still collected instead of printed.
  QuietGdal gdal;
  JsonScan json;
  GDALDatasetUniquePtr ds = open_vector(path, gdal, json);
  OGRLayer &layer = pick_layer(*ds, path, choice, gdal);
  crs = crs_of(layer, *ds, path, json);
  apply_filter(layer, path, choice, gdal);
  Pattern p;
  p.file = path;
  p.header = {"x", "y"};
  bool dropped_z = false;
  auto add = [&](const OGRPoint &pt, GIntBig fid) {
    if (pt.IsEmpty()) fail("{}: feature {} holds an empty point", path, fid);
    p.x.push_back(finite(pt.getX(), path, fid));
    p.y.push_back(finite(pt.getY(), path, fid));
    // The feature id takes the place of a line number, so the points of one MultiPoint share it.
    p.line.push_back(static_cast<long>(fid));
  };
  each_feature(layer, path, choice, gdal, [&](const OGRFeature &f, const OGRGeometry &g) {
    // Gathered over all features so that the note about dropped values is printed once.
    dropped_z |= g.Is3D() || g.IsMeasured();
    switch (wkbFlatten(g.getGeometryType())) {
      case wkbPoint:
        add(*g.toPoint(), f.GetFID());
        break;
      case wkbMultiPoint:
        for (const OGRPoint *pt : *g.toMultiPoint()) add(*pt, f.GetFID());
        break;
      default:
        wrong_type(path, *ds, layer, f, g, "Point or MultiPoint");
    }
  });
  if (dropped_z) note_dropped_z(path);
  return p;
}

GisRings read_gis_rings(const std::string &path, const LayerChoice &choice) {
  QuietGdal gdal;
  JsonScan json;
  GDALDatasetUniquePtr ds = open_vector(path, gdal, json);
  OGRLayer &layer = pick_layer(*ds, path, choice, gdal);
  GisRings r;
  r.crs = crs_of(layer, *ds, path, json);
  apply_filter(layer, path, choice, gdal);
  std::vector<std::unique_ptr<OGRGeometry>> parts;
  bool dropped_z = false;
  each_feature(layer, path, choice, gdal, [&](const OGRFeature &f, const OGRGeometry &g) {
    const auto type = wkbFlatten(g.getGeometryType());
    if (type != wkbPolygon && type != wkbMultiPolygon)
      wrong_type(path, *ds, layer, f, g, "Polygon or MultiPolygon");
    dropped_z |= g.Is3D() || g.IsMeasured();
    // The clone outlives the feature, and Z and M are removed before the parts are compared and
    // united.
    parts.emplace_back(g.clone());
    parts.back()->flattenTo2D();
  });
  if (dropped_z) note_dropped_z(path);
  // Features that share any point are one region: dissolve them, since the
  // window's inside rule (parity over all rings) would make an overlap a hole.
  bool touching = false;
  // Each pair is tested once, and the search ends at the first contact, since one is enough to
  // send all parts through the union.
  for (std::size_t i = 0; i < parts.size() && !touching; ++i)
    for (std::size_t j = i + 1; j < parts.size() && !touching; ++j)
      touching = parts[i]->Intersects(parts[j].get());
  if (touching) {
    OGRMultiPolygon all;
    for (auto &g : parts) {
      // A multipolygon takes only polygons as members, so a MultiPolygon feature is added piece by
      // piece. addGeometry copies, so parts still owns its geometries.
      if (wkbFlatten(g->getGeometryType()) == wkbPolygon) {
        all.addGeometry(g.get());
      } else {
        for (const OGRPolygon *poly : *g->toMultiPolygon()) all.addGeometry(poly);
      }
    }
    std::unique_ptr<OGRGeometry> united(all.UnionCascaded());
    if (!united || united->IsEmpty())
      fail("{}: the features of layer '{}' overlap and cannot be united{}", path, layer.GetName(),
           gdal.reason());
    parts.clear();
    // The union replaces all the features: one Polygon if they merge into one piece, otherwise
    // usually a MultiPolygon, and the loop below takes both.
    parts.push_back(std::move(united));
  }
  auto add_ring = [&](const OGRLinearRing &ring, bool hole) {
    // Marks where this ring begins in the arrays that all rings share; r.len later tells them
    // apart.
    const std::size_t start = r.x.size();
    for (int i = 0; i < ring.getNumPoints(); ++i) {
      // The id is -1 because the parts no longer carry a feature id, and a united ring may come
      // from several features.
      r.x.push_back(finite(ring.getX(i), path, -1));
      r.y.push_back(finite(ring.getY(i), path, -1));
    }
    r.len.push_back(ring.getNumPoints());
    // The pointers are taken after the last push_back, because a growing vector may move its
    // storage.
    orient(r.x.data() + start, r.y.data() + start, r.x.size() - start, hole);
  };
  auto add_polygon = [&](const OGRPolygon &poly) {
    bool hole = false;  // the first ring is the outer one
    for (const OGRLinearRing *ring : poly) {
      add_ring(*ring, hole);
      hole = true;
    }
  };
  for (const auto &g : parts) {
    const auto type = wkbFlatten(g->getGeometryType());
    if (type == wkbPolygon) {
      add_polygon(*g->toPolygon());
    } else if (type == wkbMultiPolygon) {
      for (const OGRPolygon *poly : *g->toMultiPolygon()) add_polygon(*poly);
    } else {
      // Only a union can lead here, as the type of each feature was checked while reading.
      fail("{}: the united features of layer '{}' are a {}, not a region", path, layer.GetName(),
           geometry_name(*g));
    }
  }
  return r;
}

bool same_crs(const Crs &a, const Crs &b) {
  // Two unstated CRSs match, and a stated one never matches an unstated one; GDAL is asked only
  // when both are stated.
  if (!a.stated() || !b.stated()) return a.stated() == b.stated();
  OGRSpatialReference sa, sb;
  if (sa.importFromWkt(a.wkt.c_str()) != OGRERR_NONE ||
      sb.importFromWkt(b.wkt.c_str()) != OGRERR_NONE)
    return false;
  // The axis mapping says how coordinates are ordered in the data, not which CRS they are in, so
  // it is left out of the comparison.
  const char *options[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES", nullptr};
  return sa.IsSame(&sb, options) != 0;
}

void write_gis_points(AtomicFile &out, GisFormat format, const std::vector<double> &x,
                      const std::vector<double> &y, const Crs &crs) {
  register_drivers();
  QuietGdal gdal;
  const std::string &path = out.path();
  const bool gpkg = format == GisFormat::gpkg;
  GDALDriver *driver = GetGDALDriverManager()->GetDriverByName(gpkg ? "GPKG" : "GeoJSON");
  if (driver == nullptr) fail("{}: this GDAL has no {} driver", path, gpkg ? "GPKG" : "GeoJSON");
  // Built in GDAL's memory file system, then handed to the run's outputs,
  // which put it in place with the others; the extension is the drivers'.
  const std::string memory = fmt::format("/vsimem/hxpp-points-{}.{}", getpid(),
                                         gpkg ? "gpkg" : "geojson");
  // Removes the memory file on every way out, including a thrown failure; it would otherwise hold
  // its memory until the process ends. It is declared before the dataset, so the dataset is closed
  // first.
  struct Unlink {
    const std::string &name;
    ~Unlink() { VSIUnlink(name.c_str()); }
  } cleanup{memory};
  {
    GDALDatasetUniquePtr ds(driver->Create(memory.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!ds) fail("{}: cannot be created{}", path, gdal.reason());
    OGRSpatialReference srs;
    if (crs.stated()) {
      if (srs.importFromWkt(crs.wkt.c_str()) != OGRERR_NONE)
        fail("{}: the CRS {} cannot be written", path, crs.label());
      // Makes GDAL take the points as x, y even for a CRS whose definition lists northing first.
      srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    }
    // 17 significant digits are enough to read back the same double. Only GeoJSON, which stores
    // numbers as text, gets the option.
    const char *options[] = {"SIGNIFICANT_FIGURES=17", nullptr};
    OGRLayer *layer = ds->CreateLayer("points", crs.stated() ? &srs : nullptr, wkbPoint,
                                      gpkg ? nullptr : const_cast<char **>(options));
    if (layer == nullptr) fail("{}: cannot create the layer{}", path, gdal.reason());
    // A GeoPackage is an SQLite database, where committing every point on its own would be very
    // slow; one transaction covers them all.
    if (gpkg && layer->StartTransaction() != OGRERR_NONE)
      fail("{}: write error{}", path, gdal.reason());
    for (std::size_t i = 0; i < x.size(); ++i) {
      OGRFeatureUniquePtr f(OGRFeature::CreateFeature(layer->GetLayerDefn()));
      OGRPoint pt(x[i], y[i]);
      f->SetGeometry(&pt);
      if (layer->CreateFeature(f.get()) != OGRERR_NONE)
        fail("{}: write error{}", path, gdal.reason());
    }
    if (gpkg && layer->CommitTransaction() != OGRERR_NONE)
      fail("{}: write error{}", path, gdal.reason());
    ds.reset();  // closes the file, reporting any error through the handler
    // reset returns no status, so the collector's flag is the only sign that closing failed. The
    // bytes are fetched after this, once the file is complete.
    if (gdal.failed()) fail("{}: write error{}", path, gdal.reason());
  }
  vsi_l_offset size = 0;
  // FALSE leaves the buffer with the memory file: bytes is valid until cleanup unlinks it and must
  // not be freed here.
  const GByte *bytes = VSIGetMemFileBuffer(memory.c_str(), &size, FALSE);
  if (bytes == nullptr) fail("{}: write error{}", path, gdal.reason());
  if (std::fwrite(bytes, 1, static_cast<std::size_t>(size), out.stream()) != size)
    fail("{}: write error", path);
}

}  // namespace hxcli

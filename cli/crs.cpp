/*
 * Names a coordinate reference system for messages, settles the one shared by points and window,
 * and writes it into a summary.
 */
#include "crs.h"

#include <cstdio>

#include "failure.h"

namespace hxcli {

std::string Crs::label() const {
  if (!stated()) return "no CRS";
  // Without an authority code id already is the name, so it is printed once rather than repeated
  // in brackets.
  return id == name || name.empty() ? id : id + " (" + name + ")";
}

Crs common_crs(const Crs &points, const std::string &points_file, const Crs &window,
               const std::string &window_file) {
  if (points.stated() && window.stated()) {
    if (!same_crs(points, window))
      fail("{} is in {}, the window {} in {}: reproject one into the other's CRS first (e.g. "
           "ogr2ogr -t_srs {} OUT.gpkg {})",
           points_file, points.label(), window_file, window.label(), window.id, points_file);
    return window;
  }
  // If neither input states a CRS this refers to the window's unstated one, which is returned
  // without a note.
  const Crs &stated = points.stated() ? points : window;
  if (stated.stated())
    std::fprintf(stderr, "hxpp: %s states no CRS: taken to be in %s of %s\n",
                 (points.stated() ? window_file : points_file).c_str(), stated.label().c_str(),
                 (points.stated() ? points_file : window_file).c_str());
  return stated;
}

void add_crs_summary(nlohmann::ordered_json &summary, const Crs &crs) {
  summary["crs"] = crs.stated() ? nlohmann::ordered_json(crs.id) : nullptr;
  summary["unit"] = crs.stated() && !crs.unit.empty() ? nlohmann::ordered_json(crs.unit) : nullptr;
}

}  // namespace hxcli

#include "binding.h"

namespace hxpy {

std::int32_t count_of(const Doubles &a, const char *name) {
  if (a.ndim() != 1) throw py::value_error(std::string(name) + " must be one-dimensional");
  if (a.size() > INT32_MAX) throw py::value_error(std::string(name) + " has too many points");
  return static_cast<std::int32_t>(a.size());
}

an::Region region_of(const std::vector<double> &bounds) {
  if (bounds.size() != 4) throw an::Error("rect must hold four numbers (xl, xu, yl, yu)", "rect");
  an::Region region{bounds[0], bounds[1], bounds[2], bounds[3]};
  an::check_region(region);
  return region;
}

namespace {

std::optional<double> parameter(const py::dict &spec, const char *name) {
  if (!spec.contains(name) || spec[name].is_none()) return std::nullopt;
  return py::cast<double>(spec[name]);
}

}  // namespace

an::TestOptions test_options_of(const py::dict &d) {
  an::TestOptions o;
  o.test = an::parse_test_kind(py::cast<std::string>(d["test"]));
  o.alternative = an::parse_alternative(py::cast<std::string>(d["alternative"]));
  o.alpha = py::cast<double>(d["alpha"]);
  o.rmin = py::cast<double>(d["rmin"]);
  if (d.contains("deviation") && !d["deviation"].is_none())
    o.deviation = an::parse_deviation(py::cast<std::string>(d["deviation"]));
  return o;
}

an::Model model_of(const py::dict &spec) {
  an::Model model;
  model.kind = an::parse_model_kind(py::cast<std::string>(spec["kind"]));
  model.r = parameter(spec, "r");
  model.c = parameter(spec, "c");
  model.mean = parameter(spec, "mean");
  model.radius = parameter(spec, "radius");
  if (spec.contains("longrun")) model.longrun = py::cast<bool>(spec["longrun"]);
  return model;
}

an::Progress progress_of(const py::object &callback) {
  // An exception (KeyboardInterrupt, or the callback's own) stays set on this
  // thread while the layer winds down with Cancelled; the translator of
  // Cancelled then leaves it in place.
  // The function holds the callback borrowed, so that copies of it made
  // without the GIL touch no reference count.
  py::handle callable = callback;
  return [callable](std::int64_t done, std::int64_t total) {
    py::gil_scoped_acquire held;
    if (PyErr_CheckSignals() != 0) return false;
    if (callable.is_none()) return true;
    try {
      return !callable(done, total).is(py::bool_(false));
    } catch (py::error_already_set &e) {
      e.restore();
      return false;
    }
  };
}

}  // namespace hxpy

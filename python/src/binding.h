// What the binding units share: the array types they take and return, the
// conversions of regions, models and progress callbacks, and one entry point
// per unit for the module definition. Errors of the core and the analysis
// layer become ValueError (module.cpp registers the translation).
#ifndef HXPP_PYTHON_BINDING_H
#define HXPP_PYTHON_BINDING_H

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <optional>
#include <string>

#include "analysis/analysis.h"
#include "core/core.h"

namespace hxpy {

namespace py = pybind11;
namespace an = hxpp::analysis;

// The Python wrappers hand over float64 arrays that are already
// C-contiguous; pybind11 converts anything else that converts safely.
using Doubles = py::array_t<double, py::array::c_style>;

template <class T>
py::array_t<T> new_array(py::ssize_t n) {
  return py::array_t<T>(n);
}

template <class T>
py::array_t<T> array_of(const std::vector<T> &v) {
  py::array_t<T> out(static_cast<py::ssize_t>(v.size()));
  std::copy(v.begin(), v.end(), out.mutable_data());
  return out;
}

// The number of entries of a one-dimensional array as a 32-bit count.
std::int32_t count_of(const Doubles &a, const char *name);

// Four bounds (xl, xu, yl, yu), checked as the analysis layer checks regions.
an::Region region_of(const std::vector<double> &bounds);

// A model from a dict with its "kind" ("uniform", "inhibition", "strauss",
// "cluster") and its parameters "r", "c", "mean", "radius" (absent or None:
// not given) and "longrun" (default True).
an::Model model_of(const py::dict &spec);

// Test options from a dict with "test", "alternative", "alpha", "rmin" and,
// when there, "deviation" (None: the model's default centre); for the
// caller to check.
an::TestOptions test_options_of(const py::dict &d);

// A progress report for the analysis layer: with the GIL held, checks for
// KeyboardInterrupt and then calls callback(done, total) unless it is None;
// a False return value stops the work. The callback must outlive the work.
an::Progress progress_of(const py::object &callback);

void bind_random(py::module_ &m);
void bind_lhat(py::module_ &m);
void bind_notice(py::module_ &m);
void bind_simulate(py::module_ &m);
void bind_envelope(py::module_ &m);
void bind_summary(py::module_ &m);
void bind_fit(py::module_ &m);
void bind_fitted(py::module_ &m);
void bind_polygon(py::module_ &m);
void bind_window(py::module_ &m);

// A window argument: None, or the compiled window.
using WindowArg = std::shared_ptr<an::Window>;

}  // namespace hxpy

#endif

// What the binding units share: the array types they take and return, the
// core's error result turned into a Python exception, and one entry point per
// unit for the module definition.
#ifndef HXPP_PYTHON_BINDING_H
#define HXPP_PYTHON_BINDING_H

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <stdexcept>

#include "core/core.h"

namespace hxpy {

namespace py = pybind11;

// The Python wrappers hand over float64 and int32 arrays that are already
// C-contiguous; pybind11 converts anything else that converts safely.
using Doubles = py::array_t<double, py::array::c_style>;
using Ints = py::array_t<std::int32_t, py::array::c_style>;

// A library refusal becomes ValueError with the library's message.
inline void raise_if_failed(const hxpp::core::Status &status) {
  if (!status.ok()) throw py::value_error(status.message());
}

// A fresh one-dimensional array of n entries.
template <class T>
py::array_t<T> new_array(py::ssize_t n) {
  return py::array_t<T>(n);
}

// Four bounds (xl, xu, yl, yu) as the core's rectangle.
inline hxpp::core::Region region_of(const Doubles &bounds) {
  if (bounds.ndim() != 1 || bounds.size() != 4)
    throw py::value_error("rect must hold four numbers (xl, xu, yl, yu)");
  const double *b = bounds.data();
  return {b[0], b[1], b[2], b[3]};
}

void bind_random(py::module_ &m);

}  // namespace hxpy

#endif

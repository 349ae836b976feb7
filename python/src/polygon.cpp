// Point in polygon for whole vectors of points.
#include "binding.h"

namespace hxpy {

void bind_polygon(py::module_ &m) {
  m.def(
      "points_in_polygon",
      [](const Doubles &x, const Doubles &y, const Doubles &xpoly, const Doubles &ypoly,
         unsigned threads) {
        if (x.size() != y.size() || xpoly.size() != ypoly.size())
          throw py::value_error("coordinate vectors of different lengths");
        if (xpoly.size() > INT32_MAX) throw py::value_error("too many polygon vertices");
        auto inside = new_array<std::int32_t>(x.size());
        std::int32_t *out = inside.mutable_data();
        py::gil_scoped_release unlocked;
        hxpp::core::points_in_polygon(x.data(), y.data(), x.size(), xpoly.data(), ypoly.data(),
                                      static_cast<std::int32_t>(xpoly.size()), out, threads);
        return inside;
      },
      py::arg("x"), py::arg("y"), py::arg("xpoly"), py::arg("ypoly"), py::arg("threads"),
      "1 for each point (x[i], y[i]) inside the polygon, else 0, as W_point_in_polygon.");
}

}  // namespace hxpy

// Point in polygon for whole vectors of points.
#include "binding.h"

namespace hxpy {

void bind_polygon(py::module_ &m) {
  m.def(
      "points_in_polygon",
      [](const Doubles &x, const Doubles &y, const Doubles &xpoly, const Doubles &ypoly,
         unsigned threads, const py::object &progress) {
        if (x.size() != y.size() || xpoly.size() != ypoly.size())
          throw py::value_error("coordinate vectors of different lengths");
        // The vertex count is cast to 32 bits below, so a larger one must be refused first. The
        // number of points is passed on uncast and has no such limit here.
        if (xpoly.size() > INT32_MAX) throw py::value_error("too many polygon vertices");
        auto inside = new_array<std::int32_t>(x.size());
        std::int32_t *out = inside.mutable_data();
        // Made before the GIL is released; the progress argument keeps the borrowed callback alive
        // during the call.
        const an::Progress report = progress_of(progress);
        {
          py::gil_scoped_release unlocked;
          hxpp::core::Watch watch(report);
          const hxpp::core::Status st = hxpp::core::points_in_polygon(
              x.data(), y.data(), x.size(), xpoly.data(), ypoly.data(),
              static_cast<std::int32_t>(xpoly.size()), out, threads, &watch);
          // The core returns a status where the analysis layer throws. Throwing Cancelled here
          // gives a stopped run the same ending as elsewhere: KeyboardInterrupt, or the callback's
          // own exception. The partly filled result is dropped.
          if (st.is_cancelled()) throw an::Cancelled();
        }
        return inside;
      },
      py::arg("x"), py::arg("y"), py::arg("xpoly"), py::arg("ypoly"), py::arg("threads"),
      py::arg("progress"),
      "1 for each point (x[i], y[i]) inside the polygon, else 0, as W_point_in_polygon.");
}

}  // namespace hxpy

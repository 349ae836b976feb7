// Windows of any shape: rings of vertices, a point inside when the parity
// over all rings is odd (a ring inside a ring is a hole).
#include "binding.h"

namespace hxpy {

namespace {

// Copies every element of the array, so the window is built from vectors of its own and does not
// depend on the caller's memory.
std::vector<double> vector_of(const Doubles &a) { return {a.data(), a.data() + a.size()}; }

}  // namespace

void bind_window(py::module_ &m) {
  // The shared_ptr holder lets Python and C++ own a window together: it lives until the last
  // reference on either side is gone.
  py::class_<an::Window, std::shared_ptr<an::Window>>(m, "Window",
                                                      "The compiled window; see hxpp.Window.")
      .def(py::init([](const Doubles &x, const Doubles &y, const std::vector<std::int32_t> &len) {
             return std::make_shared<an::Window>(an::make_window(vector_of(x), vector_of(y), len));
           }),
           py::arg("x"), py::arg("y"), py::arg("len"),
           "The window of the rings: ring k has len[k] vertices, after those of the rings\n"
           "before it in x and y.")
      .def_property_readonly("area", [](const an::Window &w) { return w.area; })
      .def_property_readonly("box",
                             [](const an::Window &w) {
                               // Both x bounds come first, then both y bounds: the box of the unit
                               // square is (0, 1, 0, 1).
                               return py::make_tuple(w.box.xl, w.box.xu, w.box.yl, w.box.yu);
                             })
      .def_property_readonly("x", [](const an::Window &w) { return array_of(w.x); })
      .def_property_readonly("y", [](const an::Window &w) { return array_of(w.y); })
      .def_property_readonly("len", [](const an::Window &w) { return array_of(w.len); })
      .def(
          "inside",
          [](const an::Window &w, const Doubles &x, const Doubles &y,
             const py::object &progress) {
            const std::int32_t n = count_of(x, "x");
            // Needed before inside reads n values from both arrays by pointer.
            if (count_of(y, "y") != n) throw py::value_error("x and y differ in length");
            std::vector<bool> in;
            {
              // report is declared before unlocked, and locals are destroyed in reverse order. It
              // is thus both created and destroyed with the lock held, which matters because it is
              // made from a Python object.
              const an::Progress report = progress_of(progress);
              py::gil_scoped_release unlocked;
              in = an::inside(w, x.data(), y.data(), n, report);
            }
            py::array_t<bool> out(n);
            // std::vector<bool> packs its values as bits and has no plain data pointer, so they
            // are copied one at a time through iterators into numpy's one byte per value.
            std::copy(in.begin(), in.end(), out.mutable_data());
            return out;
          },
          py::arg("x"), py::arg("y"), py::arg("progress") = py::none(),
          "Whether each point (x[i], y[i]) lies inside; progress as for the long calls.");
}

}  // namespace hxpy

// L-hat of one pattern.
#include "binding.h"

namespace hxpy {

namespace {

// Builds Python objects, so it must run with the GIL held. any_pair is a method of the result and
// is stored as its value at this moment.
py::dict lhat_dict(const an::Lhat &l) {
  py::dict d;
  d["t"] = array_of(l.t);
  d["lhat"] = array_of(l.lhat);
  d["dmin"] = l.dmin;
  d["maxdev"] = l.maxdev;
  d["rmax"] = l.rmax;
  d["any_pair"] = l.any_pair();
  return d;
}

}  // namespace

void bind_lhat(py::module_ &m) {
  m.attr("default_nbins") = an::default_nbins;
  m.attr("default_ng") = an::default_ng;
  m.def(
      "default_rmax", [](const std::vector<double> &bounds) {
        return an::default_rmax(region_of(bounds));
      },
      py::arg("rect"), "A quarter of the rectangle's shorter side.");
  m.def(
      "lhat",
      [](const std::vector<double> &bounds, const Doubles &x, const Doubles &y,
         std::int32_t nbins, double rmax, bool grid, unsigned threads, const WindowArg &window) {
        // The rectangle is converted and checked even when a window is given, so rect must hold
        // four valid bounds here, unlike in the envelope and fit functions.
        const an::Region region = region_of(bounds);
        const std::int32_t n = count_of(x, "x");
        // The estimate reads both arrays through raw pointers with the single count n, so a
        // shorter y would be read past its end.
        if (count_of(y, "y") != n) throw py::value_error("x and y differ in length");
        const an::LhatSettings settings{nbins, rmax, grid};
        an::check_lhat_settings(settings);
        an::Lhat l;
        {
          // The points are read in place, not copied. The arguments keep the arrays alive, but
          // other Python threads can run now and must not change them.
          py::gil_scoped_release unlocked;
          l = window ? an::estimate_lhat(*window, x.data(), y.data(), n, settings, threads)
                     : an::estimate_lhat(region, x.data(), y.data(), n, settings, threads);
        }
        return lhat_dict(l);
      },
      py::arg("rect"), py::arg("x"), py::arg("y"), py::arg("nbins"), py::arg("rmax"),
      py::arg("grid"), py::arg("threads"), py::arg("window"),
      "L-hat of the points in rect, or in the window (None: rect alone; rect is then its\n"
      "box): dict of t, lhat, dmin, maxdev, rmax, any_pair.");
}

}  // namespace hxpy

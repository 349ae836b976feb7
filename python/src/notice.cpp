// The notice before L-hats expected to take more than a minute.
#include "analysis/time_estimate.h"
#include "binding.h"

namespace hxpy {

void bind_notice(py::module_ &m) {
  m.def(
      "lhat_notice",
      [](const std::vector<double> &bounds, std::int64_t n, std::int32_t nbins, double rmax,
         bool grid, unsigned threads, std::int64_t estimates, const WindowArg &window) {
        const an::LhatSettings settings{nbins, rmax, grid};
        // With a window, region_of is not reached and rect goes unchecked; without one, bad bounds
        // raise ValueError even if no notice would be due. The GIL stays held, as this only
        // estimates a time and computes no L-hat.
        return window ? an::lhat_time_notice(*window, n, settings, threads, estimates)
                      : an::lhat_time_notice(region_of(bounds), n, settings, threads, estimates);
      },
      py::arg("rect"), py::arg("n"), py::arg("nbins"), py::arg("rmax"), py::arg("grid"),
      py::arg("threads"), py::arg("estimates"), py::arg("window"),
      "The expected time of `estimates` L-hats of n points and how to shorten it, when\n"
      "that is more than a minute; else \"\".");
}

}  // namespace hxpy

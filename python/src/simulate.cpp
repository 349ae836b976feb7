// Patterns of the models, from a seed of R's stream or a state of the
// built-in generator.
#include "binding.h"

namespace hxpy {

namespace {

py::tuple xy_of(const an::Pattern &p) { return py::make_tuple(array_of(p.x), array_of(p.y)); }

}  // namespace

// The simulating calls below share one pattern: arguments are converted and checked while Python's
// lock is held, the library runs without it, and the result arrays are built once it is held
// again.
void bind_simulate(py::module_ &m) {
  m.def(
      "check_model",
      [](const py::dict &model, const std::vector<double> &bounds, std::int64_t n) {
        // n is 64-bit here, while simulate takes 32 bits, so a count too large for simulate still
        // reaches this check instead of failing in the argument conversion.
        an::check_model(model_of(model), region_of(bounds), n);
      },
      py::arg("model"), py::arg("rect"), py::arg("n"),
      "Raises ValueError unless n points of the model can be simulated in rect.");
  m.def(
      "simulate",
      [](const py::dict &spec, const std::vector<double> &bounds, std::int32_t n,
         std::int32_t seed, bool grid, const py::object &progress, const WindowArg &window) {
        const an::Model model = model_of(spec);
        // With a window, its box becomes the region and bounds is not read at all.
        const an::Region region = window ? window->box : region_of(bounds);
        if (window)
          an::check_model(model, *window, n);
        else
          an::check_model(model, region, n);
        // Made before the lock is released, since it reads a Python object, and declared outside
        // the scope so that it is also destroyed with the lock held.
        const an::Progress report = progress_of(progress);
        an::Pattern p;
        {
          py::gil_scoped_release unlocked;
          if (window) {
            // The window overload writes through raw pointers, so both vectors need their n
            // elements first. The rectangle overload returns a pattern of its own, and only it
            // takes grid and report.
            p.x.resize(n);
            p.y.resize(n);
            an::WindowWork work;
            an::simulate_seeded(model, *window, seed, n, p.x.data(), p.y.data(), work);
          } else {
            p = an::simulate_seeded(model, region, seed, n, grid, report);
          }
        }
        return xy_of(p);
      },
      py::arg("model"), py::arg("rect"), py::arg("n"), py::arg("seed"), py::arg("grid"),
      py::arg("progress"), py::arg("window"),
      "n points of the model in rect or in the window: R's stream from seed (uniform,\n"
      "inhibition, Strauss) or the built-in generator from state seed (cluster).\n"
      "Returns (x, y).");
  m.def(
      "strauss_chain",
      [](const py::dict &spec, const std::vector<double> &bounds, const Doubles &x0,
         const Doubles &y0, std::int32_t seed, bool grid, const py::object &progress) {
        const an::Model model = model_of(spec);
        const an::Region region = region_of(bounds);
        const std::int32_t n = count_of(x0, "start");
        // Must come before the copy below, which reads n values from y0 through a pointer and
        // would run past the end of a shorter array.
        if (count_of(y0, "start") != n) throw py::value_error("start: x and y differ in length");
        an::check_model(model, region, n);
        // The chain moves the points in place, so it works on copies and the caller's arrays keep
        // the starting pattern.
        an::Pattern p{{x0.data(), x0.data() + n}, {y0.data(), y0.data() + n}};
        const an::Progress report = progress_of(progress);
        {
          py::gil_scoped_release unlocked;
          // The stream lives only for this call, so no generator state carries over from one call
          // to the next.
          hxpp::core::MtStream stream(seed);
          an::Workspace work;
          an::strauss_chain(model, region, stream, n, p.x.data(), p.y.data(), work, grid, report);
        }
        return xy_of(p);
      },
      py::arg("model"), py::arg("rect"), py::arg("x"), py::arg("y"), py::arg("seed"),
      py::arg("grid"), py::arg("progress"),
      "The Strauss chain of the model from the starting pattern (x, y), on R's stream\n"
      "from seed, in place of a copy. Returns (x, y).");
}

}  // namespace hxpy

// The standalone stream: R's Mersenne Twister as seeded by set.seed.
#include "binding.h"

namespace hxpy {

void bind_random(py::module_ &m) {
  py::class_<hxpp::core::MtStream>(m, "MtStream",
                                   "R's default generator after set.seed(seed).")
      .def(py::init<std::int32_t>(), py::arg("seed"))
      .def(
          "uniform",
          [](hxpp::core::MtStream &s, py::ssize_t n) {
            // Zero is allowed and gives an empty array without moving the stream.
            if (n < 0) throw py::value_error("n must be >= 0");
            auto out = new_array<double>(n);
            double *u = out.mutable_data();
            // Every variate advances the stream held by the object, so asking for 2 and then 3
            // gives the same numbers as asking for 5 at once.
            for (py::ssize_t i = 0; i < n; ++i) u[i] = s.next();
            return out;
          },
          py::arg("n"), "The next n variates, as R's runif(n). Holds the GIL: one stream\n"
          "serves one thread at a time.");
}

}  // namespace hxpy

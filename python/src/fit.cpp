// The Strauss model by pseudo-likelihood: the score and the fit of c.
#include "binding.h"

namespace hxpy {

void bind_fit(py::module_ &m) {
  m.def(
      "strauss_score",
      [](const std::vector<double> &bounds, const Doubles &x, const Doubles &y,
         const Doubles &c, double r, std::int32_t ng, std::optional<double> target, bool grid,
         const WindowArg &window) {
        // A window replaces the bounds, which are then neither checked nor used.
        const an::Region region = window ? window->box : region_of(bounds);
        const std::int32_t n = count_of(x, "x");
        // Bad arguments are refused before the output is allocated and before the GIL is released.
        an::check_score_args(region, r, ng);
        // There is one score per entry of c, whatever its shape: a (2, 3) array gives a flat
        // result of 6 scores in row order.
        auto out = new_array<double>(c.size());
        // The pointer is taken while the GIL is held, so that the loop below can write the scores
        // without using the Python array object.
        double *res = out.mutable_data();
        double goal = 0;
        {
          py::gil_scoped_release unlocked;
          // The target does not depend on c, so it is worked out once before the loop. It is
          // returned with the scores, and a caller can pass it back in later calls to save this
          // step.
          if (target)
            goal = *target;
          else
            goal = window ? an::neighbour_target(*window, x.data(), y.data(), n, r)
                          : an::neighbour_target(region, x.data(), y.data(), n, r);
          // An empty c runs no pass and yields an empty array, though the target is still
          // computed. The grid flag reaches only the overload for a rectangle; with a window it
          // has no effect.
          for (py::ssize_t i = 0; i < c.size(); ++i)
            res[i] = window ? an::strauss_score(*window, x.data(), y.data(), n, c.data()[i], r,
                                                ng, goal)
                            : an::strauss_score(region, x.data(), y.data(), n, c.data()[i], r,
                                                ng, goal, grid);
        }
        return py::make_tuple(out, goal);
      },
      py::arg("rect"), py::arg("x"), py::arg("y"), py::arg("c"), py::arg("r"), py::arg("ng"),
      py::arg("target"), py::arg("grid"), py::arg("window"),
      "The score at every c; target None: the neighbour target of the pattern.\n"
      "Returns (scores, target).");
  m.def(
      "fit_strauss",
      [](const std::vector<double> &bounds, const Doubles &x, const Doubles &y, double r,
         std::int32_t ng, bool grid, const WindowArg &window) {
        const an::Region region = window ? window->box : region_of(bounds);
        const std::int32_t n = count_of(x, "x");
        an::check_score_args(region, r, ng);
        an::StraussFit f;
        {
          py::gil_scoped_release unlocked;
          // As in strauss_score, the window overload takes no grid flag. Both overloads work on
          // raw pointers into x and y, which the arguments keep alive while the GIL is released.
          f = window ? an::fit_strauss(*window, x.data(), y.data(), n, r, ng, 0)
                     : an::fit_strauss(region, x.data(), y.data(), n, r, ng, grid, 0);
        }
        // The dict needs the GIL, so f is declared outside the unlocked block and unpacked here.
        py::dict d;
        d["c"] = f.c;
        d["r"] = f.r;
        d["target"] = f.target;
        d["ng"] = f.ng;
        d["lower"] = f.lower;
        d["score_lower"] = f.score_lower;
        d["score_upper"] = f.score_upper;
        d["sign_change"] = f.sign_change;
        d["evaluations"] = f.evaluations;
        d["note"] = f.note;
        return d;
      },
      py::arg("rect"), py::arg("x"), py::arg("y"), py::arg("r"), py::arg("ng"), py::arg("grid"),
      py::arg("window"), "The pseudo-likelihood estimate of c in [0, 1], as a dict.");
}

}  // namespace hxpy

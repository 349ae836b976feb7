// Fitted models: the cluster fit by minimum contrast, the parametric
// bootstrap of a fit and the two-stage test of a fitted model, in the steps
// that let the Python side run the simulations in chunks on an executor.
#include <cstring>

#include "binding.h"

namespace hxpy {

namespace {

// A dict with "kind" ("strauss" or "cluster"), "rect", "n", "grid", and for
// Strauss "r", "ng", "longrun", for the cluster model "q", "p", "rmin",
// "rmax", "nbins"; the window separately.
an::FitSpec fit_spec_of(const py::dict &d, const WindowArg &window) {
  an::FitSpec s;
  s.kind = an::parse_model_kind(py::cast<std::string>(d["kind"]));
  // The key "rect" is looked up only without a window, so it may be absent when there is one.
  s.region = window ? window->box : region_of(py::cast<std::vector<double>>(d["rect"]));
  s.window = window;
  s.n = py::cast<std::int32_t>(d["n"]);
  s.grid = py::cast<bool>(d["grid"]);
  // Each kind reads its own keys, and a missing one raises KeyError. Any kind other than Strauss
  // takes the second branch and so needs the cluster keys.
  if (s.kind == an::ModelKind::strauss) {
    s.r = py::cast<double>(d["r"]);
    s.ng = py::cast<std::int32_t>(d["ng"]);
    s.longrun = py::cast<bool>(d["longrun"]);
  } else {
    s.contrast.q = py::cast<double>(d["q"]);
    s.contrast.p = py::cast<double>(d["p"]);
    s.contrast.rmin = py::cast<double>(d["rmin"]);
    s.contrast.lhat.rmax = py::cast<double>(d["rmax"]);
    s.contrast.lhat.nbins = py::cast<std::int32_t>(d["nbins"]);
    // The single "grid" key sets both flags, so that the contrast's L-hat settings cannot disagree
    // with the spec.
    s.contrast.lhat.grid = s.grid;
  }
  // Checked once all fields are set, so that every binding that builds a spec here refuses a bad
  // one before it computes.
  an::check_fit_spec(s);
  return s;
}

// The test's curves and options: "nbins", "rmax", "test", "alternative",
// "alpha", "rmin", "deviation".
an::TwoStageSpec two_stage_of(const py::dict &fit, const py::dict &test, const WindowArg &w) {
  an::TwoStageSpec s;
  // The fit is converted and checked first, so an error in it is raised before any key of the test
  // is read.
  s.fit = fit_spec_of(fit, w);
  s.lhat.nbins = py::cast<std::int32_t>(test["nbins"]);
  s.lhat.rmax = py::cast<double>(test["rmax"]);
  // The test dict has no grid key of its own: its curves follow the flag of the fit.
  s.lhat.grid = s.fit.grid;
  // The "rmin" read here is the test's. For a cluster fit the other dict has an "rmin" and "rmax"
  // too, which belong to the contrast, and the two pairs are kept apart. The options are parsed
  // here and left to the check of the whole spec below.
  s.options = test_options_of(test);
  an::check_two_stage_spec(s);
  return s;
}

// Turns a flat vector stored row by row into a two-dimensional array: 6 values with 2 columns give
// shape (3, 2). The column count must not be zero and must divide the size, because the number of
// rows comes from a whole-number division while the copy takes all values. An empty vector gives
// no rows but keeps the column count.
py::array_t<double> rows_of(const std::vector<double> &v, std::size_t columns) {
  py::array_t<double> out({static_cast<py::ssize_t>(v.size() / columns),
                           static_cast<py::ssize_t>(columns)});
  if (!v.empty()) std::memcpy(out.mutable_data(), v.data(), v.size() * sizeof(double));
  return out;
}

// Needs the GIL. The curves are copied into arrays of their own, and the search bounds become one
// tuple in the order mean low, mean high, radius low, radius high.
py::dict cluster_fit_dict(const an::ClusterFit &f) {
  py::dict d;
  d["mean"] = f.mean;
  d["radius"] = f.radius;
  d["kappa"] = f.kappa;
  d["area"] = f.area;
  d["contrast"] = f.contrast;
  d["t"] = array_of(f.t);
  d["khat"] = array_of(f.khat);
  d["kfit"] = array_of(f.kfit);
  d["evaluations"] = f.evaluations;
  d["at_bound"] = f.at_bound;
  d["note"] = f.note;
  d["bounds"] = py::make_tuple(f.bounds.mean_lo, f.bounds.mean_hi, f.bounds.radius_lo,
                               f.bounds.radius_hi);
  return d;
}

}  // namespace

void bind_fitted(py::module_ &m) {
  m.def(
      "fit_cluster",
      [](const py::dict &spec, const Doubles &x, const Doubles &y, unsigned threads,
         const WindowArg &window) {
        an::FitSpec s = fit_spec_of(spec, window);
        // The number of points arrives twice, in the dict and as the length of x. The layer gets
        // raw pointers and s.n, so the two must agree: n = 100 with 99 points is refused here.
        if (count_of(x, "x") != s.n) throw py::value_error("n must be the number of points");
        an::ClusterFit f;
        {
          py::gil_scoped_release unlocked;
          // The window overload takes the window in place of the region, which in that case is
          // only its box. The L-hat settings travel inside the contrast.
          f = window ? an::fit_cluster(*window, x.data(), y.data(), s.n, s.contrast, threads)
                     : an::fit_cluster(s.region, x.data(), y.data(), s.n, s.contrast, threads);
        }
        return cluster_fit_dict(f);
      },
      py::arg("spec"), py::arg("x"), py::arg("y"), py::arg("threads"), py::arg("window"),
      "The cluster model's mean and radius by minimum contrast, as a dict.");
  m.def(
      "fit_estimate",
      [](const py::dict &spec, const Doubles &x, const Doubles &y, const WindowArg &window) {
        const an::FitSpec s = fit_spec_of(spec, window);
        // The same agreement as in fit_cluster is needed, since s.n goes with the raw pointers.
        if (count_of(x, "x") != s.n) throw py::value_error("n must be the number of points");
        an::Estimate e;
        {
          py::gil_scoped_release unlocked;
          // The spec carries the kind and the window, so one call serves both models and there is
          // no branch on the window here.
          e = an::fit_estimate(s, x.data(), y.data());
          // The model built here is dropped; the call is made for its exception. Values that
          // cannot be simulated are refused now, with the fit, and not later when the bootstrap
          // starts.
          an::fitted_model(s, e.values);
        }
        return py::make_tuple(e.values, e.note);
      },
      py::arg("spec"), py::arg("x"), py::arg("y"), py::arg("window"),
      "The fitted values (checked as a model to simulate) and the fit's note.");
  m.def(
      "bootstrap_estimates",
      [](const py::dict &spec, const std::vector<double> &fitted,
         const std::vector<std::int32_t> &seeds, std::int64_t k0, std::int64_t k1,
         unsigned threads, const py::object &progress, const WindowArg &window) {
        // Each chunk rebuilds and checks its spec from the dict, so calls share no state and may
        // run in different processes.
        const an::FitSpec s = fit_spec_of(spec, window);
        // The callback is only borrowed, and the progress argument keeps it alive until the
        // replicates are done.
        const an::Progress report = progress_of(progress);
        std::vector<double> est;
        {
          py::gil_scoped_release unlocked;
          est = an::bootstrap_estimates(s, fitted, seeds, k0, k1, threads, report);
        }
        // A row has one column per parameter name of the kind, so an empty result still has the
        // right number of columns.
        return rows_of(est, an::parameter_names(s.kind).size());
      },
      py::arg("spec"), py::arg("fitted"), py::arg("seeds"), py::arg("k0"), py::arg("k1"),
      py::arg("threads"), py::arg("progress"), py::arg("window"),
      "The estimates of replicates k0 .. k1 - 1, one row each.");
  m.def(
      "bootstrap_summary",
      [](const std::string &kind, const std::vector<double> &fitted, const Doubles &estimates,
         double level) {
        const an::ModelKind k = an::parse_model_kind(kind);
        // The estimates may come as rows or as a flat array; either way they are copied in row
        // order, the layout that bootstrap_estimates returns.
        const std::vector<double> est(estimates.data(), estimates.data() + estimates.size());
        // The number of replicates is derived from this and not passed in: 400 values of 2
        // parameters are 200 replicates. The division drops a remainder.
        const std::size_t np = an::parameter_names(k).size();
        const an::BootstrapSummary s = an::summarise_bootstrap(
            k, fitted, est, static_cast<std::int64_t>(est.size() / np), level);
        // One dict per parameter, in the order of the summary.
        py::list rows;
        for (const an::ParameterSummary &p : s.parameters) {
          py::dict d;
          d["name"] = p.name;
          d["estimate"] = p.estimate;
          d["se"] = p.se;
          d["lower"] = p.lower;
          d["upper"] = p.upper;
          d["mean"] = p.mean;
          d["bias"] = p.bias;
          rows.append(d);
        }
        return rows;
      },
      py::arg("kind"), py::arg("fitted"), py::arg("estimates"), py::arg("level"),
      "Bootstrap mean, bias, SE and percentile interval of every parameter.");
  m.def(
      "second_stage_p",
      [](const py::dict &fit, const py::dict &test, const std::vector<double> &fitted,
         const std::vector<std::int32_t> &seeds, std::int64_t s1, std::int64_t s2,
         std::int64_t j0, std::int64_t j1, unsigned threads, const py::object &progress,
         const WindowArg &window) {
        // Fit and test are converted and checked again in each chunk, before the GIL is released.
        const an::TwoStageSpec s = two_stage_of(fit, test, window);
        const an::Progress report = progress_of(progress);
        std::vector<double> p;
        {
          py::gil_scoped_release unlocked;
          // The block gives up the GIL so that the report can take it from a worker thread. If the
          // callback stops the work, the exception leaves through this scope, which takes the GIL
          // back before Python sees the error.
          p = an::second_stage_p(s, fitted, seeds, s1, s2, j0, j1, threads, report);
        }
        return array_of(p);
      },
      py::arg("fit"), py::arg("test"), py::arg("fitted"), py::arg("seeds"), py::arg("s1"),
      py::arg("s2"), py::arg("j0"), py::arg("j1"), py::arg("threads"), py::arg("progress"),
      py::arg("window"), "The stage-2 p-values of patterns j0 .. j1 - 1.");
  m.def(
      "two_stage_combine",
      [](const py::dict &fit, const py::dict &test, const std::vector<double> &fitted,
         const std::string &note, const Doubles &t, const Doubles &lhat, const Doubles &curves,
         const std::vector<std::int32_t> &seeds, std::int64_t s1, std::int64_t s2,
         const std::vector<double> &second_p, const WindowArg &window) {
        // Unlike the simulation steps, this one reports no progress and keeps the GIL throughout.
        const an::TwoStageSpec s = two_stage_of(fit, test, window);
        // The dimension test must come first, as shape(1) raises on a one-dimensional array. With
        // 50 bins and s1 = 999 the curves have shape (999, 50).
        if (curves.ndim() != 2 || curves.shape(1) != lhat.size() || t.size() != lhat.size())
          throw py::value_error("curves must be an (s1, bins) array at the bins of t");
        // Only t and the curve itself are filled in; the other fields stay as constructed.
        an::Lhat observed;
        observed.t.assign(t.data(), t.data() + t.size());
        observed.lhat.assign(lhat.data(), lhat.data() + lhat.size());
        an::Curves first;
        first.bins = static_cast<std::int32_t>(lhat.size());
        // The count is taken from the array's rows, while s1 is passed on separately. The values
        // are copied row by row, so curve i starts at i times bins.
        first.count = curves.shape(0);
        first.values.assign(curves.data(), curves.data() + curves.size());
        // The braces join the values and the note into an estimate again, the pair that
        // fit_estimate handed to Python.
        an::TwoStageResult r = an::combine_two_stage(s, {fitted, note}, observed, first, seeds,
                                                     s1, s2, second_p);
        // The band and the outside flags come from the adjusted result. "verdict" is the one for
        // the two-stage test, while "first_verdict" holds the text from the first stage alone, so
        // the two may differ.
        py::dict d;
        d["model"] = r.model.describe();
        d["p_adjusted"] = r.p_adjusted;
        d["p_first"] = r.p_first;
        d["alpha_adjusted"] = r.alpha_adjusted;
        d["second_p"] = array_of(r.second_p);
        d["lo"] = array_of(r.adjusted.lo_global);
        d["hi"] = array_of(r.adjusted.hi_global);
        d["outside"] = array_of(r.adjusted.outside);
        d["centre"] = array_of(r.adjusted.centre);
        d["verdict"] = r.verdict.text;
        d["verdict_kind"] = an::kind_name(r.verdict.kind);
        d["detail"] = r.verdict.detail;
        d["first_verdict"] = r.first.verdict.text;
        return d;
      },
      py::arg("fit"), py::arg("test"), py::arg("fitted"), py::arg("note"), py::arg("t"),
      py::arg("lhat"), py::arg("curves"), py::arg("seeds"), py::arg("s1"), py::arg("s2"),
      py::arg("second_p"), py::arg("window"),
      "The adjusted p-value, alpha*, the adjusted envelope and the verdict, as a dict.");
}

}  // namespace hxpy

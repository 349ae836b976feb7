// The summary functions G, F, J and g of one pattern, and envelopes of one or
// several summary functions with the combined test.
#include <cmath>

#include "analysis/summary_envelope.h"
#include "binding.h"

namespace hxpy {

namespace {

// A dict with "functions" (list of names), "nbins", "rmax", "grid", "eps",
// "nx", "ny", "bandwidth", "stoyan", "g_estimator", "f_estimator".
an::SummaryEnvelopeSpec summary_spec_of(const py::dict &d, const std::vector<double> &bounds,
                                        std::int32_t n, const WindowArg &window) {
  an::SummaryEnvelopeSpec s;
  // With a window the rectangle passed in is not read; the window's box takes its place.
  s.region = window ? window->box : region_of(bounds);
  s.window = window;
  s.n = n;
  // parse_summaries takes one string, so the names are joined with commas: the list ["G", "F"]
  // becomes "G,F". The first name gets no comma because list is still empty then.
  std::string list;
  for (const auto &f : py::cast<py::list>(d["functions"]))
    list += (list.empty() ? "" : ",") + py::cast<std::string>(f);
  s.functions = an::parse_summaries(list);
  auto &st = s.settings;
  // Every key is read whatever functions were asked for. One that is missing raises KeyError and a
  // value that does not convert raises a cast error, so the Python side must fill in the whole
  // dict.
  st.bins.nbins = py::cast<std::int32_t>(d["nbins"]);
  st.bins.rmax = py::cast<double>(d["rmax"]);
  st.bins.grid = py::cast<bool>(d["grid"]);
  st.eps = py::cast<double>(d["eps"]);
  st.nx = py::cast<std::int32_t>(d["nx"]);
  st.ny = py::cast<std::int32_t>(d["ny"]);
  st.bandwidth = py::cast<double>(d["bandwidth"]);
  st.stoyan = py::cast<double>(d["stoyan"]);
  st.g_estimator = an::parse_estimator(py::cast<std::string>(d["g_estimator"]));
  st.f_estimator = an::parse_estimator(py::cast<std::string>(d["f_estimator"]));
  // Only the settings are checked here. The model is still unset, and the plain summary call goes
  // on without one.
  an::check_summary_settings(st);
  return s;
}

// The request with its model, checked as an envelope's.
an::SummaryEnvelopeSpec envelope_spec_of(const py::dict &spec, const py::dict &model,
                                         const std::vector<double> &bounds, std::int32_t n,
                                         const WindowArg &window) {
  // The settings are filled and checked first; the model is then added before the second check,
  // which is given the complete request.
  an::SummaryEnvelopeSpec s = summary_spec_of(spec, bounds, n, window);
  s.model = model_of(model);
  an::check_summary_envelope_spec(s);
  return s;
}

// Creates Python objects, so it may only be called with the lock held. summary returns these dicts
// as they are, while summary_tests adds its bands and p-values to the same dict.
py::dict curve_dict(const an::SummaryCurve &c) {
  py::dict d;
  d["name"] = an::summary_name(c.kind);
  d["t"] = array_of(c.t);
  d["value"] = array_of(c.value);
  d["theo"] = array_of(c.theo);
  d["rs"] = array_of(c.rs);
  d["km"] = array_of(c.km);
  d["han"] = array_of(c.han);
  d["bandwidth"] = c.bandwidth;
  d["nx"] = c.nx;
  d["ny"] = c.ny;
  d["test_points"] = c.test_points;
  return d;
}

// Copies v into an array of m values and leaves NaN in the places v does not reach: v = {1, 2}
// with m = 4 gives 1, 2, NaN, NaN, and an empty v gives only NaN. v must not be longer than m, as
// the copy takes all of it.
py::array_t<double> full(const std::vector<double> &v, std::size_t m) {
  std::vector<double> out(m, NAN);
  std::copy(v.begin(), v.end(), out.begin());
  return array_of(out);
}

// The same padding for flags, with 0 in place of NaN because an int has no NaN: {1} with m = 3
// gives 1, 0, 0. Here too v must have at most m entries.
py::array_t<int> full_ints(const std::vector<int> &v, std::size_t m) {
  std::vector<int> out(m, 0);
  std::copy(v.begin(), v.end(), out.begin());
  return array_of(out);
}

}  // namespace

// summary estimates the functions of one pattern. summary_curves and summary_tests are two steps
// of one envelope: the first returns one array per function in the order of spec['functions'], and
// the second expects its curves in that form and order.
void bind_summary(py::module_ &m) {
  m.def(
      "summary",
      [](const py::dict &spec, const std::vector<double> &bounds, const Doubles &x,
         const Doubles &y, unsigned threads, const WindowArg &window) {
        const std::int32_t n = count_of(x, "x");
        // The estimates read n values from each array by pointer, so unequal lengths have to be
        // refused first.
        if (count_of(y, "y") != n) throw py::value_error("x and y differ in length");
        const an::SummaryEnvelopeSpec s = summary_spec_of(spec, bounds, n, window);
        std::vector<an::SummaryCurve> curves;
        {
          py::gil_scoped_release unlocked;
          // One estimator serves all the functions in turn. Reading x and y through their data
          // pointers needs no lock, and the arguments keep the arrays alive until the call
          // returns.
          an::SummaryEstimator e(s.region, s.window, s.settings);
          for (an::SummaryKind k : s.functions) curves.push_back(e.estimate(k, x.data(), y.data(), n, threads));
        }
        py::list out;
        for (const auto &c : curves) out.append(curve_dict(c));
        return out;
      },
      py::arg("spec"), py::arg("rect"), py::arg("x"), py::arg("y"), py::arg("threads"),
      py::arg("window"), "The summary functions of spec['functions'] of the points, as dicts.");
  m.def(
      "summary_curves",
      [](const py::dict &spec, const py::dict &model, const std::vector<double> &bounds,
         std::int32_t n, const std::vector<std::int32_t> &seeds, std::int64_t k0, std::int64_t k1,
         unsigned threads, const py::object &progress, const WindowArg &window) {
        const an::SummaryEnvelopeSpec s = envelope_spec_of(spec, model, bounds, n, window);
        // k0 .. k1 is half open. With 5 seeds, k0 = 2 and k1 = 5 runs simulations 2, 3 and 4,
        // while k1 = 6 is refused. k0 = k1 passes as an empty range, even with no seeds.
        if (!(0 <= k0 && k0 <= k1 && k1 <= static_cast<std::int64_t>(seeds.size())))
          throw py::value_error("simulations k0 .. k1 - 1 must lie within the seeds");
        const an::Progress report = progress_of(progress);
        std::vector<an::Curves> curves;
        {
          py::gil_scoped_release unlocked;
          curves = an::simulate_summary_curves(s, seeds, k0, k1, threads, report);
        }
        py::list out;
        for (const an::Curves &c : curves) {
          // Curve i is row i of a (count, bins) array.
          py::array_t<double> a({static_cast<py::ssize_t>(c.count), static_cast<py::ssize_t>(c.bins)});
          // A new numpy array is stored row by row, and the values hold one curve after another,
          // so a flat copy puts each curve in its row. With 50 bins, curve 2 starts at element 100
          // in both.
          std::copy(c.values.begin(), c.values.end(), a.mutable_data());
          out.append(a);
        }
        return out;
      },
      py::arg("spec"), py::arg("model"), py::arg("rect"), py::arg("n"), py::arg("seeds"),
      py::arg("k0"), py::arg("k1"), py::arg("threads"), py::arg("progress"), py::arg("window"),
      "The curves of every function of spec for simulations k0 .. k1 - 1, a list of\n"
      "(k1 - k0, bins) arrays in the order of spec['functions'].");
  m.def(
      "summary_tests",
      [](const py::dict &spec, const py::dict &model, const std::vector<double> &bounds,
         const Doubles &x, const Doubles &y, const py::list &curves, const py::dict &options,
         unsigned threads, const WindowArg &window) {
        const std::int32_t n = count_of(x, "x");
        if (count_of(y, "y") != n) throw py::value_error("x and y differ in length");
        // n is the size of the observed pattern, so the model is checked for as many points as
        // were observed.
        const an::SummaryEnvelopeSpec s = envelope_spec_of(spec, model, bounds, n, window);
        const an::TestOptions o = test_options_of(options);
        an::check_test_options(o);
        // Arrays and functions are matched by position alone: sims[f] is later compared with the
        // estimate of s.functions[f]. A missing or extra array would break that pairing.
        if (curves.size() != s.functions.size())
          throw py::value_error("one curve array per function is needed");
        std::vector<an::Curves> sims;
        std::int64_t count = 0;
        for (const auto &item : curves) {
          // The c_style flag makes the cast convert an array with another memory layout, such as a
          // transposed view, into row order. The flat copy below relies on this to read curve
          // after curve.
          const auto a = py::cast<py::array_t<double, py::array::c_style>>(item);
          if (a.ndim() != 2) throw py::value_error("curves must be (s, bins) arrays");
          an::Curves c;
          c.count = count = a.shape(0);
          c.bins = static_cast<std::int32_t>(a.shape(1));
          // The cast may have made a temporary array that goes away with this pass of the loop, so
          // the values are copied. The tests can then run without touching Python objects.
          c.values.assign(a.data(), a.data() + a.size());
          sims.push_back(std::move(c));
        }
        an::SummaryEnvelopeResult r;
        {
          py::gil_scoped_release unlocked;
          // The observed curves are estimated anew from the same settings rather than taken from
          // the caller, so their bins follow from spec.
          an::SummaryEstimator e(s.region, s.window, s.settings);
          std::vector<an::SummaryCurve> observed;
          for (std::size_t f = 0; f < s.functions.size(); ++f) {
            observed.push_back(e.estimate(s.functions[f], x.data(), y.data(), n, threads));
            // Stops before summary_tests sets observed and simulated curves side by side. The
            // error leaves the unlocked scope, whose end takes the lock back before Python sees an
            // exception.
            if (sims[f].bins != e.bins())
              throw an::Error("the curves do not have the bins of the estimate");
          }
          // observed is handed over for good; the loop below reads the curves back from
          // r.functions.
          r = an::summary_tests(s, std::move(observed), sims, count, o);
        }
        py::list fs;
        for (std::size_t f = 0; f < r.functions.size(); ++f) {
          const an::FunctionTest &ft = r.functions[f];
          // The bands are padded to the length of t, so that every per-bin array in the dict can
          // be plotted against t directly.
          const std::size_t bins = ft.observed.t.size();
          py::dict d = curve_dict(ft.observed);
          d["lo"] = full(ft.tests.lo_global, bins);
          d["hi"] = full(ft.tests.hi_global, bins);
          d["lo_pointwise"] = full(ft.tests.lo_pointwise, bins);
          d["hi_pointwise"] = full(ft.tests.hi_pointwise, bins);
          d["outside"] = full_ints(ft.tests.outside, bins);
          d["p_erl"] = ft.tests.p_erl;
          d["mad"] = ft.tests.mad;
          d["p_mad"] = ft.tests.p_mad;
          d["dclf"] = ft.tests.dclf;
          d["p_dclf"] = ft.tests.p_dclf;
          // The three combined keys exist only when a combined test was made, so the Python side
          // must ask for their presence. p_combined below is different: it is there in either
          // case.
          if (r.combined_test) {
            d["lo_combined"] = array_of(r.combined.lo[f]);
            d["hi_combined"] = array_of(r.combined.hi[f]);
            d["outside_combined"] = array_of(r.combined.outside[f]);
          }
          fs.append(d);
        }
        py::dict out;
        out["functions"] = fs;
        // NaN stands for no combined test.
        out["p_combined"] = r.combined_test ? r.combined.p : NAN;
        out["verdict_kind"] = an::kind_name(r.verdict.kind);
        out["verdict"] = r.verdict.text;
        out["detail"] = r.verdict.detail;
        out["p"] = r.verdict.p;
        out["model"] = s.model.describe();
        return out;
      },
      py::arg("spec"), py::arg("model"), py::arg("rect"), py::arg("x"), py::arg("y"),
      py::arg("curves"), py::arg("options"), py::arg("threads"), py::arg("window"),
      "The tests of the observed pattern against the curves of summary_curves, each\n"
      "function alone and, for several, combined, as a dict.");
}

}  // namespace hxpy

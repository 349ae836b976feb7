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
  s.region = window ? window->box : region_of(bounds);
  s.window = window;
  s.n = n;
  std::string list;
  for (const auto &f : py::cast<py::list>(d["functions"]))
    list += (list.empty() ? "" : ",") + py::cast<std::string>(f);
  s.functions = an::parse_summaries(list);
  auto &st = s.settings;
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
  an::check_summary_settings(st);
  return s;
}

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

py::array_t<double> full(const std::vector<double> &v, std::size_t m) {
  std::vector<double> out(m, NAN);
  std::copy(v.begin(), v.end(), out.begin());
  return array_of(out);
}

py::array_t<int> full_ints(const std::vector<int> &v, std::size_t m) {
  std::vector<int> out(m, 0);
  std::copy(v.begin(), v.end(), out.begin());
  return array_of(out);
}

}  // namespace

void bind_summary(py::module_ &m) {
  m.def(
      "summary",
      [](const py::dict &spec, const std::vector<double> &bounds, const Doubles &x,
         const Doubles &y, unsigned threads, const WindowArg &window) {
        const std::int32_t n = count_of(x, "x");
        if (count_of(y, "y") != n) throw py::value_error("x and y differ in length");
        const an::SummaryEnvelopeSpec s = summary_spec_of(spec, bounds, n, window);
        std::vector<an::SummaryCurve> curves;
        {
          py::gil_scoped_release unlocked;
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
      "summary_envelope",
      [](const py::dict &spec, const py::dict &model, const std::vector<double> &bounds,
         const Doubles &x, const Doubles &y, std::int32_t master, std::int64_t nsim,
         const py::dict &options, unsigned threads, const py::object &progress,
         const WindowArg &window) {
        const std::int32_t n = count_of(x, "x");
        if (count_of(y, "y") != n) throw py::value_error("x and y differ in length");
        an::SummaryEnvelopeSpec s = summary_spec_of(spec, bounds, n, window);
        s.model = model_of(model);
        an::check_summary_envelope_spec(s);
        an::TestOptions o;
        o.test = an::parse_test_kind(py::cast<std::string>(options["test"]));
        o.alternative = an::parse_alternative(py::cast<std::string>(options["alternative"]));
        o.alpha = py::cast<double>(options["alpha"]);
        o.rmin = py::cast<double>(options["rmin"]);
        an::check_test_options(o);
        const an::Progress report = progress_of(progress);
        an::SummaryEnvelopeResult r;
        {
          py::gil_scoped_release unlocked;
          hxpp::core::MtStream stream(master);
          r = an::run_summary_envelope(s, x.data(), y.data(), stream, nsim, o, threads, report);
        }
        py::list fs;
        for (std::size_t f = 0; f < r.functions.size(); ++f) {
          const an::FunctionTest &ft = r.functions[f];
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
          if (r.combined_test) {
            d["lo_combined"] = array_of(r.combined.lo[f]);
            d["hi_combined"] = array_of(r.combined.hi[f]);
            d["outside_combined"] = array_of(r.combined.outside[f]);
          }
          fs.append(d);
        }
        py::dict out;
        out["functions"] = fs;
        out["p_combined"] = r.combined_test ? r.combined.p : NAN;
        out["verdict_kind"] = an::kind_name(r.verdict.kind);
        out["verdict"] = r.verdict.text;
        out["detail"] = r.verdict.detail;
        out["p"] = r.verdict.p;
        out["model"] = s.model.describe();
        return out;
      },
      py::arg("spec"), py::arg("model"), py::arg("rect"), py::arg("x"), py::arg("y"),
      py::arg("master"), py::arg("nsim"), py::arg("options"), py::arg("threads"),
      py::arg("progress"), py::arg("window"),
      "Envelope tests of the functions of spec from nsim simulations seeded from\n"
      "MtStream(master), with the combined test for several, as a dict.");
}

}  // namespace hxpy

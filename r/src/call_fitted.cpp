// Fitted models: the cluster fit by minimum contrast, the parametric
// bootstrap of a fit and the two-stage test of a fitted model, each step
// its own .Call so that R's future framework can run the simulations in
// chunks. A fit request is list(kind, rect, n, grid, r, ng, longrun, q, p,
// rmin, rmax, nbins) with the window apart; a test list(nbins, rmax, test,
// alternative, alpha, rmin, deviation).
#include <cstring>
#include <vector>

#include "calls.h"
#include "r_convert.h"
#include "r_guard.h"

using namespace hxpp_r;

namespace {

// Reads only the elements that the kind of model needs; those of the other branch may be absent
// from the R list.
an::FitSpec fit_spec_arg(SEXP spec, SEXP window) {
  an::FitSpec s;
  s.kind = an::parse_model_kind(string_arg(element(spec, "kind")));
  s.window = window_arg(window);
  // With a window, rect is not looked up, and the region is the window's box.
  s.region = s.window ? s.window->box : region_arg(element(spec, "rect"));
  s.n = int_arg(element(spec, "n"));
  s.grid = flag_arg(element(spec, "grid"));
  // A Strauss fit needs the radius, the size ng and the longrun flag. Any other kind goes to the
  // minimum contrast settings.
  if (s.kind == an::ModelKind::strauss) {
    s.r = real_arg(element(spec, "r"));
    s.ng = int_arg(element(spec, "ng"));
    s.longrun = flag_arg(element(spec, "longrun"));
  } else {
    s.contrast.q = real_arg(element(spec, "q"));
    s.contrast.p = real_arg(element(spec, "p"));
    s.contrast.rmin = real_arg(element(spec, "rmin"));
    s.contrast.lhat.rmax = real_arg(element(spec, "rmax"));
    s.contrast.lhat.nbins = int_arg(element(spec, "nbins"));
    // The contrast's own L-hat follows the grid flag of the request; there is no separate one in
    // the R list.
    s.contrast.lhat.grid = s.grid;
  }
  // Comes last, when the fields of the chosen branch are filled in.
  an::check_fit_spec(s);
  return s;
}

// Joins a fit request with the settings of the test made on it. The test list serves twice: nbins
// and rmax set the L-hat here, and test_options_arg takes the options from the same list.
an::TwoStageSpec two_stage_arg(SEXP spec, SEXP window, SEXP test) {
  an::TwoStageSpec s;
  s.fit = fit_spec_arg(spec, window);
  s.lhat.nbins = int_arg(element(test, "nbins"));
  // This rmax belongs to the test. The rmax of a cluster contrast is a different value, read from
  // spec by fit_spec_arg.
  s.lhat.rmax = real_arg(element(test, "rmax"));
  // The test list has no grid element, so the flag of the fit is used for the test's curves as
  // well.
  s.lhat.grid = s.fit.grid;
  s.options = test_options_arg(test);
  an::check_two_stage_spec(s);
  return s;
}

// Copies a whole double vector. A matrix comes out column after column, which is the order needed
// for curves and for bootstrap estimates.
std::vector<double> reals(SEXP v) { return {REAL(v), REAL(v) + Rf_xlength(v)}; }
// The argument must already be an R integer vector, as INTEGER does not convert doubles.
std::vector<std::int32_t> ints(SEXP v) { return {INTEGER(v), INTEGER(v) + Rf_xlength(v)}; }

}  // namespace

// Reads the request in the same way as the bootstrap and the two-stage calls, so one R list can
// serve all of them.
extern "C" SEXP hxpp_fit_cluster(SEXP x, SEXP y, SEXP spec, SEXP window, SEXP threads) {
  return guarded([&] {
    const an::FitSpec s = fit_spec_arg(spec, window);
    // The window, when there is one, replaces the region as first argument; the contrast settings
    // and threads are the same in both cases.
    const an::ClusterFit f =
        s.window ? an::fit_cluster(*s.window, REAL(x), REAL(y), Rf_length(x), s.contrast,
                                   threads_arg(threads))
                 : an::fit_cluster(s.region, REAL(x), REAL(y), Rf_length(x), s.contrast,
                                   threads_arg(threads));
    // t, khat and kfit are vectors and the other entries single values.
    return r_call([&] {
      ListOut out(11);
      out.add("mean", Rf_ScalarReal(f.mean));
      out.add("radius", Rf_ScalarReal(f.radius));
      out.add("kappa", Rf_ScalarReal(f.kappa));
      out.add("area", Rf_ScalarReal(f.area));
      out.add("contrast", Rf_ScalarReal(f.contrast));
      out.add("t", real_out(f.t));
      out.add("khat", real_out(f.khat));
      out.add("kfit", real_out(f.kfit));
      out.add("evaluations", Rf_ScalarInteger(f.evaluations));
      out.add("at_bound", Rf_ScalarLogical(f.at_bound));
      out.add("note", string_out(f.note.c_str()));
      return out.done();
    });
  });
}

extern "C" SEXP hxpp_fit_estimate(SEXP x, SEXP y, SEXP spec, SEXP window) {
  return guarded([&] {
    const an::FitSpec s = fit_spec_arg(spec, window);
    // Returns just the parameter values and a note, unlike hxpp_fit_cluster, which also reports
    // the curves behind the fit.
    const an::Estimate e = an::fit_estimate(s, REAL(x), REAL(y));
    an::fitted_model(s, e.values);  // refused here when it cannot be simulated
    return r_call([&] {
      ListOut out(2);
      out.add("values", real_out(e.values));
      out.add("note", string_out(e.note.c_str()));
      return out.done();
    });
  });
}

// A parameters x length(seeds) matrix, column k the estimates of replicate seeds[k].
extern "C" SEXP hxpp_bootstrap_estimates(SEXP spec, SEXP window, SEXP fitted, SEXP seeds,
                                         SEXP threads) {
  return guarded([&] {
    const an::FitSpec s = fit_spec_arg(spec, window);
    const std::vector<std::int32_t> k = ints(seeds);
    // All seeds received are run, from 0 to k.size(), because R passes each chunk as a shorter
    // seeds vector. keep_going stands where the envelope's curves pass a progress report.
    const std::vector<double> est =
        an::bootstrap_estimates(s, reals(fitted), k, 0, static_cast<std::int64_t>(k.size()),
                                threads_arg(threads), keep_going);
    // The row count comes from the kind of model, not from the data, so the shape is right even
    // when there are no seeds. With 2 parameters and 100 seeds, est holds 200 values.
    const int np = static_cast<int>(an::parameter_names(s.kind).size());
    return r_call([&] {
      SEXP out = Rf_allocMatrix(REALSXP, np, static_cast<int>(k.size()));
      // Values lie replicate after replicate, which is R's column order. An empty est is skipped
      // because its pointer may be null.
      if (!est.empty()) std::memcpy(REAL(out), est.data(), est.size() * sizeof(double));
      return out;
    });
  });
}

// estimates has the layout of hxpp_bootstrap_estimates, one column per replicate, so chunks joined
// by column can be passed as one matrix. The number of replicates is taken from its columns.
extern "C" SEXP hxpp_bootstrap_summary(SEXP kind, SEXP fitted, SEXP estimates, SEXP level) {
  return guarded([&] {
    const an::ModelKind k = an::parse_model_kind(string_arg(kind));
    const an::BootstrapSummary s = an::summarise_bootstrap(
        k, reals(fitted), reals(estimates), Rf_ncols(estimates), real_arg(level));
    // Regroups the records by field, so that entry i of each of the six vectors belongs to
    // parameter i. This is done before r_call because these vectors have destructors, which a long
    // jump out of an R allocation would skip.
    std::vector<double> est, se, lo, hi, mean, bias;
    for (const an::ParameterSummary &p : s.parameters) {
      est.push_back(p.estimate);
      se.push_back(p.se);
      lo.push_back(p.lower);
      hi.push_back(p.upper);
      mean.push_back(p.mean);
      bias.push_back(p.bias);
    }
    return r_call([&] {
      ListOut out(6);
      out.add("estimate", real_out(est));
      out.add("se", real_out(se));
      out.add("lower", real_out(lo));
      out.add("upper", real_out(hi));
      out.add("mean", real_out(mean));
      out.add("bias", real_out(bias));
      return out.done();
    });
  });
}

// Computes part of the second stage, so that R can share the work between calls and join the
// p-values afterwards.
extern "C" SEXP hxpp_second_stage_p(SEXP spec, SEXP window, SEXP test, SEXP fitted, SEXP seeds,
                                    SEXP sizes, SEXP range, SEXP threads) {
  return guarded([&] {
    const an::TwoStageSpec s = two_stage_arg(spec, window, test);
    // sizes and range must each hold at least two integers. They are read by position, without a
    // length check here, and passed on as two arguments each.
    const std::vector<double> p = an::second_stage_p(
        s, reals(fitted), ints(seeds), INTEGER(sizes)[0], INTEGER(sizes)[1], INTEGER(range)[0],
        INTEGER(range)[1], threads_arg(threads), keep_going);
    return r_call([&] { return real_out(p); });
  });
}

// Last step of the two-stage test: it brings together the fit, the observed L-hat, the first-stage
// curves and the second-stage p-values. It needs the results of the earlier calls, made with the
// same request and the same seeds and sizes.
extern "C" SEXP hxpp_two_stage_combine(SEXP spec, SEXP window, SEXP test, SEXP fit,
                                       SEXP observed, SEXP curves, SEXP seeds, SEXP sizes,
                                       SEXP second) {
  return guarded([&] {
    const an::TwoStageSpec s = two_stage_arg(spec, window, test);
    // Only t and lhat are filled in; dmin, maxdev and rmax are not taken from the R list.
    an::Lhat obs;
    obs.t = reals(element(observed, "t"));
    obs.lhat = reals(element(observed, "lhat"));
    an::Curves first;
    // One row per bin and one column per simulation, as hxpp_envelope_curves returns them. With 50
    // rows and 99 columns, values receives 4950 numbers, curve after curve.
    first.bins = Rf_nrows(curves);
    first.count = Rf_ncols(curves);
    first.values = reals(curves);
    // The fit list supplies the values and note that hxpp_fit_estimate returned, put back together
    // as an estimate.
    const an::TwoStageResult r = an::combine_two_stage(
        s, {reals(element(fit, "values")), string_arg(element(fit, "note"))}, obs, first,
        ints(seeds), INTEGER(sizes)[0], INTEGER(sizes)[1], reals(second));
    const std::string model = r.model.describe();
    // Converted to the element type int_out takes, and done here rather than inside r_call, so
    // that no vector is being built while R allocates.
    const std::vector<std::int32_t> outside(r.adjusted.outside.begin(), r.adjusted.outside.end());
    return r_call([&] {
      ListOut out(12);
      out.add("model", string_out(model.c_str()));
      out.add("p_adjusted", Rf_ScalarReal(r.p_adjusted));
      out.add("p_first", Rf_ScalarReal(r.p_first));
      out.add("alpha_adjusted", Rf_ScalarReal(r.alpha_adjusted));
      // The band, its centre and the outside flags all come from the adjusted test. The first
      // stage contributes only p_first and, at the end, its own verdict text for comparison.
      out.add("lo", real_out(r.adjusted.lo_global));
      out.add("hi", real_out(r.adjusted.hi_global));
      out.add("centre", real_out(r.adjusted.centre));
      out.add("outside", int_out(outside));
      out.add("verdict", string_out(r.verdict.text.c_str()));
      out.add("kind", string_out(an::kind_name(r.verdict.kind)));
      out.add("detail", string_out(r.verdict.detail.c_str()));
      out.add("first_verdict", string_out(r.first.verdict.text.c_str()));
      return out.done();
    });
  });
}

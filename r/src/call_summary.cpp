// The summary functions G, F, J and g of one pattern, and their envelopes in
// the three steps of call_envelope.cpp: the seeds (hxpp_envelope_seeds), the
// curves of every function from one set of simulations, then the tests of
// each function and, for several, the combined test.
#include <cmath>
#include <cstring>
#include <vector>

#include "analysis/summary_envelope.h"
#include "calls.h"
#include "r_convert.h"
#include "r_guard.h"

using namespace hxpp_r;

namespace {

// Fills every field from the named list before the one check at the end, so the check sees the
// settings as a whole. The two estimators arrive as names and are parsed separately, one for g and
// one for F.
an::SummarySettings summary_settings_arg(SEXP spec) {
  an::SummarySettings s;
  s.bins.nbins = int_arg(element(spec, "nbins"));
  s.bins.rmax = real_arg(element(spec, "rmax"));
  s.bins.grid = flag_arg(element(spec, "grid"));
  s.eps = real_arg(element(spec, "eps"));
  s.nx = int_arg(element(spec, "nx"));
  s.ny = int_arg(element(spec, "ny"));
  s.bandwidth = real_arg(element(spec, "bandwidth"));
  s.stoyan = real_arg(element(spec, "stoyan"));
  s.g_estimator = an::parse_estimator(string_arg(element(spec, "g_estimator")));
  s.f_estimator = an::parse_estimator(string_arg(element(spec, "f_estimator")));
  an::check_summary_settings(s);
  return s;
}

// Joins the names with commas because the layer parses a single list: c("G", "F") becomes "G,F".
// The order given here is the order in which curves, matrices and bands are matched to functions
// later.
std::vector<an::SummaryKind> functions_arg(SEXP spec) {
  SEXP f = element(spec, "functions");
  std::string list;
  for (R_xlen_t i = 0; i < Rf_xlength(f); ++i)
    list += (i ? "," : "") + std::string(CHAR(STRING_ELT(f, i)));
  return an::parse_summaries(list);
}

// With a model (envelopes) the whole request is checked; without, the settings.
an::SummaryEnvelopeSpec summary_spec_arg(SEXP spec, bool with_model) {
  an::SummaryEnvelopeSpec s;
  s.region = region_arg(element(spec, "rect"));
  s.window = window_arg(element(spec, "window"));
  // A window overrides rect: the region becomes the window's bounding box, so the two cannot
  // disagree. rect is still converted and checked first, and so has to be valid even when a window
  // is given.
  if (s.window) s.region = s.window->box;
  s.settings = summary_settings_arg(spec);
  s.functions = functions_arg(spec);
  // model and n are read only for envelopes; hxpp_summary passes false, and its spec may leave
  // them out.
  if (with_model) {
    s.model = model_arg(element(spec, "model"));
    s.n = int_arg(element(spec, "n"));
    an::check_summary_envelope_spec(s);
  }
  return s;
}

// Allocates, so it runs only under r_call. The list comes back unprotected: the caller must store
// it in a protected list, or return it, before anything else allocates.
SEXP curve_out(const an::SummaryCurve &c) {
  ListOut out(11);
  out.add("name", string_out(an::summary_name(c.kind)));
  out.add("t", real_out(c.t));
  out.add("value", real_out(c.value));
  out.add("theo", real_out(c.theo));
  out.add("rs", real_out(c.rs));
  out.add("km", real_out(c.km));
  out.add("han", real_out(c.han));
  out.add("bandwidth", Rf_ScalarReal(c.bandwidth));
  out.add("nx", Rf_ScalarInteger(c.nx));
  out.add("ny", Rf_ScalarInteger(c.ny));
  // A double has room for counts beyond R's 32-bit integers.
  out.add("test_points", Rf_ScalarReal(static_cast<double>(c.test_points)));
  return out.done();
}

SEXP ints_out(const std::vector<int> &v) {
  return int_out(std::vector<std::int32_t>(v.begin(), v.end()));
}

SEXP function_test_out(const an::FunctionTest &f) {
  const an::TestResult &r = f.tests;
  // The bands over all of the curve's bins (NaN past the tested ones).
  const std::size_t m = f.observed.t.size();
  // Pads a band to the length of the curve, so that R can plot it against t. With 50 bins of which
  // 40 were tested, the result is the 40 values followed by 10 NaN. v may not be longer than the
  // curve, since the copy has no bound of its own.
  auto full = [&](const std::vector<double> &v) {
    std::vector<double> out(m, NAN);
    std::copy(v.begin(), v.end(), out.begin());
    return real_out(out);
  };
  // Flags are padded with 0 rather than NaN, so a bin past the tested ones reads as not outside.
  std::vector<int> outside(m, 0);
  std::copy(r.outside.begin(), r.outside.end(), outside.begin());
  // 15 entries: curve and deviation, the seven of add_test_statistics, p, four bands and outside.
  // A new entry needs a larger size here.
  ListOut out(15);
  out.add("curve", curve_out(f.observed));
  out.add("deviation", string_out(an::deviation_name(r.deviation)));
  add_test_statistics(out, r);
  out.add("p", Rf_ScalarReal(r.p()));
  out.add("lo_global", full(r.lo_global));
  out.add("hi_global", full(r.hi_global));
  out.add("lo_pointwise", full(r.lo_pointwise));
  out.add("hi_pointwise", full(r.hi_pointwise));
  out.add("outside", ints_out(outside));
  return out.done();
}

}  // namespace

// Estimates each requested function for one pattern, without simulations or tests, and returns a
// list of curves named by function.
extern "C" SEXP hxpp_summary(SEXP x, SEXP y, SEXP spec, SEXP threads) {
  return guarded([&] {
    const an::SummaryEnvelopeSpec s = summary_spec_arg(spec, false);
    // One estimator serves all the functions, so they share the region, window and settings.
    an::SummaryEstimator e(s.region, s.window, s.settings);
    std::vector<an::SummaryCurve> curves;
    for (an::SummaryKind k : s.functions)
      curves.push_back(e.estimate(k, REAL(x), REAL(y), Rf_length(x), threads_arg(threads), keep_going));
    // The curves are complete before R allocates anything, and they live outside the lambda, so a
    // jump turned into RJump still destroys them.
    return r_call([&] {
      ListOut out(static_cast<int>(curves.size()));
      for (const auto &c : curves) out.add(an::summary_name(c.kind), curve_out(c));
      return out.done();
    });
  });
}

// One bins x length(seeds) matrix per function.
extern "C" SEXP hxpp_summary_curves(SEXP spec, SEXP seeds, SEXP threads) {
  return guarded([&] {
    const an::SummaryEnvelopeSpec s = summary_spec_arg(spec, true);
    // The seeds are copied out of R's memory; one seed stands for one simulation, and the range 0
    // to k.size() below asks for all of them.
    const std::vector<std::int32_t> k(INTEGER(seeds), INTEGER(seeds) + Rf_length(seeds));
    const std::vector<an::Curves> curves = an::simulate_summary_curves(
        s, k, 0, static_cast<std::int64_t>(k.size()), threads_arg(threads), keep_going);
    return r_call([&] {
      ListOut out(static_cast<int>(curves.size()));
      for (std::size_t f = 0; f < curves.size(); ++f) {
        // R stores matrices by column, and the values are laid out the same way, one simulation
        // after another: with 50 bins, bin 3 of simulation 2 (both from 0) is at 2 * 50 + 3 = 103.
        // One block copy therefore fills the matrix.
        SEXP m = Rf_allocMatrix(REALSXP, curves[f].bins, static_cast<int>(curves[f].count));
        if (!curves[f].values.empty())
          std::memcpy(REAL(m), curves[f].values.data(), curves[f].values.size() * sizeof(double));
        // m is unprotected until this call stores it, so no allocation may come between
        // Rf_allocMatrix and here.
        out.add(an::summary_name(s.functions[f]), m);
      }
      return out.done();
    });
  });
}

// curves: a list of matrices in the order of the requested functions.
extern "C" SEXP hxpp_summary_tests(SEXP x, SEXP y, SEXP spec, SEXP curves, SEXP options,
                                   SEXP threads) {
  // The observed curves are estimated again here from x and y, with the same spec that gave the
  // simulated ones, so that both have the same bins.
  return guarded([&] {
    const an::SummaryEnvelopeSpec s = summary_spec_arg(spec, true);
    const an::TestOptions o = test_options_arg(options);
    an::SummaryEstimator e(s.region, s.window, s.settings);
    std::vector<an::SummaryCurve> observed;
    std::vector<an::Curves> sims;
    std::int64_t count = 0;
    for (std::size_t f = 0; f < s.functions.size(); ++f) {
      observed.push_back(e.estimate(s.functions[f], REAL(x), REAL(y), Rf_length(x),
                                    threads_arg(threads), keep_going));
      // Matrices are matched to functions by position; their names are not looked at.
      SEXP m = VECTOR_ELT(curves, static_cast<R_xlen_t>(f));
      an::Curves c;
      c.bins = Rf_nrows(m);
      c.count = count = Rf_ncols(m);
      // The cast makes the product a std::size_t: 50000 bins by 50000 simulations is 2.5e9 values,
      // more than a 32-bit int holds.
      c.values.assign(REAL(m), REAL(m) + static_cast<std::size_t>(c.bins) * c.count);
      // Stops curves simulated under another nbins from being compared bin by bin with this
      // estimate.
      if (c.bins != e.bins()) throw an::Error("the curves do not have the bins of the estimate");
      sims.push_back(std::move(c));
    }
    const an::SummaryEnvelopeResult r = an::summary_tests(s, std::move(observed), sims, count, o);
    // Built before r_call because a std::string has a destructor, which a jump out of the lambda
    // would skip.
    const std::string model = s.model.describe();
    return r_call([&] {
      ListOut out(7);
      out.add("model", string_out(model.c_str()));
      ListOut each(static_cast<int>(r.functions.size()));
      for (const auto &f : r.functions) each.add(an::summary_name(f.kind), function_test_out(f));
      out.add("functions", each.done());
      out.add("combined", Rf_ScalarLogical(r.combined_test));
      // NaN stands for no combined test; the entry "combined" tells the two cases apart.
      out.add("p_combined", Rf_ScalarReal(r.combined_test ? r.combined.p : NAN));
      // Each list filled and closed before the next opens (ListOut's protection is a stack).
      ListOut comb(3);
      // The bands are grouped by part first and by function second: "lo", "hi" and "outside" each
      // hold one vector per function, named in the order of the request. If the combined result
      // has no bands, the three lists are there but empty.
      for (const char *part : {"lo", "hi", "outside"}) {
        ListOut per(static_cast<int>(r.combined.lo.size()));
        for (std::size_t f = 0; f < r.combined.lo.size(); ++f) {
          const char *name = an::summary_name(s.functions[f]);
          const std::string which(part);
          per.add(name, which == "lo"   ? real_out(r.combined.lo[f])
                        : which == "hi" ? real_out(r.combined.hi[f])
                                        : ints_out(r.combined.outside[f]));
        }
        comb.add(part, per.done());
      }
      out.add("bands", comb.done());
      ListOut v(4);
      v.add("kind", string_out(an::kind_name(r.verdict.kind)));
      v.add("text", string_out(r.verdict.text.c_str()));
      v.add("detail", string_out(r.verdict.detail.c_str()));
      v.add("p", Rf_ScalarReal(r.verdict.p));
      // v.done() releases v and the add stores it in out at once, leaving out as the only open
      // list for the final done().
      out.add("verdict", v.done());
      return out.done();
    });
  });
}

// The three steps of an envelope, each its own .Call so that R's future
// framework can run step 2 in chunks on other processes or machines:
//   1. the seeds, drawn in the calling session from R's stream;
//   2. the L-hat curves of the simulations with the given seeds;
//   3. the tests, both bands and the verdict, from the observed curve and
//      every simulated one.
#include <cstring>
#include <vector>

#include "calls.h"
#include "r_convert.h"
#include "r_guard.h"
#include "r_stream.h"

using namespace hxpp_r;

// Each simulation is given its seed here, before the work is split, so the seed it runs with does
// not depend on which chunk or process it lands in.
extern "C" SEXP hxpp_envelope_seeds(SEXP nsim) {
  return guarded([&] {
    RStream master;
    const std::vector<std::int32_t> seeds = an::simulation_seeds(master, int_arg(nsim));
    // The seeds are complete before r_call starts; only the making of the R vector is left for it.
    return r_call([&] { return int_out(seeds); });
  });
}

// A bins x length(seeds) matrix, column k the curve of simulation seeds[k].
extern "C" SEXP hxpp_envelope_curves(SEXP spec, SEXP seeds, SEXP threads, SEXP progress) {
  return guarded([&] {
    const an::EnvelopeSpec s = spec_arg(spec);
    const std::vector<std::int32_t> k(INTEGER(seeds), INTEGER(seeds) + Rf_length(seeds));
    // The range covers every seed received, because a chunk arrives as a seeds vector of its own.
    // A chunk of 10 out of 99 seeds runs 0 .. 10 here, and R binds the columns together
    // afterwards.
    const an::Curves curves = an::simulate_curves(s, k, 0, static_cast<std::int64_t>(k.size()),
                                                  threads_arg(threads), progress_of(progress));
    return r_call([&] {
      SEXP out = Rf_allocMatrix(REALSXP, curves.bins, static_cast<int>(curves.count));
      // values holds one curve after another and R stores a matrix by columns, so one block copy
      // is enough: with 50 bins, column 2 starts at element 100. The guard is there because an
      // empty vector may give a null pointer, which memcpy must not receive even for zero bytes.
      if (!curves.values.empty())
        std::memcpy(REAL(out), curves.values.data(), curves.values.size() * sizeof(double));
      return out;
    });
  });
}

namespace {

// Turns the excursions into four parallel columns, where entry i of each describes excursion i.
// With no excursions the columns have length 0 but are still present.
SEXP excursions_out(const std::vector<an::Excursion> &out) {
  const R_xlen_t n = static_cast<R_xlen_t>(out.size());
  ListOut list(4);
  SEXP above = Rf_allocVector(LGLSXP, n);
  // Each vector goes into the list before the next one is allocated, since R's collector can run
  // at any allocation and free an object that nothing protects.
  list.add("above", above);
  SEXP from = Rf_allocVector(REALSXP, n);
  list.add("t_from", from);
  SEXP to = Rf_allocVector(REALSXP, n);
  list.add("t_to", to);
  SEXP largest = Rf_allocVector(REALSXP, n);
  list.add("largest", largest);
  for (R_xlen_t i = 0; i < n; ++i) {
    LOGICAL(above)[i] = out[i].above;
    REAL(from)[i] = out[i].t_from;
    REAL(to)[i] = out[i].t_to;
    REAL(largest)[i] = out[i].largest;
  }
  return list.done();
}

// The excursions become a nested list of columns inside the verdict's own list.
SEXP verdict_out(const an::Verdict &v) {
  ListOut out(6);
  out.add("kind", string_out(an::kind_name(v.kind)));
  out.add("note", string_out(v.note.c_str()));
  out.add("text", string_out(v.text.c_str()));
  out.add("detail", string_out(v.detail.c_str()));
  out.add("p", Rf_ScalarReal(v.p));
  out.add("excursions", excursions_out(v.excursions));
  return out.done();
}

SEXP tests_out(const an::TestResult &r, const an::Verdict &v, const char *model) {
  // 16 entries are added in this function, which leaves 7 of the 23 for add_test_statistics. The
  // number has to change along with the entries.
  ListOut out(23);
  out.add("model", string_out(model));
  out.add("s", Rf_ScalarReal(static_cast<double>(r.s)));
  out.add("test", string_out(an::test_name(r.test)));
  out.add("alternative", string_out(an::alternative_name(r.alternative)));
  out.add("deviation", string_out(an::deviation_name(r.deviation)));
  out.add("alpha", Rf_ScalarReal(r.alpha));
  out.add("rmin", Rf_ScalarReal(r.rmin));
  add_test_statistics(out, r);
  out.add("alpha_reachable", Rf_ScalarLogical(r.alpha_reachable()));
  out.add("global_envelope", string_out(an::test_name(r.envelope)));
  out.add("centre", real_out(r.centre));
  out.add("lo_global", real_out(r.lo_global));
  out.add("hi_global", real_out(r.hi_global));
  out.add("lo_pointwise", real_out(r.lo_pointwise));
  out.add("hi_pointwise", real_out(r.hi_pointwise));
  out.add("outside", int_out(std::vector<std::int32_t>(r.outside.begin(), r.outside.end())));
  out.add("verdict", verdict_out(v));
  return out.done();
}

}  // namespace

extern "C" SEXP hxpp_envelope_tests(SEXP spec, SEXP observed, SEXP curves, SEXP options) {
  return guarded([&] {
    const an::EnvelopeSpec s = spec_arg(spec);
    const an::TestOptions o = test_options_arg(options);
    const std::int32_t bins = Rf_nrows(curves);
    const std::int64_t count = Rf_ncols(curves);
    // The bin ends are not passed in but computed again from spec, so spec must be the one the
    // curves were simulated with.
    const std::vector<double> t = an::bin_ends(s.region, s.lhat);
    // t, the observed curve and the simulated ones are compared bin by bin, so a matrix with
    // another number of rows is refused before the values are read.
    if (t.size() != static_cast<std::size_t>(bins))
      throw an::Error("the curves must have one row per bin (" + std::to_string(t.size()) + ")");
    const std::vector<double> obs(REAL(observed), REAL(observed) + bins);
    // count is 64-bit, so the product is too: 2000 bins and 2000000 curves make 4000000000 values,
    // more than 32 bits can hold. The matrix is stored by columns, so the copy already has curve
    // after curve.
    const std::vector<double> sims(REAL(curves), REAL(curves) + bins * count);
    const an::TestResult r =
        an::global_tests(t, obs, sims, count, an::model_centre(s, t), o);
    const an::Verdict v = an::verdict(r, obs, s.model);
    // r_call is given a pointer into this string, which therefore has to outlive it.
    const std::string model = s.model.describe();
    return r_call([&] { return tests_out(r, v, model.c_str()); });
  });
}

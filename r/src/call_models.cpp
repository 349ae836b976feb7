// The layer's defaults, and its checks of an envelope's settings before the
// first simulation.
#include <vector>

#include "calls.h"
#include "r_convert.h"
#include "r_guard.h"

using namespace hxpp_r;

extern "C" SEXP hxpp_defaults(SEXP rect) {
  return guarded([&] {
    const an::Region region = region_arg(rect);
    const double rmax = an::default_rmax(region);
    return r_call([&] {
      ListOut out(4);
      out.add("nbins", Rf_ScalarInteger(an::default_nbins));
      out.add("ng", Rf_ScalarInteger(an::default_ng));
      out.add("nsim", Rf_ScalarInteger(static_cast<int>(an::default_nsim)));
      out.add("rmax", Rf_ScalarReal(rmax));
      return out.done();
    });
  });
}

// spec_arg and test_options_arg check what they convert; the tests, run on
// flat curves at the envelope's bins, check what depends on the bins (rmin).
extern "C" SEXP hxpp_check_envelope(SEXP spec, SEXP options) {
  return guarded([&] {
    const an::EnvelopeSpec s = spec_arg(spec);
    const an::TestOptions o = test_options_arg(options);
    const std::vector<double> t = an::bin_ends(s.region, s.lhat), flat(t.size());
    an::global_tests(t, flat, flat, 1, an::model_centre(s, t), o);
    const SEXP nsim = element(options, "nsim");
    if (!Rf_isNull(nsim)) an::check_envelope_memory(s, static_cast<std::int64_t>(Rf_asReal(nsim)));
    return R_NilValue;
  });
}

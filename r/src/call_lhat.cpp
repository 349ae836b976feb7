// L-hat of one pattern in its rectangle or window, on the layer's threads.
#include "calls.h"
#include "r_convert.h"
#include "r_guard.h"

using namespace hxpp_r;

// The result list has the t and lhat elements that hxpp_two_stage_combine reads as its observed
// curve.
extern "C" SEXP hxpp_lhat(SEXP x, SEXP y, SEXP rect, SEXP window, SEXP nbins, SEXP rmax,
                          SEXP grid, SEXP threads) {
  return guarded([&] {
    const an::Region region = region_arg(rect);
    // The values are matched to the struct's fields by position, so their order here has to follow
    // its declaration.
    const an::LhatSettings settings{int_arg(nbins), real_arg(rmax), flag_arg(grid)};
    an::check_lhat_settings(settings);
    const auto w = window_arg(window);
    // The window decides the overload; both get the same checked settings.
    const an::Lhat l =
        w ? an::estimate_lhat(*w, REAL(x), REAL(y), Rf_length(x), settings, threads_arg(threads))
          : an::estimate_lhat(region, REAL(x), REAL(y), Rf_length(x), settings,
                              threads_arg(threads));
    return r_call([&] {
      ListOut out(5);
      out.add("t", real_out(l.t));
      out.add("lhat", real_out(l.lhat));
      out.add("dmin", Rf_ScalarReal(l.dmin));
      out.add("maxdev", Rf_ScalarReal(l.maxdev));
      // This is the rmax stored with the estimate, not the argument echoed back.
      out.add("rmax", Rf_ScalarReal(l.rmax));
      return out.done();
    });
  });
}

// The Strauss pseudo-likelihood score and the fit of c, in a rectangle or
// window (rect its box).
#include <vector>

#include "calls.h"
#include "r_convert.h"
#include "r_guard.h"

using namespace hxpp_r;

// Returns one score per value of c. The pattern, the radius and the target are the same for all of
// them, so the result traces the score as a function of c alone.
extern "C" SEXP hxpp_strauss_score(SEXP x, SEXP y, SEXP rect, SEXP window, SEXP c, SEXP r,
                                   SEXP ng, SEXP target, SEXP grid) {
  return guarded([&] {
    const an::Region region = region_arg(rect);
    const double radius = real_arg(r);
    const std::int32_t n = Rf_length(x), size = int_arg(ng);
    // The region is checked even when a window is used, rect being the window's box.
    an::check_score_args(region, radius, size);
    const auto w = window_arg(window);
    // A target given by R wins. With NULL it is computed from the pattern, once and before the
    // loop, since it does not depend on c.
    const double aim = !Rf_isNull(target) ? real_arg(target)
                       : w ? an::neighbour_target(*w, REAL(x), REAL(y), n, radius)
                           : an::neighbour_target(region, REAL(x), REAL(y), n, radius);
    // An empty c gives an empty result.
    std::vector<double> score(static_cast<std::size_t>(Rf_xlength(c)));
    // The window overload takes no grid flag, so grid has an effect only in a rectangle.
    for (std::size_t i = 0; i < score.size(); ++i)
      score[i] = w ? an::strauss_score(*w, REAL(x), REAL(y), n, REAL(c)[i], radius, size, aim)
                   : an::strauss_score(region, REAL(x), REAL(y), n, REAL(c)[i], radius, size, aim,
                                       flag_arg(grid));
    return r_call([&] { return real_out(score); });
  });
}

extern "C" SEXP hxpp_fit_strauss(SEXP x, SEXP y, SEXP rect, SEXP window, SEXP r, SEXP ng,
                                 SEXP grid) {
  return guarded([&] {
    const an::Region region = region_arg(rect);
    // The arguments are checked before the window is converted, so bad values stop the call before
    // any fitting.
    an::check_score_args(region, real_arg(r), int_arg(ng));
    const auto w = window_arg(window);
    // As for the score, the window decides the overload and grid is passed on only for a
    // rectangle.
    const an::StraussFit f =
        w ? an::fit_strauss(*w, REAL(x), REAL(y), Rf_length(x), real_arg(r), int_arg(ng), 0)
          : an::fit_strauss(region, REAL(x), REAL(y), Rf_length(x), real_arg(r), int_arg(ng),
                            flag_arg(grid), 0);
    // The fit is finished by now. f is captured by reference and lives past r_call, so its note
    // can be handed over as a plain pointer.
    return r_call([&] {
      ListOut out(10);
      out.add("c", Rf_ScalarReal(f.c));
      out.add("r", Rf_ScalarReal(f.r));
      out.add("ng", Rf_ScalarInteger(f.ng));
      out.add("target", Rf_ScalarReal(f.target));
      out.add("lower", Rf_ScalarReal(f.lower));
      out.add("score_lower", Rf_ScalarReal(f.score_lower));
      out.add("score_upper", Rf_ScalarReal(f.score_upper));
      out.add("sign_change", Rf_ScalarLogical(f.sign_change));
      out.add("evaluations", Rf_ScalarInteger(f.evaluations));
      out.add("note", string_out(f.note.c_str()));
      return out.done();
    });
  });
}

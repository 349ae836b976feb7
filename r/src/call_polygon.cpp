// Point in polygon for a whole vector of points, on the core's threads.
#include <vector>

#include "calls.h"
#include "core/core.h"
#include "core/watch.h"
#include "r_convert.h"
#include "r_guard.h"

using namespace hxpp_r;

// y and ypoly are read with the lengths of x and xpoly, so the R caller must pass each pair at
// equal length.
extern "C" SEXP hxpp_points_in_polygon(SEXP x, SEXP y, SEXP xpoly, SEXP ypoly, SEXP threads,
                                       SEXP progress) {
  return guarded([&] {
    const std::int64_t n = Rf_xlength(x);
    // The answers go to a C++ buffer first; R's logical vector is allocated only after the threads
    // have finished, inside r_call, where R may jump.
    std::vector<std::int32_t> inside(static_cast<std::size_t>(n));
    hxpp::core::Watch watch(progress_of(progress));
    const hxpp::core::Status st =
        hxpp::core::points_in_polygon(REAL(x), REAL(y), n, REAL(xpoly), REAL(ypoly),
                                      Rf_length(xpoly), inside.data(), threads_arg(threads),
                                      &watch);
    // Cancelled makes guarded end the call as an interrupt, unless an error raised in the R
    // progress function is waiting, which it resumes first.
    if (st.is_cancelled()) throw an::Cancelled();
    return r_call([&] {
      SEXP out = Rf_allocVector(LGLSXP, n);
      for (std::int64_t i = 0; i < n; ++i) LOGICAL(out)[i] = inside[static_cast<std::size_t>(i)];
      return out;
    });
  });
}

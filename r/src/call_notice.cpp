// The notice before an L-hat (or an envelope's L-hats) expected to take more
// than a minute: the expected time and how to make it faster; "" otherwise.
#include "analysis/time_estimate.h"
#include "calls.h"
#include "r_convert.h"
#include "r_guard.h"

using namespace hxpp_r;

extern "C" SEXP hxpp_lhat_notice(SEXP n, SEXP rect, SEXP window, SEXP nbins, SEXP rmax,
                                 SEXP grid, SEXP threads, SEXP estimates) {
  return guarded([&] {
    const an::Region region = region_arg(rect);
    const an::LhatSettings settings{int_arg(nbins), real_arg(rmax), flag_arg(grid)};
    const auto w = window_arg(window);
    const std::int64_t count = int_arg(n), times = static_cast<std::int64_t>(real_arg(estimates));
    const std::string text =
        w ? an::lhat_time_notice(*w, count, settings, threads_arg(threads), times)
          : an::lhat_time_notice(region, count, settings, threads_arg(threads), times);
    return r_call([&] { return string_out(text.c_str()); });
  });
}

// One pattern of a model in a rectangle or window (rect its box): uniform, inhibition and Strauss patterns from R's
// stream, cluster patterns from the library's built-in generator (its state
// ppseeds_, which ppseeds() reads and sets). A simulation stops when the
// user interrupts; it reports no progress to R, whose code could draw from
// the stream the simulation draws from.
#include <vector>

#include "calls.h"
#include "core/watch.h"
#include "hxpp.h"
#include "r_convert.h"
#include "r_guard.h"
#include "r_stream.h"

using namespace hxpp_r;

namespace {

SEXP pattern_out(const std::vector<double> &x, const std::vector<double> &y) {
  return r_call([&] {
    ListOut out(2);
    out.add("x", real_out(x));
    out.add("y", real_out(y));
    return out.done();
  });
}

}  // namespace

extern "C" SEXP hxpp_simulate(SEXP model, SEXP rect, SEXP window, SEXP n, SEXP grid) {
  return guarded([&] {
    const an::Model m = model_arg(model);
    const an::Region region = region_arg(rect);
    const std::int32_t count = int_arg(n);
    an::check_model(m, region, count);
    std::vector<double> x(count), y(count);
    RStream stream;
    if (const auto w = window_arg(window)) {
      an::WindowWork work;
      hxpp::core::Watch watch(keep_going);
      an::simulate_into(m, *w, stream, ppseeds_, count, x.data(), y.data(), work, &watch);
    } else {
      an::Workspace work;
      an::simulate_into(m, region, stream, ppseeds_, count, x.data(), y.data(), work,
                        flag_arg(grid), keep_going);
    }
    return pattern_out(x, y);
  });
}

extern "C" SEXP hxpp_strauss_chain(SEXP model, SEXP rect, SEXP x, SEXP y, SEXP grid) {
  return guarded([&] {
    const an::Model m = model_arg(model);
    const an::Region region = region_arg(rect);
    const std::int32_t count = Rf_length(x);
    an::check_model(m, region, count);
    std::vector<double> px(REAL(x), REAL(x) + count), py(REAL(y), REAL(y) + count);
    RStream stream;
    an::Workspace work;
    an::strauss_chain(m, region, stream, count, px.data(), py.data(), work, flag_arg(grid),
                      keep_going);
    return pattern_out(px, py);
  });
}

// Windows of any shape: the checked window of a set of rings, and which
// points lie inside one.
#include <memory>
#include <vector>

#include "calls.h"
#include "r_convert.h"
#include "r_guard.h"

using namespace hxpp_r;

// list(x, y, len, area, rect): the rings as the layer keeps them (a repeated
// closing vertex dropped), the area and the bounding box; the window with
// its index is kept for the calls that follow (window_of: rings already
// built, as an owin's are at every call that takes one, are not built again).
extern "C" SEXP hxpp_window(SEXP x, SEXP y, SEXP len) {
  return guarded([&] {
    const auto built = window_of(x, y, len, true);
    const an::Window &w = *built;
    const std::vector<double> box{w.box.xl, w.box.xu, w.box.yl, w.box.yu};
    return r_call([&] {
      ListOut out(5);
      out.add("x", real_out(w.x));
      out.add("y", real_out(w.y));
      out.add("len", int_out(w.len));
      out.add("area", Rf_ScalarReal(w.area));
      out.add("rect", real_out(box));
      return out.done();
    });
  });
}

extern "C" SEXP hxpp_window_inside(SEXP window, SEXP x, SEXP y) {
  return guarded([&] {
    const auto w = window_arg(window);
    const std::vector<bool> in = an::inside(*w, REAL(x), REAL(y), Rf_length(x));
    return r_call([&] {
      SEXP out = Rf_allocVector(LGLSXP, static_cast<R_xlen_t>(in.size()));
      for (std::size_t i = 0; i < in.size(); ++i) LOGICAL(out)[i] = in[i];
      return out;
    });
  });
}

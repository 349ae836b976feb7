// Conversions between R objects and the analysis layer's types. The R
// functions check types and lengths before they call, so these only read:
// doubles as REALSXP, counts as INTSXP, flags as LGLSXP, names as STRSXP,
// absent values as NULL.
//
// The output helpers allocate, and so may jump: call them only inside
// r_call (r_guard.h), holding no C++ object with a destructor.
#ifndef HXPP_R_CONVERT_H
#define HXPP_R_CONVERT_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#define R_NO_REMAP
#include <Rinternals.h>

#include "analysis/analysis.h"

namespace hxpp_r {

namespace an = hxpp::analysis;

double real_arg(SEXP value);
std::int32_t int_arg(SEXP value);
bool flag_arg(SEXP value);
std::string string_arg(SEXP value);
// 0 from R means all cores, as in the layer.
unsigned threads_arg(SEXP value);
std::optional<double> optional_real(SEXP value);  // NULL: absent

// The element of a named list, NULL when it has none of that name.
SEXP element(SEXP list, const char *name);

an::Region region_arg(SEXP rect);  // c(xl, xu, yl, yu), checked
// list(x, y, len): the vertices ring after ring and each ring's count,
// checked; NULL: no window (nullptr)
// The window of an hxpp_window list (one built by the last calls when it has
// the same vertices).
std::shared_ptr<const an::Window> window_arg(SEXP window);
// The window of rings x, y, len (see an::make_window): one of the last few
// built when it has these vertices as the layer keeps them, else built,
// checked and kept for the next calls. as_given: x, y, len are rings as a
// user gave them, which match a window built only when make_window would
// keep them as they are.
std::shared_ptr<const an::Window> window_of(SEXP x, SEXP y, SEXP len, bool as_given);
// list(kind, r, c, mean, radius, longrun)
an::Model model_arg(SEXP model);
// list(model, rect, n, nbins, rmax, grid, window), checked
an::EnvelopeSpec spec_arg(SEXP spec);
// list(test, alternative, alpha, rmin, deviation), checked
an::TestOptions test_options_arg(SEXP options);

// ---- output: inside r_call only ----------------------------------------------

SEXP real_out(const double *values, R_xlen_t n);
SEXP real_out(const std::vector<double> &values);
SEXP int_out(const std::vector<std::int32_t> &values);
SEXP string_out(const char *text);

// A named list filled in order: ListOut out(k); out.add("a", value) k
// times; return out.done(). Trivially destructible, for use inside r_call.
class ListOut {
 public:
  explicit ListOut(int size);
  void add(const char *name, SEXP value);
  SEXP done();

 private:
  SEXP list_, names_;
  int next_ = 0;
};

// The bins a test covered and its statistics with their p-values: the
// entries first_bin, end_bin, mad, p_mad, dclf, p_dclf and p_erl.
void add_test_statistics(ListOut &out, const an::TestResult &r);

}  // namespace hxpp_r

#endif

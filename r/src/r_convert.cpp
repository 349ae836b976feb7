/*
 * Turns R vectors and named lists into the layer's settings, and results back into R objects. The
 * composite readers look up elements by name, convert them one by one and, for regions, envelope
 * specs and test options, end in a layer check that throws on bad values. Windows pass through a
 * small cache shared by all calls, so repeated calls with the same rings reuse one built window.
 * On the way out, ListOut keeps a list protected while it is filled, and everything it returns is
 * unprotected again.
 */
#include "r_convert.h"

#include <cstring>
#include <memory>

// Lets the int data behind INTEGER be read as std::int32_t without conversion.
static_assert(sizeof(int) == sizeof(std::int32_t), "R's integers are 32 bits");

namespace hxpp_r {

double real_arg(SEXP value) { return REAL(value)[0]; }

std::int32_t int_arg(SEXP value) { return INTEGER(value)[0]; }

// Only TRUE counts, so NA reads as false.
bool flag_arg(SEXP value) { return LOGICAL(value)[0] == TRUE; }

std::string string_arg(SEXP value) { return CHAR(STRING_ELT(value, 0)); }

unsigned threads_arg(SEXP value) { return static_cast<unsigned>(int_arg(value)); }

std::optional<double> optional_real(SEXP value) {
  if (Rf_isNull(value)) return std::nullopt;
  return real_arg(value);
}

// A linear search in which the first match wins. A list with elements must have names, since they
// are read without a check.
SEXP element(SEXP list, const char *name) {
  SEXP names = Rf_getAttrib(list, R_NamesSymbol);
  for (R_xlen_t i = 0; i < Rf_xlength(list); ++i)
    if (std::strcmp(CHAR(STRING_ELT(names, i)), name) == 0) return VECTOR_ELT(list, i);
  return R_NilValue;
}

an::Region region_arg(SEXP rect) {
  const double *b = REAL(rect);
  an::Region region{b[0], b[1], b[2], b[3]};
  an::check_region(region);
  return region;
}

namespace {

using WindowPtr = std::shared_ptr<const an::Window>;

// Compares bytes, not numbers: 0 and -0 differ, which costs only a rebuild. The n == 0 test keeps
// memcmp away from the null pointer an empty vector may give.
template <class T>
bool same_values(const std::vector<T> &v, const T *r, R_xlen_t n) {
  return static_cast<R_xlen_t>(v.size()) == n &&
         (n == 0 || std::memcmp(v.data(), r, v.size() * sizeof(T)) == 0);
}

// The windows built last, newest first: a call with the same vertices takes
// the built window and its index instead of building them again. R calls
// come one at a time, from its main thread.
constexpr std::size_t cached_windows = 4;
std::vector<WindowPtr> &recent_windows() {
  static std::vector<WindowPtr> recent;
  return recent;
}

WindowPtr cached_window(SEXP x, SEXP y, SEXP len) {
  if (TYPEOF(x) != REALSXP || TYPEOF(y) != REALSXP || TYPEOF(len) != INTSXP) return nullptr;
  for (const WindowPtr &w : recent_windows())
    if (same_values(w->x, REAL(x), Rf_xlength(x)) && same_values(w->y, REAL(y), Rf_xlength(y)) &&
        same_values(w->len, INTEGER(len), Rf_xlength(len)))
      return w;
  return nullptr;
}

// Inserts in front and cuts the tail, so a fifth window drops the oldest. A hit in cached_window
// does not move its entry forward. Callers still holding a dropped window keep it alive through
// their shared_ptr.
void remember_window(std::shared_ptr<const an::Window> w) {
  std::vector<WindowPtr> &recent = recent_windows();
  recent.insert(recent.begin(), std::move(w));
  if (recent.size() > cached_windows) recent.resize(cached_windows);
}

// Whether a ring of w ends on its first vertex: rings given so are not
// kept as given (make_window drops the repeated vertex).
bool closes_a_ring(const an::Window &w) {
  // from is the index of the ring's first vertex: with len {4, 5} the second ring runs from 4 to
  // 8.
  std::size_t from = 0;
  for (std::int32_t l : w.len) {
    const std::size_t last = from + static_cast<std::size_t>(l) - 1;
    // A ring of one vertex trivially ends where it starts, hence l > 1.
    if (l > 1 && w.x[from] == w.x[last] && w.y[from] == w.y[last]) return true;
    from += static_cast<std::size_t>(l);
  }
  return false;
}

}  // namespace

std::shared_ptr<const an::Window> window_of(SEXP x, SEXP y, SEXP len, bool as_given) {
  // A kept ring A B C A matches the same vertices given by a user, yet make_window would turn
  // those into A B C, so with as_given such a hit is refused and the rings are built.
  if (WindowPtr w = cached_window(x, y, len); w && !(as_given && closes_a_ring(*w))) return w;
  auto built = std::make_shared<const an::Window>(
      an::make_window(std::vector<double>(REAL(x), REAL(x) + Rf_xlength(x)),
                      std::vector<double>(REAL(y), REAL(y) + Rf_xlength(y)),
                      std::vector<std::int32_t>(INTEGER(len), INTEGER(len) + Rf_xlength(len))));
  // Reached only if make_window did not throw, so rejected rings never enter the cache.
  remember_window(built);
  return built;
}

// The list holds rings as hxpp_window returned them, already in kept form, so any match is right.
std::shared_ptr<const an::Window> window_arg(SEXP window) {
  if (Rf_isNull(window)) return nullptr;
  return window_of(element(window, "x"), element(window, "y"), element(window, "len"), false);
}

// Parameters that are NULL stay absent. Whether the kind has what it needs is not checked here but
// by the callers, through check_model or the spec checks.
an::Model model_arg(SEXP model) {
  an::Model m;
  m.kind = an::parse_model_kind(string_arg(element(model, "kind")));
  m.r = optional_real(element(model, "r"));
  m.c = optional_real(element(model, "c"));
  m.mean = optional_real(element(model, "mean"));
  m.radius = optional_real(element(model, "radius"));
  m.longrun = flag_arg(element(model, "longrun"));
  return m;
}

an::EnvelopeSpec spec_arg(SEXP spec) {
  an::EnvelopeSpec s;
  s.model = model_arg(element(spec, "model"));
  s.region = region_arg(element(spec, "rect"));
  s.n = int_arg(element(spec, "n"));
  s.lhat.nbins = int_arg(element(spec, "nbins"));
  s.lhat.rmax = real_arg(element(spec, "rmax"));
  s.lhat.grid = flag_arg(element(spec, "grid"));
  s.window = window_arg(element(spec, "window"));
  an::check_envelope_spec(s);
  return s;
}

an::TestOptions test_options_arg(SEXP options) {
  an::TestOptions o;
  o.test = an::parse_test_kind(string_arg(element(options, "test")));
  o.alternative = an::parse_alternative(string_arg(element(options, "alternative")));
  o.alpha = real_arg(element(options, "alpha"));
  o.rmin = real_arg(element(options, "rmin"));
  SEXP deviation = element(options, "deviation");
  // NULL leaves the layer's default deviation in place.
  if (!Rf_isNull(deviation)) o.deviation = an::parse_deviation(string_arg(deviation));
  an::check_test_options(o);
  return o;
}

// The result is unprotected; store it before the next allocation.
SEXP real_out(const double *values, R_xlen_t n) {
  SEXP out = Rf_allocVector(REALSXP, n);
  if (n > 0) std::memcpy(REAL(out), values, static_cast<std::size_t>(n) * sizeof(double));
  return out;
}

SEXP real_out(const std::vector<double> &values) {
  return real_out(values.data(), static_cast<R_xlen_t>(values.size()));
}

SEXP int_out(const std::vector<std::int32_t> &values) {
  SEXP out = Rf_allocVector(INTSXP, static_cast<R_xlen_t>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) INTEGER(out)[i] = values[i];
  return out;
}

SEXP string_out(const char *text) { return Rf_mkString(text); }

ListOut::ListOut(int size) {
  // One PROTECT covers both objects, as the names are reachable from the list once they are its
  // attribute.
  list_ = PROTECT(Rf_allocVector(VECSXP, size));
  names_ = Rf_allocVector(STRSXP, size);
  Rf_setAttrib(list_, R_NamesSymbol, names_);
}

void ListOut::add(const char *name, SEXP value) {
  // The value arrives unprotected, so it is stored before Rf_mkChar allocates; in the other order
  // a garbage collection could free it.
  SET_VECTOR_ELT(list_, next_, value);
  SET_STRING_ELT(names_, next_, Rf_mkChar(name));
  ++next_;
}

SEXP ListOut::done() {
  // Pops the top of R's protection stack, which must be this list: a list opened later has to be
  // closed first.
  UNPROTECT(1);
  return list_;
}

// Takes seven slots, which the caller must count in the size of its ListOut.
void add_test_statistics(ListOut &out, const an::TestResult &r) {
  out.add("first_bin", Rf_ScalarInteger(r.first_bin));
  out.add("end_bin", Rf_ScalarInteger(r.end_bin));
  out.add("mad", Rf_ScalarReal(r.mad));
  out.add("p_mad", Rf_ScalarReal(r.p_mad));
  out.add("dclf", Rf_ScalarReal(r.dclf));
  out.add("p_dclf", Rf_ScalarReal(r.p_dclf));
  out.add("p_erl", Rf_ScalarReal(r.p_erl));
}

}  // namespace hxpp_r

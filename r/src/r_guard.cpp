#include "r_guard.h"

#include <R.h>
#include <R_ext/Utils.h>
#include <R_ext/libextern.h>

// R's flag of a Ctrl-C not yet acted on (declared for graphics devices in
// R_ext/GraphicsDevice.h, which needs the graphics engine's headers).
extern "C" {
LibExtern int R_interrupts_pending;
}

namespace hxpp_r {

namespace {
SEXP check_body(void *) {
  R_CheckUserInterrupt();
  return R_NilValue;
}
SEXP on_interrupt(SEXP, void *seen) {
  *static_cast<bool *>(seen) = true;
  return R_NilValue;
}
void no_finally(void *) {}
void process_events(void *) { R_ProcessEvents(); }
void check_interrupt(void *seen) {
  SEXP classes = PROTECT(Rf_mkString("interrupt"));
  R_tryCatch(check_body, nullptr, classes, on_interrupt, seen, no_finally, nullptr);
  UNPROTECT(1);
}
}  // namespace

// R_CheckUserInterrupt's work in two steps: R's events (which may raise an
// error, a time limit's, that R_ToplevelExec ends there: FALSE), then, only
// when an interrupt is pending, the check that raises it, caught as the
// condition it is, so R goes no further with it (no options(error = )
// handler, no jump to the top level). The catch evaluates R code, so most
// checks, which find nothing pending, skip it: long work checks often, and
// every call's first check is part of its fixed cost.
bool interrupt_pending() {
  if (R_ToplevelExec(process_events, nullptr) == FALSE) return true;
  if (R_interrupts_pending == 0) return false;
  bool seen = false;
  return R_ToplevelExec(check_interrupt, &seen) == FALSE || seen;
}

bool keep_going(std::int64_t, std::int64_t) { return !interrupt_pending(); }

SEXP &pending_jump() {
  static SEXP jump = nullptr;
  return jump;
}

an_progress progress_of(SEXP report) {
  if (Rf_isNull(report)) return keep_going;
  return [report](std::int64_t done, std::int64_t total) {
    if (interrupt_pending()) return false;
    try {
      r_call([&] {
        SEXP d = PROTECT(Rf_ScalarReal(static_cast<double>(done)));
        SEXP t = PROTECT(Rf_ScalarReal(static_cast<double>(total)));
        SEXP call = PROTECT(Rf_lang3(report, d, t));
        Rf_eval(call, R_GlobalEnv);
        UNPROTECT(3);
        return R_NilValue;
      });
    } catch (const RJump &j) {
      pending_jump() = j.token;
      return false;
    }
    return true;
  };
}

void raise_interrupt() {
  SEXP ns = PROTECT(R_FindNamespace(PROTECT(Rf_mkString("hxpp"))));
  SEXP call = PROTECT(Rf_lang1(Rf_install("signal_interrupt")));
  Rf_eval(call, ns);
  UNPROTECT(3);
  Rf_error("interrupted");  // not reached: signal_interrupt jumps
}

}  // namespace hxpp_r

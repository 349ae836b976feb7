// Calls from R into the C++ layers. R signals errors (and interrupts) with a
// long jump, C++ with exceptions; neither may cross the other's frames. So:
//
// - guarded(body) runs a .Call body, catches every C++ exception and raises
//   the R error only after the body's frames, and every C++ object in them,
//   are gone;
// - r_call(fn) runs R API code that may jump (allocation, GetRNGstate) from
//   inside C++ frames: a jump becomes a C++ exception that unwinds them, and
//   guarded resumes the jump at its end;
// - interrupt_pending() asks R whether the user pressed Ctrl-C, without a
//   jump; keep_going, the progress callback of long work, stops it then,
//   and progress_of(report) also calls an R function with the progress;
// - work stopped so (the layer's Cancelled) ends as R's own interrupts end:
//   guarded signals a condition of class "interrupt" once the C++ frames
//   are gone (hxpp's R function signal_interrupt), which tryCatch(...,
//   interrupt = ) catches and try() does not.
#ifndef HXPP_R_GUARD_H
#define HXPP_R_GUARD_H

#include <csetjmp>
#include <cstdint>
#include <exception>
#include <new>
#include <string>

#define R_NO_REMAP
#include <Rinternals.h>

#include "analysis/error.h"
#include "analysis/progress.h"

namespace hxpp_r {

using an_progress = hxpp::analysis::Progress;

// An R jump caught by r_call, carried through the C++ frames.
struct RJump {
  SEXP token;
};

template <class Fn>
SEXP r_call(Fn &&fn) {
  static SEXP token = [] {
    SEXP t = R_MakeUnwindCont();
    R_PreserveObject(t);
    return t;
  }();
  std::jmp_buf jmpbuf;
  if (setjmp(jmpbuf)) throw RJump{token};
  auto run = [](void *data) -> SEXP { return (*static_cast<Fn *>(data))(); };
  auto cleanup = [](void *buf, Rboolean jump) {
    if (jump) std::longjmp(*static_cast<std::jmp_buf *>(buf), 1);
  };
  SEXP out = R_UnwindProtect(run, &fn, cleanup, &jmpbuf, token);
  // The token holds the result while R unwinds; on a normal return the
  // caller protects it.
  SETCAR(token, R_NilValue);
  return out;
}

bool interrupt_pending();

// A progress callback for the layer's long work: carry on unless the user
// interrupted.
bool keep_going(std::int64_t done, std::int64_t total);

// The same, also calling report(done, total) (an R function; NULL: none)
// on the R thread. An error in report stops the work and goes on as R's
// error once the C++ frames are gone.
an_progress progress_of(SEXP report);

// An R jump from inside a progress callback, resumed by guarded.
SEXP &pending_jump();

// Signals R's interrupt condition (does not return).
[[noreturn]] void raise_interrupt();

template <class Body>
SEXP guarded(Body &&body) {
  SEXP jump = nullptr;
  char message[512] = "";
  bool cancelled = false;
  SEXP out = R_NilValue;
  pending_jump() = nullptr;
  try {
    out = body();
  } catch (const RJump &j) {
    jump = j.token;
  } catch (const hxpp::analysis::Cancelled &) {
    cancelled = true;
  } catch (const hxpp::analysis::Error &e) {
    hxpp::analysis::argument_message(e).copy(message, sizeof message - 1);
  } catch (const std::bad_alloc &) {
    std::string("out of memory: the request needs more memory than R could get")
        .copy(message, sizeof message - 1);
  } catch (const std::exception &e) {
    std::string text = e.what();
    text.copy(message, sizeof message - 1);
    if (message[0] == '\0') std::string("error in the C++ layer").copy(message, sizeof message - 1);
  } catch (...) {
    std::string("error in the C++ layer").copy(message, sizeof message - 1);
  }
  if (jump) R_ContinueUnwind(jump);
  if (SEXP j = pending_jump()) {
    pending_jump() = nullptr;
    R_ContinueUnwind(j);
  }
  if (cancelled) raise_interrupt();
  if (message[0] != '\0') Rf_errorcall(R_NilValue, "%s", message);
  return out;
}

}  // namespace hxpp_r

#endif

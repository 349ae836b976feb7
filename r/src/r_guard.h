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
//   jump; keep_going, the progress callback of long work, stops it then.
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

namespace hxpp_r {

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

// The layer's message for R: "arg: text" becomes "`arg`: text", with the
// layer's "region" named as the R argument rect.
std::string r_message(const hxpp::analysis::Error &e);

// A progress callback for the layer's long work: carry on unless the user
// interrupted.
bool keep_going(std::int64_t done, std::int64_t total);

template <class Body>
SEXP guarded(Body &&body) {
  SEXP jump = nullptr;
  char message[512] = "";
  SEXP out = R_NilValue;
  try {
    out = body();
  } catch (const RJump &j) {
    jump = j.token;
  } catch (const hxpp::analysis::Error &e) {
    r_message(e).copy(message, sizeof message - 1);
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
  if (message[0] != '\0') Rf_errorcall(R_NilValue, "%s", message);
  return out;
}

}  // namespace hxpp_r

#endif

#include "r_stream.h"

#include <R_ext/Random.h>

#include "r_guard.h"

namespace hxpp_r {

// GetRNGstate stops with an R error on a damaged .Random.seed; r_call turns
// that into an unwind of the C++ frames.
void RStream::open() {
  r_call([] {
    GetRNGstate();
    return R_NilValue;
  });
}

double RStream::next() { return unif_rand(); }

void RStream::close() {
  r_call([] {
    PutRNGstate();
    return R_NilValue;
  });
}

}  // namespace hxpp_r

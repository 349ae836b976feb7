// The host services for standalone use: a per-thread R-compatible stream and
// errors handed to the caller's guard.
#include "core/core.h"
#include "guard.h"
#include "hxpp.h"
#include "hxpp_host.h"

namespace {

thread_local hxpp::core::MtStream stream;

}  // namespace

extern "C" {

// Room for the library's longest line (44 bytes) with a wide margin.
HXPP_HOST_API char error_buf[256];

// The stream lives in the host between calls; there is nothing to load.
HXPP_HOST_API void seed_in(long *) {}
HXPP_HOST_API void seed_out(long *) {}

HXPP_HOST_API double unif_rand(void) { return stream.next(); }

HXPP_HOST_API void Recover(char *text, void *) { hxpp::host::unwind_to_guard(text); }

HXPP_HOST_API void hxpp_host_seed(int32_t seed) { stream.reseed(seed); }

HXPP_HOST_API double hxpp_host_unif(void) { return stream.next(); }

}  // extern "C"

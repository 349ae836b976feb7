// What the exported routines share: the stored study region, the host
// stream and the host's error path. The exported routines are thin adapters
// over the core (core/core.h): they read their arguments, pass these in and
// hand a failed result to the host.
#ifndef HXPP_PLUGIN_BRIDGE_H
#define HXPP_PLUGIN_BRIDGE_H

#include "core/core.h"

namespace hxpp::plugin {

// The study region, all 0 at load (no usable region); written only by hxrect.
extern core::Region region;

// The host stream: open, next and close are seed_in(0), unif_rand() and
// seed_out(0).
core::Stream &host_stream();

// Writes text and a newline into the host's error_buf (at most 44 bytes)
// and hands it to the host's Recover; does not return.
[[noreturn]] void errmsg(const char *text);

// Hands a failed result to the host; returns when it is ok.
inline void report(const core::Status &status) {
  if (!status) errmsg(status.message());
}

}  // namespace hxpp::plugin

#endif

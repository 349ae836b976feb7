// Leaving a simulation whose stream bracket is open: the stream is closed
// first, so the bracket stays balanced, then the error is returned.
#ifndef HXPP_SIMULATE_BRACKET_H
#define HXPP_SIMULATE_BRACKET_H

#include "core/core.h"

namespace hxpp::simulate {

inline core::Status fail_in_bracket(core::Stream &stream, const char *text) {
  stream.close();
  return core::Status::error(text);
}

// The same for a watch that stopped the simulation.
inline core::Status stop_in_bracket(core::Stream &stream) {
  stream.close();
  return core::Status::cancelled();
}

}  // namespace hxpp::simulate

#endif

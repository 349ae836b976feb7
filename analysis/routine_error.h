// Errors from the core's routines in the user's words: what failed and
// which argument to change, never the routine's own name.
#ifndef HXPP_ANALYSIS_ROUTINE_ERROR_H
#define HXPP_ANALYSIS_ROUTINE_ERROR_H

#include "core/core.h"

namespace hxpp::analysis {

// Throws Error when status is a failure. what: the work that failed, as the
// user asked for it ("the Strauss simulation", "L-hat", "the window").
void check_routine(const char *what, const core::Status &status);

}  // namespace hxpp::analysis

#endif

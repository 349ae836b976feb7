#include "r_guard.h"

#include <R_ext/Utils.h>

namespace hxpp_r {

namespace {
void check_interrupt(void *) { R_CheckUserInterrupt(); }
}  // namespace

// R_ToplevelExec returns FALSE when the check jumped, that is when an
// interrupt was pending; the jump ends there.
bool interrupt_pending() { return R_ToplevelExec(check_interrupt, nullptr) == FALSE; }

}  // namespace hxpp_r

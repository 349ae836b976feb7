// Ctrl-C (SIGINT) and SIGTERM as a request to stop: the handlers only set a
// flag, which long work polls through its progress callback (about every
// 0.1 s), so the command unwinds, removes what it had begun to write and
// exits with 128 + the signal's number.
#ifndef HXPP_CLI_INTERRUPT_H
#define HXPP_CLI_INTERRUPT_H

#include "analysis/progress.h"

namespace hxcli {

void install_interrupt_handlers();

// The signal that asked to stop, 0 when none did.
int interrupt_signal();

// A progress callback that only stops the work once a signal came.
hxpp::analysis::Progress until_interrupted();

}  // namespace hxcli

#endif

// Ctrl-C (SIGINT) and SIGTERM during long work: while an Interruptible
// lives, the handlers only set a flag, which the work polls through its
// progress callback (about every 0.1 s), so the command unwinds, removes
// what it had begun to write and exits with 128 + the signal's number.
// Outside long work a signal ends the program as it would without them.
#ifndef HXPP_CLI_INTERRUPT_H
#define HXPP_CLI_INTERRUPT_H

#include "analysis/progress.h"

namespace hxcli {

void install_interrupt_handlers();

// The signal that asked to stop, 0 when none did.
int interrupt_signal();

// Marks long work that stops on a signal. A signal that came too late for
// the work to see it ends the program when the work is over.
class Interruptible {
 public:
  Interruptible();
  ~Interruptible();
  Interruptible(const Interruptible &) = delete;
  Interruptible &operator=(const Interruptible &) = delete;
};

// A progress callback that only stops the work once a signal came.
hxpp::analysis::Progress until_interrupted();

}  // namespace hxcli

#endif

#include "interrupt.h"

#include <csignal>
#include <exception>

namespace hxcli {

namespace {

volatile std::sig_atomic_t received = 0;
volatile std::sig_atomic_t working = 0;

extern "C" void on_signal(int signal) {
  if (working > 0) {
    received = signal;
    return;
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void install_interrupt_handlers() {
  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
}

int interrupt_signal() { return received; }

Interruptible::Interruptible() { working = working + 1; }

Interruptible::~Interruptible() {
  working = working - 1;
  // Stopped work unwinds and reports; finished work cannot stop any more,
  // so the signal does what it does outside it.
  if (working == 0 && received != 0 && std::uncaught_exceptions() == 0) std::raise(received);
}

hxpp::analysis::Progress until_interrupted() {
  return [](std::int64_t, std::int64_t) { return interrupt_signal() == 0; };
}

}  // namespace hxcli

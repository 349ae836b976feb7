#include "interrupt.h"

#include <csignal>

namespace hxcli {

namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void on_signal(int signal) { received = signal; }

}  // namespace

void install_interrupt_handlers() {
  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
}

int interrupt_signal() { return received; }

hxpp::analysis::Progress until_interrupted() {
  return [](std::int64_t, std::int64_t) { return interrupt_signal() == 0; };
}

}  // namespace hxcli

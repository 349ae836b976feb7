// Ctrl-C and SIGTERM during long work: the command stops, says so, exits
// with 128 + the signal and leaves no output file (nor a temporary one)
// behind. The bound on the wait is a liveness check, not a timing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace {

using ::testing::HasSubstr;

// The signal must reach the long work, not the reading of its input, which
// takes over a second in the sanitizers' builds. Before the work, a signal
// does what it does by default: the process ends by it, saying nothing. On
// a loaded machine the reading can outlast the wait, so such a run is
// repeated with a wait twice as long, a few times.
#ifdef HXPP_TESTS_UNDER_SANITIZER
constexpr int signal_after_ms = 4000;
#else
constexpr int signal_after_ms = 700;
#endif
constexpr int longest_wait_ms = 16 * signal_after_ms;

bool ended_before_the_work(const cli::Result &r, int signal) {
  return r.status == 128 + signal && r.err.empty();
}

struct Case {
  const char *name;
  std::vector<std::string> args;
  int signal;
};

TEST(Interrupt, LongWorkStopsAndLeavesNoOutput) {
  const std::vector<Case> cases = {
      {"lhat", {"lhat", "big.csv", "--region", "0,1,0,1", "-o", "out.csv"}, SIGINT},
      {"lhat threaded",
       {"lhat", "big.csv", "--region", "0,1,0,1", "--threads", "3", "-o", "out.csv"},
       SIGTERM},
      {"envelope",
       {"lhat", "big.csv", "--region", "0,1,0,1", "--envelope", "99", "--seed", "1", "-o",
        "out.csv", "--plot", "out.svg"},
       SIGINT},
      {"fit",
       {"fit-strauss", "big.csv", "--region", "0,1,0,1", "--r", "0.05", "--ng", "4000", "-o",
        "out.csv"},
       SIGINT},
      {"strauss simulation",
       {"simulate", "strauss", "--n", "100000", "--c", "0.5", "--r", "0.01", "--region",
        "0,1,0,1", "--seed", "2", "-o", "out.csv"},
       SIGTERM},
  };
  cli::Sandbox box;
  const auto made = box.run({"simulate", "uniform", "--n", "100000", "--region", "0,1,0,1",
                             "--seed", "1", "-o", "big.csv"});
  ASSERT_EQ(made.status, 0) << made.err;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    cli::Result r = box.run_signalled(c.args, c.signal, signal_after_ms);
    for (int wait = 2 * signal_after_ms; ended_before_the_work(r, c.signal) && wait <= longest_wait_ms;
         wait *= 2)
      r = box.run_signalled(c.args, c.signal, wait);
    EXPECT_EQ(r.status, 128 + c.signal) << r.err;
    EXPECT_THAT(r.err, HasSubstr("hxpp: interrupted"));
    EXPECT_EQ(box.files(), std::vector<std::string>{"big.csv"});
  }
}

}  // namespace

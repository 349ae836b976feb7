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
// takes over a second in the sanitizers' builds.
#ifdef HXPP_TESTS_UNDER_SANITIZER
constexpr int signal_after_ms = 4000;
#else
constexpr int signal_after_ms = 700;
#endif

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
    const cli::Result r = box.run_signalled(c.args, c.signal, signal_after_ms);
    EXPECT_EQ(r.status, 128 + c.signal) << r.err;
    EXPECT_THAT(r.err, HasSubstr("hxpp: interrupted"));
    EXPECT_EQ(box.files(), std::vector<std::string>{"big.csv"});
  }
}

}  // namespace

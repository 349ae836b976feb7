// The check of a refused run that cli_test and hostile_input_test share.
#ifndef HXPP_TESTS_CLI_REFUSAL_H
#define HXPP_TESTS_CLI_REFUSAL_H

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace cli {

// Runs args with --output result.csv and expects a refusal: the status, one
// line on standard error that starts "hxpp: " and holds message, nothing on
// standard output. The folder's files are for the caller to check.
inline void expect_refusal(const Sandbox &box, std::vector<std::string> args, int status,
                           const std::string &message) {
  args.insert(args.end(), {"--output", "result.csv"});
  const Result r = box.run(args);
  EXPECT_EQ(r.status, status) << r.err;
  EXPECT_THAT(r.err, ::testing::HasSubstr(message));
  EXPECT_THAT(r.err, ::testing::StartsWith("hxpp: "));
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace cli

#endif

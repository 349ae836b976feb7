// The two ways a command fails: bad usage (exit status 2) and a request that
// cannot be carried out (exit status 1). Both carry one line of text.
#ifndef HXPP_CLI_FAILURE_H
#define HXPP_CLI_FAILURE_H

#include <fmt/format.h>

#include <stdexcept>

namespace hxcli {

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class UsageError : public Failure {
 public:
  using Failure::Failure;
};

template <class... Args>
[[noreturn]] void fail(fmt::format_string<Args...> f, Args &&...args) {
  throw Failure(fmt::format(f, std::forward<Args>(args)...));
}

template <class... Args>
[[noreturn]] void usage_error(fmt::format_string<Args...> f, Args &&...args) {
  throw UsageError(fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace hxcli

#endif

// The one error type of the analysis layer: a request that cannot be carried
// out, with a one-line message. Front ends convert it into their own errors
// (exit status, R condition, Python exception).
#ifndef HXPP_ANALYSIS_ERROR_H
#define HXPP_ANALYSIS_ERROR_H

#include <stdexcept>
#include <string>

#include "core/core.h"

namespace hxpp::analysis {

class Error : public std::runtime_error {
 public:
  // argument: the parameter at fault ("r", "mean", "nsim", ...), empty when
  // the fault is not one argument's; the message starts with it when given.
  explicit Error(const std::string &message, std::string argument = {})
      : std::runtime_error(message), argument_(std::move(argument)) {}
  const std::string &argument() const { return argument_; }

 private:
  std::string argument_;
};

// The message in the style of the R and Python packages' own checks:
// "arg: text" becomes "`arg` text" ("`arg` = text" when the text starts
// with the value), the layer's "region" named as their argument rect.
std::string argument_message(const Error &e);

// A long run stopped because its progress callback asked it to.
class Cancelled : public Error {
 public:
  Cancelled() : Error("interrupted") {}
};

// A core routine's failed status as the layer's error: Cancelled when a
// watch stopped it, else Error "routine: message".
[[noreturn]] inline void status_error(const std::string &routine, const core::Status &status) {
  if (status.is_cancelled()) throw Cancelled();
  throw Error(routine + ": " + status.message());
}

}  // namespace hxpp::analysis

#endif

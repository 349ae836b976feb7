// The two ways a command fails: bad usage (exit status 2) and a request that
// cannot be carried out (exit status 1). Both carry one line of text.
#ifndef HXPP_CLI_FAILURE_H
#define HXPP_CLI_FAILURE_H

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace hxcli {

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class UsageError : public Failure {
 public:
  using Failure::Failure;
};

// The text with control characters (a carriage return, an escape sequence,
// a NUL byte) shown as escapes, so that a message echoing hostile input
// stays one visible line.
inline std::string printable(std::string_view text) {
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != 0x7f) {
      out += ch;
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (ch == '\t') {
      out += "\\t";
    } else {
      out += fmt::format("\\x{:02x}", c);
    }
  }
  return out;
}

template <class... Args>
[[noreturn]] void fail(fmt::format_string<Args...> f, Args &&...args) {
  throw Failure(printable(fmt::format(f, std::forward<Args>(args)...)));
}

template <class... Args>
[[noreturn]] void usage_error(fmt::format_string<Args...> f, Args &&...args) {
  throw UsageError(printable(fmt::format(f, std::forward<Args>(args)...)));
}

}  // namespace hxcli

#endif

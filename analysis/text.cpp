/*
 * Turns doubles into text through small stack buffers and raises errors that name an argument.
 */
#include "text.h"

#include <charconv>
#include <cstdio>

#include "error.h"

namespace hxpp::analysis {

std::string number_text(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so the end pointer sets the length.
  return std::string(buf, res.ptr);
}

std::string short_text(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", digits, v);
  return buf;
}

void argument_error(const std::string &argument, const std::string &text) {
  throw Error(argument + ": " + text, argument);
}

}  // namespace hxpp::analysis

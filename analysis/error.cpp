/*
 * Rewords an Error's message for front ends, swapping its "arg: " prefix for the quoted name; text
 * without that prefix passes through unchanged.
 */
#include "error.h"

#include <cctype>

namespace hxpp::analysis {

std::string argument_message(const Error &e) {
  const std::string &arg = e.argument();
  const std::string text = e.what();
  if (arg.empty() || text.compare(0, arg.size() + 2, arg + ": ") != 0) return text;
  const std::string rest = text.substr(arg.size() + 2);
  // A leading digit, minus sign, point, NaN or Inf marks a value: "r: -1 must be" becomes "`r` =
  // -1 must be".
  const bool value_first = !rest.empty() && (std::isdigit(static_cast<unsigned char>(rest[0])) ||
                                             rest[0] == '-' || rest[0] == '.' ||
                                             rest.compare(0, 3, "NaN") == 0 ||
                                             rest.compare(0, 3, "Inf") == 0);
  return "`" + (arg == "region" ? std::string("rect") : arg) + "`" + (value_first ? " = " : " ") +
         rest;
}

}  // namespace hxpp::analysis

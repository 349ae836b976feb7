// Number and message formatting of the layer (no dependency beyond the
// standard library, so that every front end can compile it).
#ifndef HXPP_ANALYSIS_TEXT_H
#define HXPP_ANALYSIS_TEXT_H

#include <string>

namespace hxpp::analysis {

// The shortest text that reads back as the same double.
std::string number_text(double v);

// v with at most `digits` significant digits (printf's %g).
std::string short_text(double v, int digits = 4);

// An Error whose message starts with the argument's name.
[[noreturn]] void argument_error(const std::string &argument, const std::string &text);

}  // namespace hxpp::analysis

#endif

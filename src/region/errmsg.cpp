#include <cstdio>

#include "hxpp.h"
#include "region.h"

namespace hxpp {

// The longest line the library promises to write into error_buf: 42
// characters of text, the newline and the terminating NUL.
constexpr std::size_t error_line_bytes = 44;

void errmsg(const char *text) {
  std::snprintf(error_buf, error_line_bytes, "%s\n", text);
  Recover(error_buf, nullptr);
  // A host whose Recover returns breaks its contract; stopping here is the
  // only course that cannot corrupt the caller's data. A trap instruction
  // rather than abort(): hosts such as R refuse plug-ins that call abort.
  __builtin_trap();
}

void errmsg_in_bracket(const char *text) {
  seed_out(nullptr);
  errmsg(text);
}

}  // namespace hxpp

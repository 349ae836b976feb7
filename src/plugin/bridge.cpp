#include "plugin/bridge.h"

#include <cstdio>

#include "hxpp.h"

namespace hxpp::plugin {

namespace {

// The longest line the library promises to write into error_buf: 42
// characters of text, the newline and the terminating NUL.
constexpr std::size_t error_line_bytes = 44;

class HostStream final : public core::Stream {
 public:
  void open() override { seed_in(nullptr); }
  double next() override { return unif_rand(); }
  void close() override { seed_out(nullptr); }
};

// Static, not on the stack: the host's Recover may leave a call with a long
// jump, which must pass over no object with a destructor.
HostStream stream;

}  // namespace

constinit core::Region region;

core::Stream &host_stream() { return stream; }

void errmsg(const char *text) {
  std::snprintf(error_buf, error_line_bytes, "%s\n", text);
  Recover(error_buf, nullptr);
  // A host whose Recover returns breaks its contract; stopping here is the
  // only course that cannot corrupt the caller's data. A trap instruction
  // rather than abort(): hosts such as R refuse plug-ins that call abort.
  __builtin_trap();
}

}  // namespace hxpp::plugin

// The error guard shared by every host of the library: Recover hands the
// library's error line to the innermost guard of the calling thread.
#ifndef HXPP_HOST_GUARD_H
#define HXPP_HOST_GUARD_H

namespace hxpp::host {

// Abandons the guarded call in progress with the given error line (its
// trailing newline dropped). Outside any guard: prints it and aborts.
[[noreturn]] void unwind_to_guard(const char *line);

}  // namespace hxpp::host

#endif

/*
 * Turns a library error into a return value: hxpp_host_try links a Guard on its own stack into a
 * per-thread chain, and unwind_to_guard fills the innermost one's message and jumps back to it.
 */
#include "guard.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hxpp_host.h"

namespace {

struct Guard {
  std::jmp_buf env;
  char *msg;
  std::size_t cap;
  Guard *outer;
};

thread_local Guard *innermost = nullptr;

void copy_line(const char *line, char *msg, std::size_t cap) {
  std::size_t len = std::strcspn(line, "\n");
  // Keeps a byte for the terminator: cap 4 cuts "abcdef" to "abc". A cap of 0 would wrap here, so
  // hxpp_host_try rejects it.
  if (len >= cap) len = cap - 1;
  std::memcpy(msg, line, len);
  msg[len] = '\0';
}

}  // namespace

namespace hxpp::host {

void unwind_to_guard(const char *line) {
  Guard *g = innermost;
  if (g == nullptr) {
    std::fprintf(stderr, "hxpp: %s%s", line, std::strchr(line, '\n') ? "" : "\n");
    std::abort();
  }
  copy_line(line, g->msg, g->cap);
  std::longjmp(g->env, 1);
}

}  // namespace hxpp::host

extern "C" int hxpp_host_try(hxpp_host_body body, void *arg, char *msg, std::size_t cap) {
  if (msg == nullptr || cap == 0) return -1;
  Guard g{};
  g.msg = msg;
  g.cap = cap;
  g.outer = innermost;
  innermost = &g;
  if (setjmp(g.env) != 0) {
    // The jump skips the restore after body, and without this one innermost would point into a
    // dead frame.
    innermost = g.outer;
    return 1;
  }
  body(arg);
  innermost = g.outer;
  return 0;
}

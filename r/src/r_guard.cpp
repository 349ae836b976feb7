#include "r_guard.h"

#include <R_ext/Utils.h>

namespace hxpp_r {

namespace {
void check_interrupt(void *) { R_CheckUserInterrupt(); }
}  // namespace

// R_ToplevelExec returns FALSE when the check jumped, that is when an
// interrupt was pending; the jump ends there.
bool interrupt_pending() { return R_ToplevelExec(check_interrupt, nullptr) == FALSE; }

std::string r_message(const hxpp::analysis::Error &e) {
  const std::string &arg = e.argument();
  const std::string text = e.what();
  if (arg.empty() || text.compare(0, arg.size() + 2, arg + ": ") != 0) return text;
  return "`" + (arg == "region" ? std::string("rect") : arg) + "`: " + text.substr(arg.size() + 2);
}

bool keep_going(std::int64_t, std::int64_t) { return !interrupt_pending(); }

}  // namespace hxpp_r

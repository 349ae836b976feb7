/*
 * Turns a failed status from the core into an exception worded for the user. A cancellation
 * becomes Cancelled; a message found in the table is replaced by its rewording, and any other is
 * passed on after the name of the work.
 */
#include "routine_error.h"

#include <cstring>
#include <string>

#include "error.h"

namespace hxpp::analysis {

namespace {

// Matching is by the exact routine text, so a message changed in the core falls through to the
// general wording.
struct Rewording {
  const char *routine_text;
  const char *user_text;
  const char *argument;  // the one argument at fault, or ""
};

// The routines' messages that depend on the user's request.
constexpr Rewording rewordings[] = {
    {"Too many rejected proposals in one step",
     "could not place a point: too many proposals were rejected in one step (the pattern is too "
     "dense for this c and r); use fewer points, a smaller r or a larger c",
     ""},
    {"Too many rejected candidates for a point",
     "found no room for another point: too many candidates were rejected in a row; use fewer "
     "points or a smaller r",
     ""},
    {"No parent count fits n: check n and mean",
     "found no number of parents that fits n points: use a larger n or a different mean", ""},
    {"No offspring inside: check bounds, radius",
     "placed no offspring inside the region: use a larger radius or region", ""},
    {"No grid location r inside the window",
     "has no grid location at least r from the window's boundary: use a smaller r or a larger ng",
     "r"},
    {"n too large: step count above 2147483647",
     "needs more than 2147483647 steps: use fewer points or the short run", ""},
};

}  // namespace

void check_routine(const char *what, const core::Status &status) {
  if (status) return;
  if (status.is_cancelled()) throw Cancelled();
  for (const Rewording &w : rewordings)
    if (std::strcmp(status.message(), w.routine_text) == 0)
      throw Error(std::string(what) + " " + w.user_text, w.argument);
  // The rest name their cause in plain words already (window rings, memory).
  std::string text = status.message();
  // Lowers the initial to follow the colon, unless the second character sorts at or before Z:
  // "Window" becomes "window", while "AVX" or "K-function" stays.
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && (text.size() < 2 || text[1] > 'Z'))
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  throw Error(std::string(what) + ": " + text);
}

}  // namespace hxpp::analysis

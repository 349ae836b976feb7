/*
 * Parses the rectangle given to --region and reads point patterns that must lie in such a
 * rectangle. read_pattern_in reads the file, checks its size, then lets check_inside refuse or
 * drop the points outside.
 */
#include "region.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "failure.h"
#include "input_file.h"

namespace hxcli {

Region parse_region(const std::string &text) {
  std::vector<double> v;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = text.find(',', start);
    std::string_view part(text.data() + start,
                          (comma == std::string::npos ? text.size() : comma) - start);
    // An empty part, as in 1,2,,4, reaches read_number too, so its status decides what is
    // reported.
    double value = 0;
    const NumberStatus status = read_number(part, value);
    if (status == NumberStatus::not_finite)
      usage_error("--region: bound '{}' is not finite", part);
    if (status != NumberStatus::ok)
      usage_error("--region: '{}' {} (expected xl,xu,yl,yu)", part, number_problem(status));
    v.push_back(value);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (v.size() != 4) usage_error("--region: expected four numbers xl,xu,yl,yu, got {}", v.size());
  Region r{v[0], v[1], v[2], v[3]};
  if (!(r.xl < r.xu)) usage_error("--region: xl ({}) must be below xu ({})", r.xl, r.xu);
  if (!(r.yl < r.yu)) usage_error("--region: yl ({}) must be below yu ({})", r.yl, r.yu);
  // Finite bounds can still be too far apart: -1e308 and 1e308 give an infinite width.
  if (!std::isfinite(r.width()) || !std::isfinite(r.height()))
    usage_error("--region: the region is too large");
  return r;
}

// Closes the gaps in place and keeps the order: if only point 1 of three is outside, point 2 moves
// to place 1 and the size becomes 2. kept never passes i, so no unread point is overwritten.
std::size_t check_inside(Pattern &pattern, const Region &region, bool clip) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (region.contains(pattern.x[i], pattern.y[i])) {
      pattern.move_point(i, kept++);
      continue;
    }
    if (!clip)
      fail("{}:{}: point ({}, {}) lies outside the region {},{},{},{} (use --clip to drop it)",
           pattern.file, pattern.line[i], pattern.x[i], pattern.y[i], region.xl, region.xu,
           region.yl, region.yu);
  }
  std::size_t dropped = pattern.size() - kept;
  pattern.resize(kept);
  return dropped;
}

Pattern read_pattern_in(const std::string &path, const Region &region, bool clip) {
  Pattern p = read_pattern(path);
  // Counts the points before clipping, so a file over the limit fails even if --clip would drop
  // enough of them.
  if (p.size() > static_cast<std::size_t>(INT32_MAX)) fail("{}: too many points", p.file);
  std::size_t dropped = check_inside(p, region, clip);
  if (dropped > 0)
    std::fprintf(stderr, "hxpp: %s: dropped %zu point%s outside the region\n",
                 printable(p.file).c_str(), dropped, dropped == 1 ? "" : "s");
  return p;
}

}  // namespace hxcli

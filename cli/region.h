// The rectangular study region given on the command line, and the check that
// a pattern lies in it.
#ifndef HXPP_CLI_REGION_H
#define HXPP_CLI_REGION_H

#include <array>
#include <string>

#include "core/core.h"
#include "csv_input.h"

namespace hxcli {

struct Region {
  double xl = 0, xu = 1, yl = 0, yu = 1;

  double width() const { return xu - xl; }
  double height() const { return yu - yl; }
  double shorter_side() const { return width() < height() ? width() : height(); }
  double area() const { return width() * height(); }
  bool contains(double x, double y) const { return x >= xl && x <= xu && y >= yl && y <= yu; }
  std::array<double, 4> bounds() const { return {xl, xu, yl, yu}; }
  hxpp::core::Region core() const { return {xl, xu, yl, yu}; }
};

// Parses "xl,xu,yl,yu": four finite numbers with xl < xu and yl < yu.
Region parse_region(const std::string &text);

// Points outside the closed region are an error naming the file and line,
// unless clip is set: then they are dropped and their number returned.
std::size_t check_inside(Pattern &pattern, const Region &region, bool clip);

// Reads a pattern, checks it against the region and its size against the
// library's 32-bit counts; says on standard error how many points --clip
// dropped.
Pattern read_pattern_in(const std::string &path, const Region &region, bool clip);

}  // namespace hxcli

#endif

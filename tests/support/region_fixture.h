// Helpers shared by the tests of the rectangle routines.
#ifndef HXPP_TESTS_REGION_FIXTURE_H
#define HXPP_TESTS_REGION_FIXTURE_H

#include <array>
#include <optional>
#include <string>

#include "hxpp.h"
#include "scripted_host.h"

namespace fixture {

inline const std::string no_region = "Not initialized -- need to give a boundary";

// Sets the study region; returns the error hxrect reported, if any.
inline std::optional<std::string> set_region(std::array<double, 4> b) {
  return scripted::call([&] { hxrect(b.data()); });
}

// Leaves the region unusable, as the library is at load.
inline void clear_region() { set_region({0, 0, 0, 0}); }

}  // namespace fixture

#endif

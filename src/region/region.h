// The region check every rectangle routine makes first.
#ifndef HXPP_REGION_REGION_H
#define HXPP_REGION_REGION_H

#include "core/core.h"

namespace hxpp::region {

inline constexpr char not_initialized[] = "Not initialized -- need to give a boundary";

}  // namespace hxpp::region

#endif

/*
 * Turns an unusable region into an error status carrying the shared message.
 */
#include "region/region.h"

namespace hxpp::core {

Status check_region(const Region &region) {
  if (!region.usable()) return Status::error(hxpp::region::not_initialized);
  return {};
}

}  // namespace hxpp::core

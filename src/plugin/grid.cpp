/*
 * Passes n to the core's two sizing routines, which write the workspace lengths straight into the
 * caller's integers.
 */
#include "hxpp.h"
#include "plugin/bridge.h"

extern "C" void hxgrid_work(const int32_t *n, int32_t *liwork, int32_t *ldwork) {
  hxpp::plugin::report(hxpp::core::grid_work(*n, *liwork, *ldwork));
}

extern "C" void hxkhat_grid_work(const int32_t *n, int32_t *liwork, int32_t *ldwork) {
  hxpp::plugin::report(hxpp::core::khat_grid_work(*n, *liwork, *ldwork));
}

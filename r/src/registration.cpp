// Registers every exported routine of the library with R under its own name,
// for .C, together with the package's helpers, and the .Call entries over
// the analysis layer; nothing else is reachable.
#include <R.h>
#include <Rinternals.h>
#include <R_ext/Rdynload.h>
#include <R_ext/Visibility.h>

#include "calls.h"
#include "registration.h"

namespace {

// SINGLESXP accepts only an argument marked by as.single, which .C hands over as float. R compares
// each .C argument with its code before the call; the routine itself gets a bare pointer and could
// not notice a wrong width.
constexpr R_NativePrimitiveArgType D = REALSXP, I = INTSXP, F = SINGLESXP;

// One code per argument, in the order of the C signature; the length must equal the count in the
// routine's row below. The arrays are not const because R_CMethodDef holds a plain pointer to
// them.
R_NativePrimitiveArgType hxrect_t[] = {D};
R_NativePrimitiveArgType hxkhat_rect_t[] = {D, D, I, I, D, D, D, D};
R_NativePrimitiveArgType hxpdata_t[] = {I, D, D};
R_NativePrimitiveArgType hximmat_t[] = {I, D, D, D};
R_NativePrimitiveArgType hximpat_t[] = {I, D, D, D, D, I};
R_NativePrimitiveArgType ipoiss_t[] = {F};
R_NativePrimitiveArgType hxclust_t[] = {I, D, D, F, F, D};
R_NativePrimitiveArgType hxplike_t[] = {D, D, I, D, D, I, D, D};
R_NativePrimitiveArgType point_in_polygon_t[] = {D, D, D, D, I, I};
R_NativePrimitiveArgType ppseeds_t[] = {I, I};
R_NativePrimitiveArgType ranf_loop_t[] = {I, D};
// The middle code is F because hxpp_ipoiss takes its mean as const float *; with D it would read
// 8-byte values as 4-byte ones.
R_NativePrimitiveArgType ipoiss_loop_t[] = {I, F, I};
R_NativePrimitiveArgType grid_work_t[] = {I, I, I};
// The grid forms repeat the plain form's codes and append I, I, D, I, the order of GridWork's
// fields: each workspace followed by its length. So the 8 codes of hxkhat_rect become 12 here.
R_NativePrimitiveArgType hxkhat_rect_grid_t[] = {D, D, I, I, D, D, D, D, I, I, D, I};
R_NativePrimitiveArgType hximmat_grid_t[] = {I, D, D, D, I, I, D, I};
R_NativePrimitiveArgType hximpat_grid_t[] = {I, D, D, D, D, I, I, I, D, I};
R_NativePrimitiveArgType hxplike_grid_t[] = {D, D, I, D, D, I, D, D, I, I, D, I};

// ranf_ and ipoiss_ return their variates; .C discards a function result, so
// their own entries only advance the state, and hxpp_ranf / hxpp_ipoiss
// collect the values.
template <class Fn>
DL_FUNC fn(Fn *f) {
  // Going through void (*)(void) avoids compiler warnings about casting between unlike function
  // types. The signature is lost, so nothing at compile time checks a row's argument count.
  return reinterpret_cast<DL_FUNC>(reinterpret_cast<void (*)(void)>(f));
}

// R reads rows up to the one with a null name, so that row must stay last.
const R_CMethodDef routines[] = {
    {"hxrect", fn(hxrect), 1, hxrect_t},
    {"hxkhat_rect", fn(hxkhat_rect), 8, hxkhat_rect_t},
    {"hxpdata", fn(hxpdata), 3, hxpdata_t},
    {"hximmat", fn(hximmat), 4, hximmat_t},
    {"hximpat", fn(hximpat), 6, hximpat_t},
    {"ranf_", fn(ranf_), 0, nullptr},
    {"ipoiss_", fn(ipoiss_), 1, ipoiss_t},
    {"hxclust_", fn(hxclust_), 6, hxclust_t},
    {"hxplike", fn(hxplike), 8, hxplike_t},
    {"W_point_in_polygon", fn(W_point_in_polygon), 6, point_in_polygon_t},
    {"hxgrid_work", fn(hxgrid_work), 3, grid_work_t},
    {"hxkhat_grid_work", fn(hxkhat_grid_work), 3, grid_work_t},
    {"hxkhat_rect_grid", fn(hxkhat_rect_grid), 12, hxkhat_rect_grid_t},
    {"hximmat_grid", fn(hximmat_grid), 8, hximmat_grid_t},
    {"hximpat_grid", fn(hximpat_grid), 10, hximpat_grid_t},
    {"hxplike_grid", fn(hxplike_grid), 12, hxplike_grid_t},
    {"hxpp_ppseeds", fn(hxpp_ppseeds), 2, ppseeds_t},
    {"hxpp_ranf", fn(hxpp_ranf), 2, ranf_loop_t},
    {"hxpp_ipoiss", fn(hxpp_ipoiss), 3, ipoiss_loop_t},
    {nullptr, nullptr, 0, nullptr},
};

// The .Call entries over the analysis layer.
const R_CallMethodDef calls[] = {
    {"hxpp_defaults", fn(hxpp_defaults), 1},
    {"hxpp_check_envelope", fn(hxpp_check_envelope), 2},
    {"hxpp_lhat", fn(hxpp_lhat), 9},
    {"hxpp_lhat_notice", fn(hxpp_lhat_notice), 8},
    {"hxpp_simulate", fn(hxpp_simulate), 5},
    {"hxpp_strauss_chain", fn(hxpp_strauss_chain), 5},
    {"hxpp_envelope_seeds", fn(hxpp_envelope_seeds), 1},
    {"hxpp_envelope_curves", fn(hxpp_envelope_curves), 4},
    {"hxpp_envelope_tests", fn(hxpp_envelope_tests), 4},
    {"hxpp_summary", fn(hxpp_summary), 4},
    {"hxpp_summary_curves", fn(hxpp_summary_curves), 3},
    {"hxpp_summary_tests", fn(hxpp_summary_tests), 6},
    {"hxpp_strauss_score", fn(hxpp_strauss_score), 10},
    {"hxpp_fit_strauss", fn(hxpp_fit_strauss), 8},
    {"hxpp_fit_cluster", fn(hxpp_fit_cluster), 5},
    {"hxpp_fit_estimate", fn(hxpp_fit_estimate), 4},
    {"hxpp_bootstrap_estimates", fn(hxpp_bootstrap_estimates), 5},
    {"hxpp_bootstrap_summary", fn(hxpp_bootstrap_summary), 4},
    {"hxpp_second_stage_p", fn(hxpp_second_stage_p), 8},
    {"hxpp_two_stage_combine", fn(hxpp_two_stage_combine), 9},
    {"hxpp_points_in_polygon", fn(hxpp_points_in_polygon), 6},
    {"hxpp_window", fn(hxpp_window), 3},
    {"hxpp_window_inside", fn(hxpp_window_inside), 3},
    {"hxpp_all_finite", fn(hxpp_all_finite), 1},
    {"hxpp_any_outside", fn(hxpp_any_outside), 3},
    {nullptr, nullptr, 0},
};

}  // namespace

// R calls this on loading the library and finds it by name, R_init_ plus the library's name, hence
// the C linkage and the visibility attribute.
extern "C" attribute_visible void R_init_hxpp(DllInfo *dll) {
  // The null tables are those for .Fortran and .External.
  R_registerRoutines(dll, routines, calls, nullptr, nullptr);
  // With dynamic lookup off, a symbol without a row above cannot be found by name, so a new entry
  // point needs its row.
  R_useDynamicSymbols(dll, FALSE);
}

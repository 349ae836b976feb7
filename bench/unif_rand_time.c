/* R's unif_rand alone, as the chains call it: n draws in one
 * GetRNGstate/PutRNGstate bracket. Compiled and loaded by
 * bench/window_sim_comparison.R (R CMD SHLIB) to time the draws that a
 * simulation must make, beside the simulation. */
#include <R.h>
#include <Rinternals.h>
#include <R_ext/Random.h>

SEXP unif_rand_draws(SEXP n) {
  const int m = asInteger(n);
  double sum = 0;
  GetRNGstate();
  for (int i = 0; i < m; ++i) sum += unif_rand();
  PutRNGstate();
  return ScalarReal(sum);
}

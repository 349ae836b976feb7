/* Sets a study region, draws a uniform pattern from a seeded stream and prints
 * it as CSV; then shows the error a call without a usable region reports.
 *
 * usage: uniform_pattern [N [SEED]]
 */
#include <stdio.h>
#include <stdlib.h>

#include "hxpp.h"
#include "hxpp_host.h"

struct draw {
  const double *bounds;
  int32_t n;
  double *x, *y;
};

static void set_region_and_draw(void *arg) {
  struct draw *d = arg;
  hxrect(d->bounds);
  hxpdata(&d->n, d->x, d->y);
}

int main(int argc, char **argv) {
  int32_t n = argc > 1 ? (int32_t)strtol(argv[1], NULL, 10) : 10;
  int32_t seed = argc > 2 ? (int32_t)strtol(argv[2], NULL, 10) : 42;
  if (n < 0 || n > 1000000) {
    fprintf(stderr, "uniform_pattern: N must be between 0 and 1000000\n");
    return 2;
  }
  double *x = malloc(sizeof(double) * (size_t)(n ? n : 1));
  double *y = malloc(sizeof(double) * (size_t)(n ? n : 1));
  if (!x || !y) return 1;

  const double bounds[4] = {0.0, 1.0, 0.0, 1.0};
  struct draw d = {bounds, n, x, y};
  char msg[64];
  hxpp_host_seed(seed);
  if (hxpp_host_try(set_region_and_draw, &d, msg, sizeof msg) != 0) {
    fprintf(stderr, "uniform_pattern: %s\n", msg);
    return 1;
  }
  printf("x,y\n");
  for (int32_t i = 0; i < n; ++i) printf("%.17g,%.17g\n", x[i], y[i]);

  /* An unusable region (equal x bounds) comes back as an error, not an abort. */
  const double flat[4] = {1.0, 1.0, 0.0, 1.0};
  d.bounds = flat;
  if (hxpp_host_try(set_region_and_draw, &d, msg, sizeof msg) != 0)
    fprintf(stderr, "as expected, an unusable region is refused: %s\n", msg);

  free(x);
  free(y);
  return 0;
}

/* An installed-package consumer: a region, a pattern, and an error value. */
#include <stdio.h>
#include <string.h>

#include "hxpp.h"
#include "hxpp_host.h"

static void draw(void *arg) {
  const double bounds[4] = {0, 1, 0, 1};
  int32_t n = 2;
  hxrect(bounds);
  /* With n = 2 the x values fill xy[0..1] and the y values xy[2..3], so main prints the first
     point as xy[0], xy[2]. */
  hxpdata(&n, (double *)arg, (double *)arg + 2);
}

static void refuse(void *arg) {
  (void)arg;
  /* The first two bounds are equal, so the rectangle has no area: main expects hxrect to fail with
     1 and a message. */
  const double flat[4] = {0, 0, 0, 1};
  hxrect(flat);
}

int main(void) {
  double xy[4];
  char msg[64];
  hxpp_host_seed(1);
  if (hxpp_host_try(draw, xy, msg, sizeof msg) != 0) return 1;
  if (hxpp_host_try(refuse, NULL, msg, sizeof msg) != 1) return 2;
  if (strcmp(msg, "Not initialized -- need to give a boundary") != 0) return 3;
  printf("consumer: %g %g, error: %s\n", xy[0], xy[2], msg);
  return 0;
}

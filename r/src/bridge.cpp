// The host services the library expects from R. R itself supplies unif_rand;
// the stream bracket maps onto R's own load and save of .Random.seed, and a
// library error becomes an ordinary R error condition.
//
// Recover leaves through Rf_error, a long jump over the library's frames and
// this one, so nothing here holds an object with a destructor.
#include <R.h>

#include <cstring>

#include "hxpp.h"

extern "C" {

// Room for the library's longest line (44 bytes) with a wide margin.
char error_buf[256];

void seed_in(long *) { GetRNGstate(); }

void seed_out(long *) { PutRNGstate(); }

void Recover(char *text, void *) {
  char line[sizeof error_buf];
  std::size_t len = std::strcspn(text, "\n");
  if (len >= sizeof line) len = sizeof line - 1;
  std::memcpy(line, text, len);
  line[len] = '\0';
  Rf_error("%s", line);
}

}  // extern "C"

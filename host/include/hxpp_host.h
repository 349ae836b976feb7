/*
 * hxpp host substitute: the five host services for running libhxpp outside a
 * statistical host, from C or C++.
 *
 * Random stream: each thread has its own Mersenne Twister (MT19937) stream,
 * seeded exactly as R's set.seed does, so that seed s here and set.seed(s) in
 * R give the same variates. A thread's stream starts as seed 0 until
 * hxpp_host_seed is called on it.
 *
 * Errors: wrap each library call in hxpp_host_try. When the library reports an
 * error inside it, hxpp_host_try returns 1 with the message; the call is
 * abandoned with a long jump, so the frames between hxpp_host_try and the
 * library must hold no objects with destructors. A library error outside any
 * guard prints the message on standard error and aborts the process.
 */
#ifndef HXPP_HOST_H
#define HXPP_HOST_H

#include <stddef.h>
#include <stdint.h>

#define HXPP_HOST_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*hxpp_host_body)(void *arg);

/* Runs body(arg) under an error guard. Returns 0 when it completes. Returns 1
 * when a library routine reported an error: msg (cap bytes, cap >= 1) then
 * holds its text without the trailing newline, truncated to fit. Guards nest;
 * each thread has its own. */
HXPP_HOST_API int hxpp_host_try(hxpp_host_body body, void *arg, char *msg, size_t cap);

/* Seeds the calling thread's stream as R's set.seed(seed) does. */
HXPP_HOST_API void hxpp_host_seed(int32_t seed);

/* Next variate of the calling thread's stream, as the library sees it. */
HXPP_HOST_API double hxpp_host_unif(void);

#ifdef __cplusplus
}
#endif

#endif /* HXPP_HOST_H */

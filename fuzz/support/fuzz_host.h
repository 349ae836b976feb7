// The host services for the fuzz targets. The stream yields a script taken
// from the fuzzer's input, then an R-compatible stream seeded from it; every
// host call is checked as it happens and summed up per library call, so a
// target can assert how the call used the stream and how it ended.
#ifndef HXPP_FUZZ_HOST_H
#define HXPP_FUZZ_HOST_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include "hxpp_host.h"

namespace fuzz {

// A broken property: prints it and aborts, which the fuzzer records as a
// finding together with the input.
[[noreturn]] void fail(const char *what);
#define FUZZ_CHECK(cond, what) \
  do {                         \
    if (!(cond)) ::fuzz::fail(what); \
  } while (0)

// The stream of the coming calls: each 4-byte group of the script gives one
// variate (uint32 / 2^32, with 0xffffffff giving the largest double below 1
// and 0xfffffffe the smallest subnormal), then the stream of set.seed(seed).
void set_stream(const std::uint8_t *script, std::size_t bytes, std::int32_t seed);

// What the host saw of one library call.
struct Record {
  std::size_t brackets = 0;      // seed_in calls
  std::size_t draws = 0;         // unif_rand calls
  bool open = false;             // a seed_in not yet matched by seed_out
  bool recovered = false;        // Recover was called
  std::size_t draws_at_recover = 0;
  bool open_at_recover = false;
  char message[64] = {};         // error text without its newline
  std::vector<double> drawn;     // the first values drawn (see keep_draws)
};

// Runs body() under the error guard with a fresh record, after filling
// error_buf with a sentinel. draw_limit is the most draws the call may take:
// one more is a finding (the call overran its rejection bound). The first
// keep_draws variates are kept in the record.
const Record &run(hxpp_host_body body, void *arg, std::size_t draw_limit, std::size_t keep_draws);

template <class Body>
const Record &call(Body &&body, std::size_t draw_limit = 0, std::size_t keep_draws = 0) {
  using B = std::remove_reference_t<Body>;
  return run([](void *arg) { (*static_cast<B *>(arg))(); },
             const_cast<void *>(static_cast<const void *>(&body)), draw_limit, keep_draws);
}

// The call touched no host stream service at all.
bool no_stream(const Record &r);
// The call made exactly one bracket: seed_in, draws only, seed_out, and an
// error (if any) only after the bracket was closed.
bool one_closed_bracket(const Record &r);

// The study region's error text.
inline constexpr const char *no_region = "Not initialized -- need to give a boundary";

}  // namespace fuzz

#endif

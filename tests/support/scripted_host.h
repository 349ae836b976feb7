// A host for tests: the stream yields a given script of values (or a seeded
// R-compatible stream), every host call is logged in order, and library
// errors come back as values.
#ifndef HXPP_TESTS_SCRIPTED_HOST_H
#define HXPP_TESTS_SCRIPTED_HOST_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "hxpp_host.h"

namespace scripted {

enum class Event { seed_in, unif_rand, seed_out, recover };

// The stream yields exactly these values, then reports exhaustion as an
// error ("scripted stream exhausted"). Clears the log.
void script(std::vector<double> values);

// The stream is R's stream from set.seed(seed); unif_rand calls are counted
// but not logged. Clears the log.
void seed(std::int32_t seed);

// Host calls since the last script() or seed(), in order.
const std::vector<Event> &log();

// Draws taken since the last script() or seed().
std::size_t draws();

// True when the log is exactly seed_in, draws only, seed_out.
bool one_bracket();

// The host's error_buf, and its size; filled with a sentinel byte before each
// guarded call, so tests can see what the library wrote.
const char *error_buffer();
constexpr std::size_t error_buffer_size = 128;
constexpr char sentinel = '\x7f';

// Runs body() under the error guard. Returns the error text (without its
// newline) when a library routine reported one, nothing otherwise.
std::optional<std::string> run(hxpp_host_body body, void *arg);

template <class Body>
std::optional<std::string> call(Body &&body) {
  using B = std::remove_reference_t<Body>;
  return run([](void *arg) { (*static_cast<B *>(arg))(); },
             const_cast<void *>(static_cast<const void *>(&body)));
}

}  // namespace scripted

#endif

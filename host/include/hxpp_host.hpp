// C++ convenience over the hxpp host substitute: library calls whose errors
// arrive as exceptions.
#ifndef HXPP_HOST_HPP
#define HXPP_HOST_HPP

#include <stdexcept>
#include <type_traits>

#include "hxpp_host.h"

namespace hxpp::host {

// A library routine reported an error; what() is its message.
class error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs body() under the host's error guard and throws hxpp::host::error when a
// library routine reports one. The error abandons body with a long jump, so
// body must hold no object with a destructor across its library calls: pass
// plain pointers and values in, and build strings or vectors outside it.
template <class Body>
void call(Body &&body) {
  using B = std::remove_reference_t<Body>;
  char msg[128];
  auto run = [](void *arg) { (*static_cast<B *>(arg))(); };
  void *arg = const_cast<void *>(static_cast<const void *>(&body));
  if (hxpp_host_try(run, arg, msg, sizeof msg) != 0) throw error(msg);
}

// Seeds the calling thread's stream as R's set.seed(seed) does.
inline void seed(int32_t s) { hxpp_host_seed(s); }

}  // namespace hxpp::host

#endif

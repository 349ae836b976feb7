// Memory guards: what a request will hold, estimated before any work, against
// what this process may use, so that a request that cannot fit is refused
// up front with the amount rather than failing in the allocator part way.
#ifndef HXPP_ANALYSIS_MEMORY_H
#define HXPP_ANALYSIS_MEMORY_H

#include <cstdint>
#include <string>

namespace hxpp::analysis {

struct EnvelopeSpec;
struct Model;

// The bytes this process may still use: the machine's physical memory,
// lowered by an address-space or data limit (ulimit -v, ulimit -d; less
// what is mapped already) and by the environment variable
// HXPP_MEMORY_LIMIT (a byte count, for shared machines and tests).
struct MemoryLimit {
  double bytes = 0;
  bool machine = true;  // false: a process limit lowers it
};
MemoryLimit memory_limit();

// "16 GB", "340 MB", "12 kB": two significant digits, powers of 1000.
std::string byte_text(double bytes);

// Throws Error (argument argument, may be empty) when bytes exceed the
// limit: "WHAT need about 16 GB; this machine has 23 GB in all" (or "this
// process may use 2 GB").
void check_memory(double bytes, const std::string &what, const std::string &argument = {});

// Estimates, in bytes.
// n points of a simulation: the coordinates, the copy a front end makes of
// them, and the grid routines' workspace.
double simulation_bytes(const Model &model, std::int64_t n);
// L-hat of n points into nbins bins on `threads` threads (0: all cores):
// the workspace and each thread's bins.
double lhat_bytes(std::int64_t n, std::int64_t nbins, unsigned threads);
// The Strauss fit of n points on an ng x ng grid on `threads` threads: the
// grid's neighbour counts and each thread's workspace.
double fit_bytes(std::int64_t n, std::int32_t ng, unsigned threads);
// An envelope of s simulations with `bins` bins each: every copy of the
// curve values that the run and its tests hold at once (curve_copies),
// and each worker thread's pattern and workspace.
constexpr int curve_copies = 6;
double envelope_bytes(const EnvelopeSpec &spec, std::int64_t s, std::int32_t bins,
                      unsigned threads);

}  // namespace hxpp::analysis

#endif

/*
 * Estimates, in double arithmetic, the bytes that a simulation, an L-hat, a Strauss fit or an
 * envelope will hold, and refuses amounts above what the process may use. The estimators share
 * workspace_bytes, which asks the core how many integers and doubles its grid routines need;
 * envelope_bytes builds on the simulation and L-hat estimates. check_memory works out the limit
 * afresh on every call, so it follows what is mapped at that moment.
 */
#include "memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core/core.h"
#include "grid/cell_slots.h"
#include "envelope.h"
#include "error.h"
#include "models.h"
#include "text.h"

namespace hxpp::analysis {

namespace {

// Bytes mapped by this process now (the first field of /proc/self/statm).
double mapped_bytes() {
  std::FILE *f = std::fopen("/proc/self/statm", "r");
  // Returning 0 when the file cannot be read leaves a process limit at its full value.
  if (f == nullptr) return 0;
  unsigned long pages = 0;
  const bool ok = std::fscanf(f, "%lu", &pages) == 1;
  std::fclose(f);
  return ok ? static_cast<double>(pages) * static_cast<double>(sysconf(_SC_PAGESIZE)) : 0;
}

unsigned thread_count(unsigned threads) {
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of one thread
  // below.
  if (threads == 0) threads = std::thread::hardware_concurrency();
  return std::max(1u, threads);
}

// The grid routines' workspace for n points, or a bound of it when n is
// beyond what a workspace can be sized for (the routine then refuses).
double workspace_bytes(std::int64_t n, bool khat) {
  std::int32_t li = 0, ld = 0;
  // The range test comes first, so the casts to 32 bits run only for an n that fits.
  const bool fits = n >= 0 && n <= INT32_MAX &&
                    (khat ? core::khat_grid_work(static_cast<std::int32_t>(n), li, ld)
                          : core::grid_work(static_cast<std::int32_t>(n), li, ld));
  if (!fits) return 4.0 * 8.0 * static_cast<double>(n);
  return 4.0 * static_cast<double>(li) + 8.0 * static_cast<double>(ld);
}

// The cell slots of the window's Strauss chain for n points.
double slots_bytes(std::int64_t n) {
  // Clamping keeps the cast defined for an n outside 32 bits.
  const auto m = static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 0, INT32_MAX));
  return 4.0 * static_cast<double>(grid::CellSlots::ints(m)) +
         8.0 * static_cast<double>(grid::CellSlots::doubles(m));
}

}  // namespace

MemoryLimit memory_limit() {
  MemoryLimit m;
  m.bytes = static_cast<double>(sysconf(_SC_PHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGESIZE));
  // Each soft limit can only lower the result, so the smallest of memory and limits remains.
  for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    struct rlimit rl {};
    if (getrlimit(resource, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) continue;
    // A limit that the mappings already exceed leaves no room rather than a negative amount.
    const double room = std::max(0.0, static_cast<double>(rl.rlim_cur) - mapped_bytes());
    if (room < m.bytes) m = {room, false};
  }
  if (const char *v = std::getenv("HXPP_MEMORY_LIMIT"); v != nullptr && *v != '\0') {
    char *end = nullptr;
    const double limit = std::strtod(v, &end);
    // The whole value must parse as a number: 2e9 is taken, 2GB stops at the G and is ignored. The
    // variable can lower the limit but not raise it.
    if (end != v && *end == '\0' && limit >= 0 && limit < m.bytes) m = {limit, false};
  }
  return m;
}

std::string byte_text(double bytes) {
  static const char *const units[] = {"bytes", "kB", "MB", "GB", "TB", "PB", "EB"};
  int u = 0;
  // From 999.5 on, rounding would print 1000 of the unit, so the next one is used: 999.6 bytes
  // becomes 0.9996 and prints as 1.0 kB.
  while (bytes >= 999.5 && u < 6) {
    bytes /= 1000;
    ++u;
  }
  char buf[32];
  // The decimal is dropped from 9.95 on, so 9.97 kB prints as 10 kB and not 10.0 kB.
  std::snprintf(buf, sizeof buf, bytes < 9.95 && u > 0 ? "%.1f %s" : "%.0f %s", bytes, units[u]);
  return buf;
}

void check_memory(double bytes, const std::string &what, const std::string &argument) {
  const MemoryLimit m = memory_limit();
  // An amount equal to the limit still passes.
  if (!(bytes > m.bytes)) return;
  std::string text = what + " need about " + byte_text(bytes) + "; " +
                     (m.machine ? "this machine has " + byte_text(m.bytes) + " in all"
                                : "this process may use " + byte_text(m.bytes));
  if (argument.empty()) throw Error(text);
  argument_error(argument, text);
}

double simulation_bytes(const Model &model, std::int64_t n) {
  const bool grid = model.kind == ModelKind::inhibition || model.kind == ModelKind::strauss;
  double work = grid ? workspace_bytes(n, false) : 0.0;
  // The window's chain keeps its points in coordinate slots, a larger workspace.
  if (model.kind == ModelKind::strauss) work = std::max(work, slots_bytes(n));
  // 32 bytes a point are two coordinates of 8 bytes, held twice.
  return 32.0 * static_cast<double>(n) + work;
}

double lhat_bytes(std::int64_t n, std::int64_t nbins, unsigned threads) {
  const double per_thread = 8.0 * static_cast<double>(nbins) + 64.0 * 1024;
  return workspace_bytes(n, true) + 8.0 * static_cast<double>(nbins) +
         static_cast<double>(thread_count(threads)) * per_thread;
}

double fit_bytes(std::int64_t n, std::int32_t ng, unsigned threads) {
  // Multiplied as doubles because ng * ng overflows 32 bits from 46341 on.
  const double locations = static_cast<double>(ng) * static_cast<double>(ng);
  return 4.0 * locations + static_cast<double>(thread_count(threads)) * workspace_bytes(n, false);
}

double envelope_bytes(const EnvelopeSpec &spec, std::int64_t s, std::int32_t bins,
                      unsigned threads) {
  // One curve more than there are simulations.
  const double values = static_cast<double>(s + 1) * static_cast<double>(bins);
  // There are no more workers than simulations, and at least one: 16 threads with s = 5 count as
  // 5.
  const auto workers = static_cast<double>(
      std::min<std::int64_t>(thread_count(threads), std::max<std::int64_t>(1, s)));
  const double per_worker = simulation_bytes(spec.model, spec.n) +
                            workspace_bytes(spec.n, true) +
                            8.0 * static_cast<double>(spec.lhat.nbins);
  // The L-hat estimate is added in full, as if held at the same time as the workers' memory.
  return curve_copies * 8.0 * values + workers * per_worker + lhat_bytes(spec.n, spec.lhat.nbins, threads);
}

}  // namespace hxpp::analysis

// Work over index ranges on several threads for the summary routines.
#ifndef HXPP_SUMMARY_RANGES_H
#define HXPP_SUMMARY_RANGES_H

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "core/threads.h"
#include "core/watch.h"

namespace hxpp::summary {

// Runs f(i0, i1) over [0, n) in pieces of `piece` indices on up to `threads`
// threads; every piece writes only its own outputs, so the split changes
// nothing. f returns the units of work it did, ticked on the watch in lumps
// of `lump` (the caller begins the watch's stage). false when the watch
// stopped the work.
template <class F>
bool run_pieces(std::int64_t n, std::int64_t piece, std::int64_t lump, unsigned threads,
                core::Watch *watch, F &&f) {
  const std::int64_t pieces = (n + piece - 1) / piece;
  if (pieces > 0) {
    std::atomic<std::int64_t> next{0};
    core::run_threads(core::thread_count(threads, pieces), [&](unsigned) {
      core::Ticker ticker(watch, lump);
      for (std::int64_t p = next++; p < pieces; p = next++)
        if (!ticker.add(f(p * piece, std::min(n, (p + 1) * piece)))) return;
      ticker.flush();
    }, watch);
  }
  return !(watch && watch->stopped());
}

// f(i0, i1) over [0, n) in pieces of 4096, a watch stage of n units.
template <class F>
bool for_ranges(std::int64_t n, unsigned threads, core::Watch *watch, F &&f) {
  constexpr std::int64_t piece = 4096;
  if (n <= 0) return true;
  if (watch) watch->begin(n);
  return run_pieces(n, piece, piece, threads, watch, [&](std::int64_t i0, std::int64_t i1) {
    f(i0, i1);
    return i1 - i0;
  });
}

}  // namespace hxpp::summary

#endif

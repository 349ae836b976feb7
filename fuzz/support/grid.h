// Steps the targets of the grid variants share: the caller's workspace
// decoded from the input (sized from hxgrid_work or hxkhat_grid_work, larger,
// or short of it), the vector target each call runs on, a host stream that
// can be replayed for a second call, and the comparison of two calls.
#ifndef HXPP_FUZZ_GRID_H
#define HXPP_FUZZ_GRID_H

#include <cstdint>

#include "harness.h"

namespace fuzz {

// The sizing routine of a variant.
using SizingRoutine = void (*)(const std::int32_t *, std::int32_t *, std::int32_t *);

// iwork and dwork between guard zones, as long as the sizes passed claim
// (none for a size <= 0), filled with values from the input so that a
// variant relying on the entry contents gives a result that differs from the
// plain routine's.
struct Workspace {
  std::int32_t liwork, ldwork;
  bool enough;  // both sizes at least what the sizing routine asks for
  std::int32_t ifill;
  double dfill;
  Guarded<std::int32_t> iwork;
  Guarded<double> dwork;

  // Nothing was written into the workspace, its zones included.
  bool untouched() const;
  bool zones_intact() const { return iwork.zones_intact() && dwork.zones_intact(); }
};

// Asks `sizing` for n points (checking it takes no stream and writes sizes
// of at least 1), then decodes the sizes passed: the ones asked for, a few
// more, or one or both short by 1 .. 2^16 (down to negative sizes).
Workspace decode_workspace(Decoder &d, SizingRoutine sizing, std::int32_t n);

// The workspace error, reported before the stream and with nothing written.
void expect_workspace_refused(const Record &r, const Workspace &w);
inline constexpr const char *workspace_too_small = "Workspace too small: see hxgrid_work";

// The host stream decoded from the rest of the input, replayable.
struct Stream {
  const std::uint8_t *script;
  std::size_t bytes;
  std::int32_t seed;
  void restart() const { set_stream(script, bytes, seed); }
};
Stream decode_stream(Decoder &d);

// Sets HXPP_SIMD for the calls that follow: scalar, sse2, avx2 or unset,
// by a byte of the input.
void use_simd(std::uint8_t choice);
// Back to the widest target (HXPP_SIMD unset).
void reset_simd();

// Two calls ended alike: the same error text or none, the same draws and
// the same bracket.
bool same_course(const Record &a, const Record &b);

// A simulation's grid call (x, y, record `grid`) against its plain call on
// the same stream (px, py, record `plain`): with enough workspace, or no
// usable region, the same course and bit for bit the same pattern (and the
// workspace untouched when the region is refused); otherwise the workspace
// error with x, y still as on entry (x0, y0).
void expect_same_simulation(const Record &plain, const Record &grid, const Workspace &w,
                            bool usable, const Guarded<double> &px, const Guarded<double> &py,
                            const Guarded<double> &x, const Guarded<double> &y,
                            const std::vector<double> &x0, const std::vector<double> &y0);

// The bits of two guarded arrays are equal.
template <class T>
bool same_array(const Guarded<T> &a, const Guarded<T> &b) {
  if (a.count() != b.count()) return false;
  for (std::size_t i = 0; i < a.count(); ++i)
    if (!same_bits(a.data()[i], b.data()[i])) return false;
  return true;
}

}  // namespace fuzz

namespace fuzz {

// The sizes a sizing routine gives for n points: per_point * max(n, 0) +
// extra ints and doubles.
struct SizingRule {
  std::int64_t ints_per_point, ints_extra, doubles_per_point, doubles_extra;
};

// One call of a sizing routine on any n (a raw 32-bit value or a small
// count): both sizes written exactly when they fit in 32 bits, else "n too
// large for a grid workspace" with neither written; n is not changed and the
// stream is not touched.
void check_sizing(Decoder &d, SizingRoutine sizing, const SizingRule &rule);

}  // namespace fuzz

#endif

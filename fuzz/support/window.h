// Steps the targets of the window routines share: a window decoded from the
// input (a rectangle, an L or a holed square at any place and scale, or
// rings of decoded vertices, of any count and length), the caller's
// workspace (the size hxwin_work gives, or short of it), and the checks
// every window routine owes: the window's errors, then the workspace's,
// before anything is written or drawn, and the inside rule of the rings.
#ifndef HXPP_FUZZ_WINDOW_H
#define HXPP_FUZZ_WINDOW_H

#include <cstdint>
#include <vector>

#include "harness.h"

namespace fuzz {

// The rings as decoded, before they are put between guard zones.
struct Rings {
  std::vector<double> x, y;
  std::vector<std::int32_t> len;
  std::int32_t nrings = 0;
};
Rings decode_rings(Decoder &d);

struct Window {
  explicit Window(Decoder &d) : Window(decode_rings(d)) {}
  explicit Window(Rings r);

  Rings rings;
  // The vertices, the lengths and the count, between guard zones.
  Guarded<double> gx, gy;
  Guarded<std::int32_t> glen, gnrings;
  // The box of the finite vertices (the unit square where they make none),
  // to spread patterns over.
  double x0 = 0, width = 1, y0 = 0, height = 1;

  bool intact() const;  // zones and values as decoded
  // The squared diagonal of the box of the vertices of the rings counted
  // (nrings of them), as the routines form it.
  double diagonal2() const;
  // The parity of W_point_in_polygon over the rings.
  bool inside(double px, double py) const;
};

// What hxwin_work answered for the window and n points (checking that it
// touches no stream and writes only its two cells).
struct WorkSizes {
  bool window_ok;
  char window_error[64];
  std::int32_t liwork, ldwork;  // asked for, or 16 when the window is refused
};
WorkSizes ask_sizes(Window &w, std::int32_t n);

// The workspace passed: the sizes asked for, or short of them.
struct WindowWork {
  WindowWork(Decoder &d, Window &w, std::int32_t n) : WindowWork(ask_sizes(w, n), d.byte()) {}
  WindowWork(const WorkSizes &s, std::uint8_t how);

  WorkSizes asked;
  std::int32_t liwork, ldwork;
  bool enough;
  Guarded<std::int32_t> iwork;
  Guarded<double> dwork;
  Guarded<std::int32_t> gli, gld;
  bool intact() const;
};

// A call with window w and workspace `work` that ended in `rec`: true when
// the call got past the window and workspace checks. Otherwise checks that
// it reported the window's error, the workspace's or the area's, with no
// stream call.
// Also checks that the window and the workspace sizes are unchanged and
// nothing was written outside the workspace.
bool window_accepted(const Record &rec, const Window &w, const WindowWork &work);

// Whether message is one of the refusals of a window's shape that the
// routines find beyond hxwin_work's checks (no area, crossing edges, a ring
// lying wholly on others).
bool shape_refused(const char *message);

// The pattern of n points spread about the window's box.
Pattern decode_window_pattern(Decoder &d, std::int32_t n, const Window &w);

}  // namespace fuzz

#endif

/*
 * Builds windows and workspaces from fuzz input and checks the refusals that window calls owe.
 * decode_rings lays the rings end to end, and Window keeps that decoded copy beside the guarded
 * copies handed to the library, so intact can tell whether a call changed them. ask_sizes must see
 * the window before a WindowWork is made, as its answer sets both the workspace lengths and the
 * error window_accepted later expects. diagonal2 and inside work out reference values from the
 * decoded rings.
 */
#include "window.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "hxpp.h"

namespace fuzz {

namespace {

// Ring k starts at the sum of the earlier lengths; xs and ys must be equally long, as the length
// is taken from xs alone.
void add_ring(Rings &w, const std::vector<double> &xs, const std::vector<double> &ys) {
  w.x.insert(w.x.end(), xs.begin(), xs.end());
  w.y.insert(w.y.end(), ys.begin(), ys.end());
  w.len.push_back(static_cast<std::int32_t>(xs.size()));
}

void square(Rings &w, double x0, double y0, double s) {
  add_ring(w, {x0, x0 + s, x0 + s, x0}, {y0, y0, y0 + s, y0 + s});
}

// Compared with strcmp, so these must match the library's wording to the letter.
constexpr char no_area[] = "Window has no area: check its rings";
constexpr char not_simple[] = "Window edges cross: rings must be simple";
constexpr char ring_on_rings[] = "Window ring lies wholly on other rings";
constexpr char area_overflows[] = "Window area overflows: rescale coordinates";
constexpr char area_small[] = "Window area too small: rescale coordinates";
constexpr char short_work[] = "Workspace too small: see hxwin_work";

}  // namespace

Rings decode_rings(Decoder &d) {
  Rings w;
  const std::uint8_t kind = d.byte();
  switch (kind % 4) {
    case 0: {  // a rectangle from four bounds, any values
      const double xl = d.real(), xu = d.real(), yl = d.real(), yu = d.real();
      add_ring(w, {xl, xu, xu, xl}, {yl, yl, yu, yu});
      break;
    }
    case 1: {  // an L at any place and scale
      const double x0 = d.real(), y0 = d.real(), s = d.real();
      add_ring(w, {x0, x0 + s, x0 + s, x0 + s / 2, x0 + s / 2, x0},
               {y0, y0, y0 + s / 2, y0 + s / 2, y0 + s, y0 + s});
      break;
    }
    case 2: {  // a holed square, the hole anywhere
      const double x0 = d.real(), y0 = d.real(), s = d.real();
      square(w, x0, y0, s);
      const double hx = d.real(), hy = d.real(), hs = d.real();
      square(w, hx, hy, hs);
      break;
    }
    default: {  // rings of decoded vertices: any count, any length
      const std::int32_t rings = d.count(4);
      for (std::int32_t k = 0; k < rings; ++k) {
        const std::int32_t m = d.count(40);
        std::vector<double> xs, ys;
        // A star about a decoded centre, or raw coordinates.
        const bool raw = d.byte() >= 0xc0;
        const double cx = d.real(), cy = d.real();
        for (std::int32_t v = 0; v < m; ++v) {
          if (raw) {
            xs.push_back(d.real());
            ys.push_back(d.real());
          } else {
            // The angle goes once round the centre and the radius lies in 0.2 to 1.2: with m = 4,
            // v = 1 and byte 51 the vertex is about (cx, cy + 0.4).
            const double a = 6.283185307179586 * v / m, r = 0.2 + d.byte() / 255.0;
            xs.push_back(cx + r * std::cos(a));
            ys.push_back(cy + r * std::sin(a));
          }
        }
        add_ring(w, xs, ys);
      }
      // A count that disagrees with the lengths given (never above them),
      // or a negative one.
      const std::uint8_t b = d.byte();
      // Three rings become 2 for 0xff and -3 for 0xfe; a count above the lengths held would make
      // diagonal2 and inside index past len.
      w.nrings = rings <= 0 ? rings : b == 0xff ? rings - 1 : b == 0xfe ? -rings : rings;
      return w;
    }
  }
  w.nrings = static_cast<std::int32_t>(w.len.size());
  return w;
}

// rings is declared first and so initialised first; the guarded copies read the member, as r has
// been moved from.
Window::Window(Rings r)
    : rings(std::move(r)), gx(rings.x), gy(rings.y), glen(rings.len), gnrings(1, rings.nrings) {
  double lo = HUGE_VAL, hi = -HUGE_VAL, blo = HUGE_VAL, bhi = -HUGE_VAL;
  for (std::size_t v = 0; v < rings.x.size(); ++v) {
    if (!std::isfinite(rings.x[v]) || !std::isfinite(rings.y[v])) continue;
    lo = std::fmin(lo, rings.x[v]), hi = std::fmax(hi, rings.x[v]);
    blo = std::fmin(blo, rings.y[v]), bhi = std::fmax(bhi, rings.y[v]);
  }
  // Both axes must pass or the unit square stays: x from -1e308 to 1e308 has an infinite width,
  // and a single point has zero width.
  if (hi > lo && bhi > blo && std::isfinite(hi - lo) && std::isfinite(bhi - blo))
    x0 = lo, width = hi - lo, y0 = blo, height = bhi - blo;
}

bool Window::intact() const {
  return gx.zones_intact() && gy.zones_intact() && glen.zones_intact() && gnrings.zones_intact() &&
         gx.same_bits(rings.x) && gy.same_bits(rings.y) && glen.same_bits(rings.len) &&
         gnrings.same_bits({rings.nrings});
}

// Unlike the constructor's box, this covers only the counted rings and does not skip infinite
// vertices. With no vertices both widths are -infinity and the result is +infinity.
double Window::diagonal2() const {
  std::size_t used = 0;
  for (std::int32_t k = 0; k < rings.nrings; ++k) used += static_cast<std::size_t>(rings.len[k]);
  double xl = HUGE_VAL, xu = -HUGE_VAL, yl = HUGE_VAL, yu = -HUGE_VAL;
  for (std::size_t v = 0; v < used; ++v) {
    xl = std::fmin(xl, rings.x[v]), xu = std::fmax(xu, rings.x[v]);
    yl = std::fmin(yl, rings.y[v]), yu = std::fmax(yu, rings.y[v]);
  }
  const double bw = xu - xl, bh = yu - yl;
  return bw * bw + bh * bh;
}

bool Window::inside(double px, double py) const {
  int parity = 0;
  std::size_t start = 0;
  for (std::int32_t k = 0; k < rings.nrings; ++k) {
    std::int32_t in = 0;
    W_point_in_polygon(&px, &py, rings.x.data() + start, rings.y.data() + start, &rings.len[k], &in);
    // A point in the outer ring and in the hole gives 1 ^ 1 = 0, outside.
    parity ^= in;
    start += static_cast<std::size_t>(rings.len[k]);
  }
  return parity != 0;
}

WorkSizes ask_sizes(Window &w, std::int32_t n) {
  Guarded<std::int32_t> gn(1, n), li(1, -7), ld(1, -7);
  const Record &rec = call([&] {
    hxwin_work(w.gx.data(), w.gy.data(), w.glen.data(), w.gnrings.data(), gn.data(), li.data(),
               ld.data());
  });
  FUZZ_CHECK(no_stream(rec), "hxwin_work used the host stream");
  FUZZ_CHECK(gn.zones_intact() && li.zones_intact() && ld.zones_intact() && w.intact() && gn[0] == n,
             "hxwin_work wrote outside its cells");
  WorkSizes s{!rec.recovered, {}, 16, 16};
  std::memcpy(s.window_error, rec.message, sizeof s.window_error);
  if (s.window_ok) {
    FUZZ_CHECK(li[0] >= 1 && ld[0] >= 0, "hxwin_work gave impossible sizes");
    s.liwork = li[0];
    s.ldwork = ld[0];
  } else {
    FUZZ_CHECK(li[0] == -7 && ld[0] == -7, "refused hxwin_work wrote a size");
  }
  return s;
}

// From 0xe0 up, liwork falls short by 1 to 16 (0xe3 takes off 4) and ldwork by 1 unless it is 0; a
// size at or below zero gives an empty array.
WindowWork::WindowWork(const WorkSizes &s, std::uint8_t how)
    : asked(s),
      liwork(how < 0xe0 ? s.liwork : s.liwork - 1 - (how & 0x0f)),
      ldwork(how < 0xe0 || s.ldwork == 0 ? s.ldwork : s.ldwork - 1),
      enough(liwork >= s.liwork && ldwork >= s.ldwork),
      iwork(liwork, -1),
      dwork(ldwork, untouched),
      gli(1, liwork),
      gld(1, ldwork) {}

bool WindowWork::intact() const {
  return iwork.zones_intact() && dwork.zones_intact() && gli.zones_intact() && gld.zones_intact() &&
         gli.same_bits({liwork}) && gld.same_bits({ldwork});
}

bool shape_refused(const char *message) {
  return std::strcmp(message, no_area) == 0 || std::strcmp(message, not_simple) == 0 ||
         std::strcmp(message, ring_on_rings) == 0 || std::strcmp(message, area_overflows) == 0 ||
         std::strcmp(message, area_small) == 0;
}

bool window_accepted(const Record &rec, const Window &w, const WindowWork &work) {
  FUZZ_CHECK(w.intact() && work.intact(), "changed the window or wrote outside the workspace");
  // The order of the branches is the precedence of errors: a refused window hides a short
  // workspace, and both hide a shape refusal.
  if (!work.asked.window_ok) {
    FUZZ_CHECK(rec.recovered && std::strcmp(rec.message, work.asked.window_error) == 0,
               "window error differs from hxwin_work's");
  } else if (!work.enough) {
    FUZZ_CHECK(rec.recovered && std::strcmp(rec.message, short_work) == 0,
               "short workspace not reported");
  } else if (rec.recovered && shape_refused(rec.message)) {
  } else {
    // Also reached when the call failed with some other error, so true does not mean success; the
    // caller still has to look at rec.
    return true;
  }
  FUZZ_CHECK(no_stream(rec), "refused window call used the host stream");
  return false;
}

Pattern decode_window_pattern(Decoder &d, std::int32_t n, const Window &w) {
  const std::size_t from_bytes = d.byte() % 4;
  // Braces evaluate left to right, so the x coordinates take their input before y; function
  // arguments would not fix that order.
  return {d.coords(n, from_bytes, w.x0, w.width), d.coords(n, from_bytes, w.y0, w.height)};
}

}  // namespace fuzz

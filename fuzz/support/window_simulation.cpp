/*
 * Decodes one fuzz input into a window, a workspace and a simulation's arguments, runs the
 * simulation the model selects on guarded copies, and checks what it left behind. All values come
 * from one decoder, so the order of the reads fixes what an input means. Checks on memory and
 * inputs come first and hold for every outcome. Refusals, errors after drawing and success then
 * part ways, each returning before the stricter checks that do not apply to it.
 */
#include "window_simulation.h"

#include <cstring>

#include "hxpp.h"
#include "simulate/retry_limits.h"
#include "window.h"

namespace fuzz {

namespace {

// At 48 points the pair check visits at most 48 * 47 / 2 = 1128 pairs and the long chain takes 40
// * 48 = 1920 steps.
constexpr std::int32_t max_points = 48;

bool one_of(const char *m, std::initializer_list<const char *> texts) {
  for (const char *t : texts)
    if (std::strcmp(m, t) == 0) return true;
  return false;
}

}  // namespace

int window_simulation(const std::uint8_t *data, std::size_t size, WindowModel model) {
  Decoder d(data, size);
  Window w(d);
  const std::int32_t n_in = d.count(max_points);
  // Inhibition and Strauss keep the points in cells in the workspace, so
  // they need hxwin_work's size for n points; uniform points need the
  // window's index only, its size for 0 points.
  WindowWork work(d, w, model == WindowModel::uniform ? 0 : n_in);
  const double r_in = d.real(), c_in = d.real();
  const std::int32_t longrun_in = static_cast<std::int32_t>(d.u32());
  const Pattern start = decode_window_pattern(d, n_in, w);
  // Only the Strauss chain reads x and y, so the other models start from a filler value that shows
  // up any write by a refused call.
  Guarded<double> x(model == WindowModel::strauss ? start.x : std::vector<double>(start.x.size(), untouched));
  Guarded<double> y(model == WindowModel::strauss ? start.y : std::vector<double>(start.y.size(), untouched));
  Guarded<std::int32_t> n(1, n_in), longrun(1, longrun_in);
  Guarded<double> r(1, r_in), c(1, c_in);
  set_stream_from(d);
  const std::vector<double> x0(x.data(), x.data() + x.count()), y0(y.data(), y.data() + y.count());

  // A count of zero or below becomes 0 before the cast, since a negative one would wrap to a huge
  // size.
  const std::size_t points = n_in > 0 ? static_cast<std::size_t>(n_in) : 0;
  const std::size_t bound = static_cast<std::size_t>(hxpp::max_candidates_per_point);
  // A chain step costs one slot draw plus three per proposal: x, y and the acceptance draw. With 2
  // points and longrun 0 there are 8 steps, so the Strauss limit is 4 * bound + 8 * (1 + 3 *
  // bound) + 1 = 28 * bound + 9.
  const std::size_t steps = longrun_in > 0 ? 40 * points : 4 * points;
  const std::size_t limit = model == WindowModel::strauss
                                ? 2 * points * bound + steps * (1 + 3 * bound) + 1
                                : 2 * points * bound + 1;
  const Record &rec = call(
      [&] {
        if (model == WindowModel::uniform)
          hxwin_pdata(n.data(), x.data(), y.data(), w.gx.data(), w.gy.data(), w.glen.data(),
                      w.gnrings.data(), work.iwork.data(), work.gli.data(), work.dwork.data(),
                      work.gld.data());
        else if (model == WindowModel::inhibition)
          hxwin_immat(n.data(), x.data(), y.data(), r.data(), w.gx.data(), w.gy.data(),
                      w.glen.data(), w.gnrings.data(), work.iwork.data(), work.gli.data(),
                      work.dwork.data(), work.gld.data());
        else
          hxwin_impat(n.data(), x.data(), y.data(), c.data(), r.data(), longrun.data(), w.gx.data(),
                      w.gy.data(), w.glen.data(), w.gnrings.data(), work.iwork.data(),
                      work.gli.data(), work.dwork.data(), work.gld.data());
      },
      limit);
  FUZZ_CHECK(x.zones_intact() && y.zones_intact() && n.zones_intact() && r.zones_intact() &&
                 c.zones_intact() && longrun.zones_intact(),
             "wrote outside its arrays");
  // r and c are compared by bits because an unchanged NaN would fail ==.
  FUZZ_CHECK(n[0] == n_in && r.same_bits({r_in}) && c.same_bits({c_in}) && longrun[0] == longrun_in,
             "changed an input");
  if (!window_accepted(rec, w, work)) {
    FUZZ_CHECK(x.same_bits(x0) && y.same_bits(y0), "refused call wrote x or y");
    return 0;
  }
  // This error precedes any draw, so it must be handled before the bracket check below.
  if (rec.recovered && std::strcmp(rec.message, "n too large: step count above 2147483647") == 0) {
    FUZZ_CHECK(no_stream(rec), "step count refused after the stream was touched");
    return 0;
  }
  FUZZ_CHECK(one_closed_bracket(rec), "stream bracket not one closed pair");
  if (rec.recovered) {
    FUZZ_CHECK(one_of(rec.message, {"Too many rejected candidates for a point",
                                    "Too many rejected proposals in one step",
                                    "Host stream gave a value outside [0, 1)"}),
               "unexpected error text");
    return 0;
  }
  // The chain replaces the points it draws (slot 0 at every step); the
  // others keep their starting places, which may lie anywhere.
  const bool all_drawn = model != WindowModel::strauss || 1.0 <= c_in;
  const std::size_t drawn = all_drawn ? points : (steps > 0 ? 1 : 0);
  for (std::size_t i = 0; i < drawn; ++i)
    FUZZ_CHECK(w.inside(x[i], y[i]), "a point outside the window");
  if (model == WindowModel::inhibition)
    for (std::size_t i = 1; i < points; ++i)
      for (std::size_t j = 0; j < i; ++j) {
        const double dx = x[i] - x[j], dy = y[i] - y[j];
        // Points exactly r apart pass: r = 5 with dx = 3, dy = 4 compares 25 < 25. Squaring also
        // makes a negative r act as its absolute value.
        FUZZ_CHECK(!(dx * dx + dy * dy < r_in * r_in), "two points closer than r");
      }
  return 0;
}

}  // namespace fuzz

/*
 * Draws one page, either summary curves with their bands or a point pattern in its outline, and
 * writes it as SVG, PNG or PDF to the stream of an AtomicFile. Both public draw functions pass a
 * drawing callback to render, which makes the cairo surface, runs the callback on a context and
 * checks cairo's status along the way. The drawing code works on a page of 640 by 480 units
 * whatever the format. Data coordinates are turned into page units by a Frame for curves and by
 * two lambdas for patterns.
 */
#include "plot.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "failure.h"

namespace hxcli {

namespace {

constexpr double page_w = 640, page_h = 480;
// The margins leave a plotting area of 640 - 72 - 24 = 544 by 480 - 56 - 60 = 364 units; ticks,
// axis labels and the title are drawn in the margins.
constexpr double left = 72, right = 24, top = 56, bottom = 60;
// Affects PNG only: the image has 960 by 720 pixels, and render scales the context to match.
constexpr double png_scale = 1.5;

// The deleters release cairo's objects on every way out of render, also when a status check
// throws.
struct SurfaceDeleter {
  void operator()(cairo_surface_t *s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t *c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// closure is the FILE pointer given to cairo along with this function. A short write is reported
// as an error, which cairo keeps as the surface's status or returns from the PNG writer, so that
// check can fail on it.
cairo_status_t write_to_file(void *closure, const unsigned char *data, unsigned int length) {
  auto *f = static_cast<std::FILE *>(closure);
  return std::fwrite(data, 1, length, f) == length ? CAIRO_STATUS_SUCCESS
                                                   : CAIRO_STATUS_WRITE_ERROR;
}

// A tick step of 1, 2 or 5 times a power of ten giving about five ticks.
double tick_step(double range) {
  // power is the largest power of ten not above raw. A range of 12 gives raw 2.4 and power 1, so 1
  // and 2 are too small and the step is 5.
  double raw = range / 5, power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= raw) return m * power;
  // Reached when raw lies above 5 times power: a range of 40 gives raw 8, so the step is 10.
  return 10 * power;
}

// Maps data coordinates onto the plotting area of the page.
struct Frame {
  // Both are divisors and must be above 0; draw replaces a ymax that is not. Page y grows
  // downwards, so y = 0 lands on 420 and y = ymax on 56.
  double xmax, ymax;
  double px(double x) const { return left + x / xmax * (page_w - left - right); }
  double py(double y) const { return page_h - bottom - y / ymax * (page_h - top - bottom); }
};

// Places the text's ink box relative to (x, y): an alignment of 0 puts its left or top edge there,
// 0.5 its centre, 1 its right or bottom edge. The bearings are subtracted because cairo positions
// text by its baseline origin, not by the corner of the ink.
void text_at(cairo_t *cr, const std::string &s, double x, double y, double align_x, double align_y,
             double size) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  cairo_move_to(cr, x - e.x_bearing - e.width * align_x, y - e.y_bearing - e.height * align_y);
  cairo_show_text(cr, s.c_str());
}

// Breaks where a value is not finite (J where F reaches 1).
void polyline(cairo_t *cr, const Frame &f, const std::vector<double> &t,
              const std::vector<double> &v, bool from_origin = true) {
  // open says whether the pen stands at a point the next value may be joined to. For the values 1,
  // inf, 3, 4 the line runs from the origin to 1, stops, and starts again at 3. v needs a value
  // for each t.
  bool open = from_origin;
  if (open) cairo_move_to(cr, f.px(0), f.py(0));
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (!std::isfinite(v[i])) {
      open = false;
      continue;
    }
    if (open)
      cairo_line_to(cr, f.px(t[i]), f.py(v[i]));
    else
      cairo_move_to(cr, f.px(t[i]), f.py(v[i]));
    open = true;
  }
}

// An open side of a one-sided band (infinite) is drawn at the frame's edge.
double clamp_to(const Frame &f, double v) { return std::clamp(v, -0.05 * f.ymax, 1.05 * f.ymax); }

constexpr double global_rgb[] = {0.72, 0.78, 0.88}, pointwise_rgb[] = {0.88, 0.91, 0.96};

void draw_band(cairo_t *cr, const Frame &f, const std::vector<double> &t,
               const std::vector<double> &lo, const std::vector<double> &hi, const double *rgb) {
  // The path starts at t[0], so an empty band must return first. lo and hi need as many values as
  // t.
  if (t.empty()) return;
  cairo_move_to(cr, f.px(t[0]), f.py(clamp_to(f, hi[0])));
  for (std::size_t i = 1; i < t.size(); ++i) cairo_line_to(cr, f.px(t[i]), f.py(clamp_to(f, hi[i])));
  // Goes back along the lower side, so that closing the path encloses the band. The test comes
  // before the decrement because an unsigned index is never below 0.
  for (std::size_t i = t.size(); i-- > 0;) cairo_line_to(cr, f.px(t[i]), f.py(clamp_to(f, lo[i])));
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, rgb[0], rgb[1], rgb[2]);
  cairo_fill(cr);
}

void draw_axes(cairo_t *cr, const Frame &f, const std::string &y_label,
               const std::string &unit) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, left, top, page_w - left - right, page_h - top - bottom);
  cairo_stroke(cr);
  double xs = tick_step(f.xmax), ys = tick_step(f.ymax);
  // The small allowance keeps a last tick at the very end of the axis when repeated adding of the
  // step has rounded slightly above it.
  for (double x = 0; x <= f.xmax * (1 + 1e-9); x += xs) {
    cairo_move_to(cr, f.px(x), page_h - bottom);
    cairo_line_to(cr, f.px(x), page_h - bottom + 5);
    cairo_stroke(cr);
    text_at(cr, fmt::format("{:g}", x), f.px(x), page_h - bottom + 8, 0.5, 0, 11);
  }
  for (double y = 0; y <= f.ymax * (1 + 1e-9); y += ys) {
    cairo_move_to(cr, left - 5, f.py(y));
    cairo_line_to(cr, left, f.py(y));
    cairo_stroke(cr);
    text_at(cr, fmt::format("{:g}", y), left - 8, f.py(y), 1, 0.5, 11);
  }
  text_at(cr, unit.empty() ? "distance t" : "distance t (" + unit + ")", left + (page_w - left - right) / 2, page_h - 22, 0.5, 0, 13);
  cairo_save(cr);
  // Moves the origin to the middle of the left side and turns it by a quarter, so the label is
  // centred at (0, 0) and reads upwards. The restore undoes both for later drawing.
  cairo_translate(cr, 20, top + (page_h - top - bottom) / 2);
  cairo_rotate(cr, -M_PI / 2);
  text_at(cr, y_label, 0, 0, 0.5, 0.5, 13);
  cairo_restore(cr);
}

// Rows are 18 units apart, starting 16 below the top of the frame. A filled entry shows a colour
// box for a band, the others a line sample, drawn at the line width the caller has set.
void legend_entry(cairo_t *cr, int row, const std::string &label, double r, double g, double b,
                  bool dashed, bool filled) {
  double x = left + 12, y = top + 16 + row * 18;
  cairo_set_source_rgb(cr, r, g, b);
  if (filled) {
    cairo_rectangle(cr, x, y - 5, 24, 10);
    cairo_fill(cr);
  } else {
    double dash[] = {6, 4};
    // A dash count of 0 means a solid line; the second call restores that, so the dashes don't
    // carry over to later strokes.
    cairo_set_dash(cr, dash, dashed ? 2 : 0, 0);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 24, y);
    cairo_stroke(cr);
    cairo_set_dash(cr, dash, 0, 0);
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  text_at(cr, label, x + 32, y, 0, 0.5, 11);
}

void draw(cairo_t *cr, const PlotData &d) {
  // t must ascend, as its last value sets the right end. Without theo the line L = t is drawn, so
  // ymax starts at xmax to keep the whole line in view.
  double xmax = d.t.empty() ? 1 : d.t.back(), ymax = d.theo.empty() ? xmax : 0;
  for (double v : d.lhat)
    if (std::isfinite(v)) ymax = std::max(ymax, v);
  for (double v : d.theo) ymax = std::max(ymax, v);
  if (!(ymax > 0)) ymax = 1;
  // Only finite upper limits widen the axis; an open side would make it infinite.
  for (double v : d.hi)
    if (std::isfinite(v)) ymax = std::max(ymax, v);
  // Leaves 5% of room above the highest value: a maximum of 2 gives an axis up to 2.1.
  Frame f{xmax, ymax * 1.05};

  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  // Clips to the frame while bands and curves are drawn, because clamp_to lets a band run slightly
  // past its edges. The clip must be gone before the axes, whose ticks and labels lie outside.
  cairo_save(cr);
  cairo_rectangle(cr, left, top, page_w - left - right, page_h - top - bottom);
  cairo_clip(cr);
  bool band = !d.lo.empty(), pointwise = !d.pointwise_lo.empty();
  // Painting order matters: the fills are opaque, so the pointwise band goes over the global one
  // and the curves over both.
  if (band) draw_band(cr, f, d.band_t, d.lo, d.hi, global_rgb);
  if (pointwise) draw_band(cr, f, d.band_t, d.pointwise_lo, d.pointwise_hi, pointwise_rgb);
  double dash[] = {6, 4};
  cairo_set_line_width(cr, 1.2);
  cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
  cairo_set_dash(cr, dash, 2, 0);
  if (d.theo.empty()) {
    cairo_move_to(cr, f.px(0), f.py(0));
    cairo_line_to(cr, f.px(xmax), f.py(xmax));
  } else {
    polyline(cr, f, d.t, d.theo, d.from_origin);
  }
  cairo_stroke(cr);
  cairo_set_dash(cr, dash, 0, 0);
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgb(cr, 0.05, 0.25, 0.6);
  polyline(cr, f, d.t, d.lhat, d.from_origin);
  cairo_stroke(cr);
  cairo_restore(cr);

  draw_axes(cr, f, d.y_label, d.unit);
  // draw_axes leaves the width at 1; the legend's line samples are drawn at the width of the main
  // curve.
  cairo_set_line_width(cr, 2);
  legend_entry(cr, 0, d.curve_label, 0.05, 0.25, 0.6, false, false);
  legend_entry(cr, 1, d.theo_label, 0.4, 0.4, 0.4, true, false);
  if (band) legend_entry(cr, 2, d.band_label, global_rgb[0], global_rgb[1], global_rgb[2], false, true);
  if (pointwise)
    legend_entry(cr, 3, d.pointwise_label, pointwise_rgb[0], pointwise_rgb[1], pointwise_rgb[2],
                 false, true);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  text_at(cr, d.title, page_w / 2, top / 2, 0.5, 0.5, 15);
}

// SVG and PDF surfaces send their output to the stream themselves. The PNG surface is an image in
// memory, which render writes out after the drawing.
Surface make_surface(PlotFormat format, std::FILE *out) {
  switch (format) {
    case PlotFormat::svg:
      return Surface(cairo_svg_surface_create_for_stream(write_to_file, out, page_w, page_h));
    case PlotFormat::pdf:
      return Surface(cairo_pdf_surface_create_for_stream(write_to_file, out, page_w, page_h));
    case PlotFormat::png:
      return Surface(
          cairo_image_surface_create(CAIRO_FORMAT_RGB24, page_w * png_scale, page_h * png_scale));
  }
  return nullptr;
}

void check(cairo_status_t status, const AtomicFile &file) {
  if (status != CAIRO_STATUS_SUCCESS)
    fail("{}: cannot draw the plot: {}", file.path(), cairo_status_to_string(status));
}

}  // namespace

PlotFormat plot_format(const std::string &path) {
  auto ends_with = [&](const char *ext) {
    std::string e(ext);
    // Refuses a path that is nothing but the extension. The tail is compared in lower case, so
    // map.SVG is accepted.
    if (path.size() <= e.size()) return false;
    std::string tail = path.substr(path.size() - e.size());
    std::transform(tail.begin(), tail.end(), tail.begin(), ::tolower);
    return tail == e;
  };
  if (ends_with(".svg")) return PlotFormat::svg;
  if (ends_with(".png")) return PlotFormat::png;
  if (ends_with(".pdf")) return PlotFormat::pdf;
  usage_error("--plot: {}: unknown file type (use .svg, .png or .pdf)", path);
}

namespace {

// The page drawn by draw(cr) into file in the format.
template <class Draw>
void render(PlotFormat format, AtomicFile &file, Draw &&draw_page) {
  Surface surface = make_surface(format, file.stream());
  // cairo returns a surface in an error state instead of a null pointer, so the status has to be
  // asked for before drawing.
  check(cairo_surface_status(surface.get()), file);
  {
    // The inner block destroys the context before the surface is written and finished.
    Context cr(cairo_create(surface.get()));
    if (format == PlotFormat::png) cairo_scale(cr.get(), png_scale, png_scale);
    draw_page(cr.get());
    check(cairo_status(cr.get()), file);
  }
  if (format == PlotFormat::png)
    check(cairo_surface_write_to_png_stream(surface.get(), write_to_file, file.stream()), file);
  // Finishing makes SVG and PDF surfaces write what is left, so the stream must still be open
  // here, and a failed write may only show in the check that follows.
  cairo_surface_finish(surface.get());
  check(cairo_surface_status(surface.get()), file);
}

void draw_pattern(cairo_t *cr, const PatternPlotData &d) {
  // The bounds come from the outline's vertices alone, starting from infinities that the first
  // vertex replaces; the points don't affect the scale.
  double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
  for (std::size_t v = 0; v < d.ring_x.size(); ++v) {
    x0 = std::min(x0, d.ring_x[v]), x1 = std::max(x1, d.ring_x[v]);
    y0 = std::min(y0, d.ring_y[v]), y1 = std::max(y1, d.ring_y[v]);
  }
  const double w = page_w - left - right, h = page_h - top - bottom;
  // The smaller ratio fits both directions. An outline 2 wide and 1 high gives min(272, 364) =
  // 272, so it fills the width, takes 272 of the 364 units of height and is centred with 46 above
  // and below.
  const double scale = std::min(w / (x1 - x0), h / (y1 - y0));
  const double ox = left + (w - scale * (x1 - x0)) / 2, oy = top + (h - scale * (y1 - y0)) / 2;
  auto px = [&](double x) { return ox + (x - x0) * scale; };
  auto py = [&](double y) { return oy + (y1 - y) * scale; };
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // v runs on through all rings while k restarts in each, so the lengths in ring_len must not add
  // up to more than the number of vertices.
  std::size_t v = 0;
  for (int len : d.ring_len) {
    for (int k = 0; k < len; ++k, ++v)
      (k == 0 ? cairo_move_to : cairo_line_to)(cr, px(d.ring_x[v]), py(d.ring_y[v]));
    cairo_close_path(cr);
  }
  // Under this rule a ring inside another is a hole whatever its direction. The fill keeps the
  // path, since the stroke after it draws the same outline.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_source_rgb(cr, 0.92, 0.95, 1.0);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.05, 0.25, 0.6);
  for (std::size_t i = 0; i < d.x.size(); ++i) {
    // Without a new sub-path cairo would join each circle to the end of the one before by a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, px(d.x[i]), py(d.y[i]), 2.0, 0, 2 * 3.141592653589793);
  }
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  text_at(cr, d.title, page_w / 2, top / 2, 0.5, 0.5, 15);
}

}  // namespace

void draw_lhat_plot(const PlotData &data, PlotFormat format, AtomicFile &file) {
  render(format, file, [&](cairo_t *cr) { draw(cr, data); });
}

void draw_pattern_plot(const PatternPlotData &data, PlotFormat format, AtomicFile &file) {
  render(format, file, [&](cairo_t *cr) { draw_pattern(cr, data); });
}

}  // namespace hxcli

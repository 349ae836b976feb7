// The L-hat plot: L-hat against t, the line L = t and, when there is one,
// the envelope band, with axes, labels and a title; and the pattern plot:
// the points in the outline of their study area. Drawn with cairo as SVG,
// PNG or PDF according to the file's extension.
#ifndef HXPP_CLI_PLOT_H
#define HXPP_CLI_PLOT_H

#include <string>
#include <vector>

#include "atomic_file.h"

namespace hxcli {

enum class PlotFormat { svg, png, pdf };

// The format for a file name by its extension; throws UsageError for others.
PlotFormat plot_format(const std::string &path);

struct PlotData {
  std::string title;
  std::vector<double> t, lhat;
  std::vector<double> band_t;  // the t of the bands (the tested bins)
  std::vector<double> lo, hi;  // global envelope; empty: none; may be infinite
  std::string band_label;      // legend text of the band
  std::vector<double> pointwise_lo, pointwise_hi;  // empty: not drawn
  std::string pointwise_label;
  // Another summary function than L: its axis and legend labels, and its
  // curve under the uniform model at t (drawn instead of the line L = t).
  std::string y_label = "L-hat(t)", curve_label = "L-hat";
  std::vector<double> theo;
  std::string theo_label = "L = t";
  bool from_origin = true;  // the curves start at (0, 0)
  std::string unit;  // of t, named on the axis when not empty
};

// Draws into file (not yet committed); throws Failure when cairo fails.
void draw_lhat_plot(const PlotData &data, PlotFormat format, AtomicFile &file);

// A pattern in its study area: the points, and the outline of the region
// (its rectangle, or the rings of its window, ring k of len[k] vertices),
// the inside shaded by the even-odd rule, at equal scales on both axes.
struct PatternPlotData {
  std::string title;
  std::vector<double> x, y;
  std::vector<double> ring_x, ring_y;
  std::vector<int> ring_len;
};

void draw_pattern_plot(const PatternPlotData &data, PlotFormat format, AtomicFile &file);

}  // namespace hxcli

#endif

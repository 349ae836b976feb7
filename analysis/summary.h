// The summary functions of a pattern, one family: L (L-hat), the
// nearest-neighbour distance distribution G, the empty-space function F,
// J = (1 - G) / (1 - F) and the pair correlation function g, all at the
// bin ends t of the L-hat settings (t_b = (b + 1) rmax / nbins, b < the bins
// used), in a rectangle or a window of any shape, the same numbers for
// every thread count.
//
// - G: from each point's nearest-neighbour distance d_i and its distance
//   b_i to the boundary; reduced-sample (border), Kaplan-Meier (Baddeley and
//   Gill 1997) and Hanisch (1984) estimators, in the histogram form of
//   spatstat's Gest (src/summary/cdf.h states them). The Hanisch estimator
//   weighs by the eroded area |W - t|: exact in a rectangle, from the share
//   of F's raster points at least t inside in a window.
// - F: the same reduced-sample and Kaplan-Meier estimators over the test
//   points of a raster: the centres of nx x ny pixels over the bounding box
//   that lie inside, with exact distances to the nearest data point and to
//   the boundary. Pixel spacing eps gives nx = ceil(width / eps),
//   ny = ceil(height / eps); by default the longer side has 128 pixels.
// - J = (1 - G_km) / (1 - F_km), NaN where F_km = 1.
// - g: the kernel estimate with the Epanechnikov kernel of half-width h and
//   the isotropic edge correction (src/summary/summary.h), by default h =
//   0.15 / sqrt(lambda), lambda = n / area (Stoyan and Stoyan 1994; the
//   standard deviation of that kernel is h / sqrt(5)).
//
// The value a test uses is the Kaplan-Meier estimate for G, F and J (or the
// estimator chosen), g's kernel estimate and L-hat. Under the uniform
// (Poisson) model G = F = 1 - exp(-lambda pi t^2), J = 1, g = 1, L = t.
#ifndef HXPP_ANALYSIS_SUMMARY_H
#define HXPP_ANALYSIS_SUMMARY_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "estimate.h"
#include "progress.h"
#include "window.h"

namespace hxpp::summary {
class Area;
class Raster;
}

namespace hxpp::analysis {

enum class SummaryKind { L, G, F, J, g };
// "L", "G", "F", "J", "g".
const char *summary_name(SummaryKind kind);
// One name (case as written), or a comma-separated list without repeats;
// throws Error (argument "functions") for others.
SummaryKind parse_summary(const std::string &name);
std::vector<SummaryKind> parse_summaries(const std::string &list);
// Whether values above the uniform model's mean a clustered pattern (L, G,
// g) rather than a regular one (F, J).
bool above_means_clustered(SummaryKind kind);

enum class CdfEstimator { rs, km, han };
const char *estimator_name(CdfEstimator e);  // "rs", "km", "han"
CdfEstimator parse_estimator(const std::string &name);

struct SummarySettings {
  LhatSettings bins;                        // nbins and rmax (and L-hat's grid choice)
  double eps = 0;                           // F's pixel spacing; 0: 128 pixels on the longer side
  std::int32_t nx = 0, ny = 0;              // F's raster in pixels instead (spatstat's dimyx = c(ny, nx))
  double bandwidth = 0;                     // g's kernel half-width; 0: Stoyan's rule
  double stoyan = 0.15;                     // the rule's coefficient
  CdfEstimator g_estimator = CdfEstimator::km;  // what G's tests use
  CdfEstimator f_estimator = CdfEstimator::km;  // F's: rs or km
};

// Throws Error (arguments "nbins", "rmax", "eps", "dimxy", "bandwidth", "stoyan",
// "estimator") when a setting is out of range.
void check_summary_settings(const SummarySettings &s);

// One summary function of one pattern.
struct SummaryCurve {
  SummaryKind kind = SummaryKind::L;
  std::vector<double> t;
  std::vector<double> value;      // what the tests use
  std::vector<double> theo;       // under the uniform model of the same intensity
  std::vector<double> rs, km, han;  // G: all three; F: rs and km; J: km (the others empty)
  double bandwidth = 0;           // g's half-width
  std::int32_t nx = 0, ny = 0;    // F's raster
  std::int64_t test_points = 0;   // F's raster points inside
};

// Estimates summary functions of patterns of n points in one region or
// window, keeping the window's index and F's raster between patterns. One
// per thread.
class SummaryEstimator {
 public:
  // window may be null (the region is then the study area); n, the points
  // of each pattern, sets the default bandwidth.
  SummaryEstimator(const Region &region, std::shared_ptr<const Window> window,
                   const SummarySettings &settings);
  ~SummaryEstimator();
  SummaryEstimator(const SummaryEstimator &) = delete;
  SummaryEstimator &operator=(const SummaryEstimator &) = delete;

  std::int32_t bins() const { return used_; }
  const std::vector<double> &t() const { return t_; }
  double area() const;
  double bandwidth(std::int32_t n) const;

  // The function for the n points on `threads` threads (0: all cores);
  // progress sees the points (or test points) done, and stops the work with
  // Cancelled.
  SummaryCurve estimate(SummaryKind kind, const double *x, const double *y, std::int32_t n,
                        unsigned threads = 1, const Progress &progress = {});
  // Only the tested values, into value (bins() entries), on this thread.
  void estimate_into(SummaryKind kind, const double *x, const double *y, std::int32_t n,
                     double *value);

 private:
  void cdf_of(bool g_function, const double *x, const double *y, std::int32_t n,
              unsigned threads, core::Watch *watch, SummaryCurve &out);
  Region region_;
  std::shared_ptr<const Window> window_;
  SummarySettings settings_;
  std::unique_ptr<summary::Area> area_;
  std::unique_ptr<summary::Raster> raster_;  // F's test points, made when first needed
  std::int32_t used_ = 0, nx_ = 0, ny_ = 0;
  std::vector<double> t_, raster_bd_sorted_;
  std::vector<std::int32_t> raster_bd_bins_;  // the bins of the test points' boundary distances
  Workspace work_;
  WindowWork wwork_;
};

// The function of one pattern (check_summary_settings first). Throws Error.
SummaryCurve estimate_summary(SummaryKind kind, const Region &region,
                              std::shared_ptr<const Window> window, const double *x,
                              const double *y, std::int32_t n, const SummarySettings &settings,
                              unsigned threads = 1, const Progress &progress = {});

}  // namespace hxpp::analysis

#endif

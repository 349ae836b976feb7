/*
 * Estimates L, G, F, J and g for point patterns in a rectangle or a window, and reads the names of
 * functions and estimators. A SummaryEstimator fixes its area, bin ends and raster size when it is
 * built; estimate then fills a SummaryCurve through the L-hat routines, the pair correlation, or
 * cdf_of, which serves G, F and both halves of J. The raster and the two tables derived from its
 * boundary distances are made on first need and kept for later patterns. These caches are changed
 * without a lock, so threads must not share an estimator.
 */
#include "summary.h"

#include <algorithm>
#include <cmath>

#include "error.h"
#include "summary/cdf.h"
#include "summary/raster.h"
#include "summary/summary.h"
#include "text.h"

namespace hxpp::analysis {

namespace {

// The most raster pixels F may ask for (2^26, 1 GiB of test data).
constexpr double max_pixels = 67108864.0;
constexpr std::int32_t default_pixels = 128;

// Rounds up and gives at least 1 pixel: width 10 at eps 0.3 is 33.3 spacings, so 34 pixels.
std::int32_t pixels_along(double width, double eps) {
  return static_cast<std::int32_t>(std::max(1.0, std::ceil(width / eps)));
}

}  // namespace

// parse_summary compares its input with these strings, so changing one also changes what is
// accepted. The final return is reached just for a value outside the enum.
const char *summary_name(SummaryKind kind) {
  switch (kind) {
    case SummaryKind::L: return "L";
    case SummaryKind::G: return "G";
    case SummaryKind::F: return "F";
    case SummaryKind::J: return "J";
    case SummaryKind::g: return "g";
  }
  return "?";
}

SummaryKind parse_summary(const std::string &name) {
  // A kind missing from this list cannot be parsed, even when summary_name knows it.
  for (SummaryKind k : {SummaryKind::L, SummaryKind::G, SummaryKind::F, SummaryKind::J,
                        SummaryKind::g})
    if (name == summary_name(k)) return k;
  argument_error("functions", "\"" + name + "\" is not one of L, G, F, J, g");
}

// Splits at commas without trimming and keeps the order given: "G,F" gives G then F, but "G, F"
// fails on " F". An empty list or a trailing comma yields an empty name, which parse_summary
// rejects.
std::vector<SummaryKind> parse_summaries(const std::string &list) {
  std::vector<SummaryKind> out;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = list.find(',', from);
    const std::string name = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    const SummaryKind k = parse_summary(name);
    if (std::find(out.begin(), out.end(), k) != out.end())
      argument_error("functions", std::string(summary_name(k)) + " is named twice");
    out.push_back(k);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return out;
}

// Clumping shortens the distances between neighbours, which raises G, and leaves wider gaps, which
// lowers F; J falls below 1 as a result.
bool above_means_clustered(SummaryKind kind) {
  return kind == SummaryKind::L || kind == SummaryKind::G || kind == SummaryKind::g;
}

const char *estimator_name(CdfEstimator e) {
  switch (e) {
    case CdfEstimator::rs: return "rs";
    case CdfEstimator::km: return "km";
    case CdfEstimator::han: return "han";
  }
  return "?";
}

CdfEstimator parse_estimator(const std::string &name) {
  for (CdfEstimator e : {CdfEstimator::rs, CdfEstimator::km, CdfEstimator::han})
    if (name == estimator_name(e)) return e;
  argument_error("estimator", "\"" + name + "\" is not one of rs, km, han");
}

// The comparisons are negated, as in !(eps >= 0), so that NaN fails them too. Zero passes for eps
// and bandwidth, where it selects a default, but not for stoyan, a factor that would make the
// default half-width 0.
void check_summary_settings(const SummarySettings &s) {
  check_lhat_settings(s.bins);
  if (!(s.eps >= 0) || !std::isfinite(s.eps))
    argument_error("eps", number_text(s.eps) + " must be a finite number above 0 (0: the default)");
  if (!(s.bandwidth >= 0) || !std::isfinite(s.bandwidth))
    argument_error("bandwidth", number_text(s.bandwidth) + " must be a finite number above 0 (0: Stoyan's rule)");
  if (!(s.stoyan > 0) || !std::isfinite(s.stoyan))
    argument_error("stoyan", number_text(s.stoyan) + " must be a finite number above 0");
  // Both counts are 0 (unset) or both are positive. The product is taken in double because two
  // int32 counts can overflow: 65536 x 65536 is 2^32.
  if (s.nx < 0 || s.ny < 0 || (s.nx == 0) != (s.ny == 0) ||
      static_cast<double>(s.nx) * static_cast<double>(s.ny) > max_pixels)
    argument_error("dimxy", "F's raster needs both pixel counts, each at least 1 and at most 2^26 in all");
  if (s.f_estimator == CdfEstimator::han)
    argument_error("estimator", "F has the rs and km estimators, not han");
}

// region_ takes the window's box from the parameter before window_ moves the pointer away. This
// depends on region_ being declared before window_ in the class, since members are initialised in
// declaration order. With a window, the region argument is not used.
SummaryEstimator::SummaryEstimator(const Region &region, std::shared_ptr<const Window> window,
                                   const SummarySettings &settings)
    : region_(window ? window->box : region), window_(std::move(window)), settings_(settings) {
  check_summary_settings(settings_);
  if (window_) {
    core::Status st = summary::Area::of_window(window_->rings(), area_);
    if (!st) throw Error(std::string("window: ") + st.message(), "window");
  } else {
    area_ = std::make_unique<summary::Area>(region_);
  }
  // The routine's own settings: every curve of a run shares L-hat's bin ends.
  settings_.bins = routine_settings(region_, settings_.bins);
  // These two read the adjusted settings, so they must come after the line above.
  used_ = bins_used(region_, settings_.bins);
  t_ = bin_ends(region_, settings_.bins);
  const double wx = region_.xu - region_.xl, wy = region_.yu - region_.yl;
  // Explicit pixel counts win over eps, and eps wins over the default.
  if (settings_.nx > 0) {
    nx_ = settings_.nx;
    ny_ = settings_.ny;
  } else if (settings_.eps > 0) {
    nx_ = pixels_along(wx, settings_.eps);
    ny_ = pixels_along(wy, settings_.eps);
    if (static_cast<double>(nx_) * static_cast<double>(ny_) > max_pixels ||
        wx / settings_.eps > max_pixels || wy / settings_.eps > max_pixels)
      argument_error("eps", number_text(settings_.eps) +
                                " asks for more raster pixels than 2^26: use a larger spacing");
  } else if (wx >= wy) {
    // The shorter side reuses the longer side's spacing, which keeps pixels close to square: a 10
    // x 4 box has spacing 0.078125, so ny = ceil(51.2) = 52.
    nx_ = default_pixels;
    ny_ = pixels_along(wy, wx / default_pixels);
  } else {
    ny_ = default_pixels;
    nx_ = pixels_along(wx, wy / default_pixels);
  }
}

// Defined here because the header merely forward-declares Area and Raster, and unique_ptr needs
// the complete types to delete them.
SummaryEstimator::~SummaryEstimator() = default;

double SummaryEstimator::area() const { return area_->domain().area(); }

// A bandwidth set by the user applies whatever n is. Otherwise, with 100 points in area 1 and
// coefficient 0.15, the half-width is 0.15 / 10 = 0.015.
double SummaryEstimator::bandwidth(std::int32_t n) const {
  if (settings_.bandwidth > 0) return settings_.bandwidth;
  const double lambda = static_cast<double>(n) / area();
  return settings_.stoyan / std::sqrt(lambda);
}

// Computes distances once and derives the estimators that the caller asked for by sizing out.rs,
// out.km and out.han to used_ entries; an empty vector means that estimator is skipped. g_function
// selects G, otherwise F.
void SummaryEstimator::cdf_of(bool g_function, const double *x, const double *y, std::int32_t n,
                              unsigned threads, core::Watch *watch, SummaryCurve &out) {
  const summary::Domain &d = area_->domain();
  const std::int32_t m = used_;
  // Bins per unit of distance, the inverse of the bin width.
  const double s = static_cast<double>(settings_.bins.nbins) / settings_.bins.rmax;
  // G needs the raster just for Hanisch weights in a window, where the eroded area is counted from
  // raster points; a rectangle has a formula for it.
  const bool need_raster = !g_function || (window_ && out.han.size() > 0);
  if (need_raster && !raster_) {
    // Kept in a local until the size check passes, so that a raster without points never becomes
    // the cached one.
    auto r = std::make_unique<summary::Raster>(d, nx_, ny_, threads);
    if (r->size() == 0)
      argument_error("eps", "no pixel centre of the raster lies inside the window: use a finer spacing");
    raster_ = std::move(r);
  }
  // G: each point's nearest-neighbour and boundary distances; F: each test
  // point's distance to the nearest point, beside its (fixed) boundary distance.
  std::vector<double> dist, own_bd;
  // Points to the boundary distances that match dist entry by entry: the pattern's own for G, the
  // raster's for F.
  const double *bd = nullptr;
  if (g_function) {
    dist.resize(static_cast<std::size_t>(n));
    own_bd.resize(static_cast<std::size_t>(n));
    if (!summary::nearest_neighbours(d, x, y, n, dist.data(), own_bd.data(), threads, watch))
      throw Cancelled();
    bd = own_bd.data();
  } else {
    dist.resize(static_cast<std::size_t>(raster_->size()));
    if (!raster_->nearest_distances(x, y, n, dist.data(), threads, watch)) throw Cancelled();
    bd = raster_->boundary();
  }
  if (m == 0) return;
  // The test points and bin ends stay the same between patterns, so this binning is done once. G
  // passes nullptr below instead, as its boundary distances change with each pattern.
  if (!g_function && raster_bd_bins_.empty())
    raster_bd_bins_ = summary::bins_of(bd, raster_->size(), t_.data(), m, s);
  summary::border_and_km(dist.data(), bd, static_cast<std::int64_t>(dist.size()), t_.data(), m,
                         s, out.rs.empty() ? nullptr : out.rs.data(),
                         out.km.empty() ? nullptr : out.km.data(),
                         g_function ? nullptr : raster_bd_bins_.data());
  if (!out.han.empty()) {
    // Sorts a separate vector, because the raster's own order must keep matching the distances in
    // dist.
    if (window_ && raster_bd_sorted_.empty()) {
      std::vector<double> rb = raster_->boundary_distances();
      std::sort(rb.begin(), rb.end());
      raster_bd_sorted_ = std::move(rb);
    }
    // Area of the part at least r inside the boundary, with r the upper end of bin k; a negative k
    // gives r = 0. With 400 bins per unit, k = 3 gives r = 0.01. In a window of area 2 where 250
    // of 1000 test points lie at least r inside, the result is 2 x 250 / 1000 = 0.5. lower_bound
    // keeps points exactly at r in the count.
    const auto eroded = [&](std::int64_t k) {
      const double r = k < 0 ? 0.0 : static_cast<double>(k + 1) / s;
      if (!window_) return d.rect_eroded_area(r);
      const auto &rb = raster_bd_sorted_;
      const auto at_least = rb.end() - std::lower_bound(rb.begin(), rb.end(), r);
      return d.area() * static_cast<double>(at_least) / static_cast<double>(rb.size());
    };
    summary::hanisch(dist.data(), bd, n, t_.data(), m, s, eroded, out.han.data());
  }
}

// Fills the reference curve first, then the estimate for the kind. The curves have used_ entries,
// so t, theo and value line up bin by bin.
SummaryCurve SummaryEstimator::estimate(SummaryKind kind, const double *x, const double *y,
                                        std::int32_t n, unsigned threads,
                                        const Progress &progress) {
  if (n < 0) argument_error("n", "must not be negative");
  const std::unique_ptr<core::Watch> watch = watch_for(progress);
  SummaryCurve out;
  out.kind = kind;
  out.t = t_;
  out.nx = nx_;
  out.ny = ny_;
  const std::size_t m = static_cast<std::size_t>(used_);
  const double lambda = static_cast<double>(n) / area();
  out.theo.resize(m);
  for (std::size_t b = 0; b < m; ++b) {
    const double t = t_[b];
    switch (kind) {
      case SummaryKind::L: out.theo[b] = t; break;
      case SummaryKind::G:
      // With lambda = 100 and t = 0.05 the exponent is -0.785 and the value about 0.544.
      case SummaryKind::F: out.theo[b] = 1.0 - std::exp(-lambda * summary::pi * t * t); break;
      default: out.theo[b] = 1.0;
    }
  }
  switch (kind) {
    case SummaryKind::L: {
      const Lhat l = window_ ? estimate_lhat(*window_, x, y, n, settings_.bins, threads, progress)
                             : estimate_lhat(region_, x, y, n, settings_.bins, threads, progress);
      out.value = l.lhat;
      break;
    }
    case SummaryKind::G:
      out.rs.resize(m);
      out.km.resize(m);
      out.han.resize(m);
      cdf_of(true, x, y, n, threads, watch.get(), out);
      out.value = settings_.g_estimator == CdfEstimator::rs   ? out.rs
                  : settings_.g_estimator == CdfEstimator::km ? out.km
                                                              : out.han;
      break;
    case SummaryKind::F:
      out.rs.resize(m);
      out.km.resize(m);
      cdf_of(false, x, y, n, threads, watch.get(), out);
      out.value = settings_.f_estimator == CdfEstimator::rs ? out.rs : out.km;
      break;
    case SummaryKind::J: {
      // Sizing km alone makes cdf_of skip the other estimators, so the G pass needs no raster even
      // in a window.
      SummaryCurve g, f;
      g.km.resize(m);
      f.km.resize(m);
      cdf_of(true, x, y, n, threads, watch.get(), g);
      cdf_of(false, x, y, n, threads, watch.get(), f);
      out.km.resize(m);
      for (std::size_t b = 0; b < m; ++b) {
        // Reaches 0 once F is estimated as 1, and the ratio is then undefined. Otherwise G = 0.6
        // and F = 0.2 give 0.4 / 0.8 = 0.5.
        const double below = 1.0 - f.km[b];
        out.km[b] = below > 0 ? (1.0 - g.km[b]) / below : NAN;
      }
      out.value = out.km;
      break;
    }
    case SummaryKind::g:
      out.bandwidth = bandwidth(n);
      out.value.resize(m);
      if (m > 0 && !summary::pair_correlation(area_->domain(), x, y, n, t_.data(), used_,
                                              out.bandwidth, out.value.data(), threads,
                                              watch.get()))
        throw Cancelled();
      break;
  }
  // Counts the raster held by the estimator, so it can be non-zero for L or g after an earlier
  // call has made one.
  out.test_points = raster_ ? raster_->size() : 0;
  return out;
}

// L goes straight to the L-hat routine with the workspaces kept in the estimator, which avoids
// building a whole curve for each simulation. The other kinds run estimate on one thread and copy
// out its value.
void SummaryEstimator::estimate_into(SummaryKind kind, const double *x, const double *y,
                                     std::int32_t n, double *value) {
  if (kind == SummaryKind::L) {
    std::vector<double> lhat(static_cast<std::size_t>(settings_.bins.nbins));
    const std::int32_t used =
        window_ ? estimate_lhat_into(*window_, x, y, n, settings_.bins, lhat.data(), wwork_)
                : estimate_lhat_into(region_, x, y, n, settings_.bins, lhat.data(), work_);
    // The caller's buffer has room for used_ values, so a different count must stop before the
    // copy.
    if (used != used_) throw Error("the estimate used an unexpected number of bins");
    std::copy(lhat.begin(), lhat.begin() + used, value);
    return;
  }
  const SummaryCurve c = estimate(kind, x, y, n, 1);
  std::copy(c.value.begin(), c.value.end(), value);
}

SummaryCurve estimate_summary(SummaryKind kind, const Region &region,
                              std::shared_ptr<const Window> window, const double *x,
                              const double *y, std::int32_t n, const SummarySettings &settings,
                              unsigned threads, const Progress &progress) {
  SummaryEstimator e(region, std::move(window), settings);
  return e.estimate(kind, x, y, n, threads, progress);
}

}  // namespace hxpp::analysis

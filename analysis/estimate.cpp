#include "estimate.h"

#include <cmath>

#include "error.h"
#include "grid_rule.h"
#include "memory.h"
#include "models.h"
#include "memory.h"
#include "text.h"

namespace hxpp::analysis {

namespace {

[[noreturn]] void routine_failed(const char *routine, const core::Status &status) {
  status_error(routine, status);
}

bool grid_for(const Region &region, std::int32_t n, const LhatSettings &s) {
  return s.grid && grid_pays(n, s.rmax, shorter_side(region));
}

}  // namespace

double default_rmax(const Region &region) { return shorter_side(region) / 4; }

void check_lhat_settings(const LhatSettings &s) {
  if (s.nbins < 1 || s.nbins > 1000000) argument_error("nbins", "must lie between 1 and 1000000");
  if (!std::isfinite(s.rmax) || !(s.rmax > 0))
    argument_error("rmax", number_text(s.rmax) + " must be a finite number above 0");
}

std::vector<double> bin_ends(std::int32_t nbins, double rmax, std::int32_t used) {
  std::vector<double> t(static_cast<std::size_t>(used > 0 ? used : 0));
  const double scale = static_cast<double>(nbins) / rmax;
  for (std::int32_t b = 0; b < used; ++b)
    t[static_cast<std::size_t>(b)] = static_cast<double>(b + 1) / scale;
  return t;
}

std::int32_t bins_used(const Region &g, const LhatSettings &s) {
  const double wx = g.xu - g.xl, wy = g.yu - g.yl;
  const double half_diagonal = std::sqrt(wx * wx + wy * wy) * 0.5;
  const double limit = s.rmax < half_diagonal ? s.rmax : half_diagonal;
  const double scale = static_cast<double>(s.nbins) / s.rmax;
  return static_cast<std::int32_t>(std::floor(scale * limit));
}

const core::GridWork &Workspace::get(std::int32_t n, bool khat) {
  std::int32_t li = 0, ld = 0;
  core::Status st = khat ? core::khat_grid_work(n, li, ld) : core::grid_work(n, li, ld);
  if (!st) routine_failed(khat ? "hxkhat_grid_work" : "hxgrid_work", st);
  if (iwork_.size() < static_cast<std::size_t>(li)) iwork_.resize(static_cast<std::size_t>(li));
  if (dwork_.size() < static_cast<std::size_t>(ld)) dwork_.resize(static_cast<std::size_t>(ld));
  work_ = {iwork_.data(), li, dwork_.data(), ld};
  return work_;
}

std::int32_t estimate_lhat_into(const Region &region, const double *x, const double *y,
                                std::int32_t n, const LhatSettings &s, double *lhat,
                                Workspace &work, double *dmin, double *maxdev,
                                core::Watch *watch) {
  std::int32_t used = s.nbins;
  double smallest = 0, largest = 0;
  core::Status st =
      grid_for(region, n, s)
          ? core::khat_rect_grid(region, x, y, n, used, lhat, smallest, largest, s.rmax,
                                 work.get(n, true), watch)
          : core::khat_rect(region, x, y, n, used, lhat, smallest, largest, s.rmax, watch);
  if (!st) routine_failed("hxkhat_rect", st);
  if (dmin) *dmin = smallest;
  if (maxdev) *maxdev = largest;
  return used;
}

void check_lhat_memory(std::int64_t n, const LhatSettings &s, unsigned threads) {
  check_memory(lhat_bytes(n, s.nbins, threads),
               "L-hat of " + std::to_string(n) + " points in " + std::to_string(s.nbins) + " bins");
}

Lhat estimate_lhat(const Region &region, const double *x, const double *y, std::int32_t n,
                   const LhatSettings &s, unsigned threads, const Progress &progress) {
  analysis::check_region(region);
  check_lhat_settings(s);
  if (n < 0) argument_error("n", "must not be negative");
  check_lhat_memory(n, s, threads);
  Lhat out;
  out.rmax = s.rmax;
  out.lhat.assign(static_cast<std::size_t>(s.nbins), 0.0);
  std::int32_t used = s.nbins;
  const std::unique_ptr<core::Watch> watch = watch_for(progress);
  if (threads == 1) {
    Workspace work;
    used = estimate_lhat_into(region, x, y, n, s, out.lhat.data(), work, &out.dmin, &out.maxdev,
                              watch.get());
  } else {
    core::Status st =
        core::khat_rect_threaded(region, x, y, n, used, out.lhat.data(), out.dmin, out.maxdev,
                                 s.rmax, grid_for(region, n, s), threads, watch.get());
    if (!st) routine_failed("hxkhat_rect", st);
  }
  out.lhat.resize(static_cast<std::size_t>(used));
  out.t = bin_ends(s.nbins, s.rmax, used);
  return out;
}

}  // namespace hxpp::analysis

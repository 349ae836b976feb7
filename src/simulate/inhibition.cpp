// Simple sequential inhibition from the host stream.
#include <cmath>
#include <cstdint>

#include "grid/cell_lists.h"
#include "grid/workspace.h"
#include "hxpp.h"
#include "region/region.h"
#include "simd/dispatch.h"
#include "simulate/retry_limits.h"

namespace {

// Values fixed for one call.
struct Inhibition {
  double w, h, rr;
};

// Earlier points closer than r to point i, found by the kernel (whose
// (x[j] - x[i])^2 is (x[i] - x[j])^2 bit for bit); stops at the first.
struct AllEarlier {
  const hxpp::simd::Kernels &kern;
  bool too_close(const Inhibition &p, std::int32_t i, const double *x, const double *y) const {
    return kern.first_close(x, y, 0, i, x[i], y[i], p.rr) < i;
  }
  void placed(std::int32_t, const double *, const double *) {}
};

// The same through the cells about point i: any close earlier point lies in
// them, and any one rejects, so the order of the search does not matter.
struct NearbyEarlier {
  hxpp::grid::CellLists lists;
  bool too_close(const Inhibition &p, std::int32_t i, const double *x, const double *y) const {
    return lists.any_close(x[i], y[i], p.rr, x, y);
  }
  void placed(std::int32_t i, const double *x, const double *y) { lists.insert(i, x[i], y[i]); }
};

// Draws candidates for point i into x[i], y[i] until one is at least r from
// every earlier point. After max_candidates_per_point rejections x[i], y[i]
// get their entry values back, the stream is saved and the call is given up.
template <class Earlier>
void place_point(const Inhibition &p, Earlier &earlier, std::int32_t i, double *x, double *y) {
  const double x_entry = x[i], y_entry = y[i];
  for (std::int64_t candidate = 1;; ++candidate) {
    x[i] = unif_rand() * p.w + hxpp::xl0;
    y[i] = unif_rand() * p.h + hxpp::yl0;
    if (!earlier.too_close(p, i, x, y)) {
      earlier.placed(i, x, y);
      return;
    }
    if (candidate == hxpp::max_candidates_per_point) {
      x[i] = x_entry;
      y[i] = y_entry;
      hxpp::errmsg_in_bracket("Too many rejected candidates for a point");
    }
  }
}

template <class Earlier>
void inhibition(int32_t count, double *x, double *y, double radius, Earlier &earlier) {
  const Inhibition p{hxpp::xu0 - hxpp::xl0, hxpp::yu0 - hxpp::yl0, radius * radius};
  for (int32_t i = 0; i < count; ++i) place_point(p, earlier, i, x, y);
}

}  // namespace

extern "C" void hximmat(const int32_t *n, double *x, double *y, const double *r) {
  const int32_t count = *n;
  hxpp::testinit();
  seed_in(nullptr);
  AllEarlier earlier{hxpp::simd::kernels()};
  inhibition(count, x, y, *r, earlier);
  seed_out(nullptr);
}

extern "C" void hximmat_grid(const int32_t *n, double *x, double *y, const double *r,
                             int32_t *iwork, const int32_t *liwork, double *,
                             const int32_t *ldwork) {
  const int32_t count = *n;
  hxpp::testinit();
  hxpp::grid::check_workspace(count, *liwork, *ldwork);
  seed_in(nullptr);
  const double radius = *r;
  NearbyEarlier earlier{
      hxpp::grid::CellLists(hxpp::grid::region_grid(std::fabs(radius), count), iwork, count)};
  inhibition(count, x, y, radius, earlier);
  seed_out(nullptr);
}

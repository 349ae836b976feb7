// The re-entrant core: every routine of the library with its region, its
// random stream and its error result passed in, touching no process-wide
// state. The exported C routines of hxpp.h are thin adapters over these
// (stored region, host stream, error_buf and Recover), and the front ends
// (CLI, R, Python, through the analysis layer) call them directly, from any
// number of threads at once.
//
// Results, draws and errors are bit for bit those of the exported routines:
// the same checks in the same order, the same messages, the stream opened
// and closed where the exported routine brackets the host stream, and the
// same partial results on failure.
#ifndef HXPP_CORE_CORE_H
#define HXPP_CORE_CORE_H

#include <cstddef>
#include <cstdint>

namespace hxpp::core {

class Watch;  // core/watch.h

// An axis-aligned rectangle, bounds in the order of hxrect's vector.
struct Region {
  double xl = 0, xu = 0, yl = 0, yu = 0;
  // As the library decides it: xu != xl and yu != yl.
  bool usable() const { return xu != xl && yu != yl; }
};

// The result of a core call: ok, or the error line the exported routine
// would hand to the host (at most 42 characters, no newline), or cancelled:
// the caller's Watch (core/watch.h) stopped the work part way.
class Status {
 public:
  static constexpr std::size_t max_text = 42;
  Status() = default;
  static Status error(const char *text);  // truncated to max_text
  static Status cancelled();              // not ok, message "Interrupted"
  bool ok() const { return text_[0] == '\0'; }
  bool is_cancelled() const { return cancelled_; }
  explicit operator bool() const { return ok(); }
  const char *message() const { return text_; }

 private:
  char text_[max_text + 1] = {};
  bool cancelled_ = false;
};

// A stream of uniform variates u, 0 <= u < 1. open() and close() mark where
// the exported routine calls seed_in(0) and seed_out(0): exactly once each
// per call that brackets the stream, close() also before an error return
// from inside the bracket.
class Stream {
 public:
  virtual ~Stream() = default;
  virtual void open() {}
  virtual double next() = 0;
  virtual void close() {}
};

// The standalone stream: Mersenne Twister MT19937 seeded exactly as R's
// set.seed(seed), so that the same seed gives the same variates as R's
// default generator (and as the host substitute's hxpp_host_seed).
class MtStream final : public Stream {
 public:
  static constexpr int N = 624;
  explicit MtStream(std::int32_t seed = 0) { reseed(seed); }
  void reseed(std::int32_t seed);
  double next() override;  // strictly inside (0, 1)

 private:
  std::uint32_t next_word();
  void regenerate();
  std::uint32_t mt_[N];
  int pos_ = N;
};

// Caller-owned workspace of a grid variant (sizes from grid_work or
// khat_grid_work).
struct GridWork {
  std::int32_t *iwork = nullptr;
  std::int32_t liwork = 0;
  double *dwork = nullptr;
  std::int32_t ldwork = 0;
};

// ---- Study region ------------------------------------------------------------

// testinit: ok for a usable region, else "Not initialized -- need to give a
// boundary".
Status check_region(const Region &region);

// ---- Second-order analysis ---------------------------------------------------

// hxkhat_rect: nbins in (requested) and out (used).
//
// Long routines take a Watch (core/watch.h), none by default: they tick it
// as their work goes on and return Status::cancelled() once it is stopped,
// after the argument checks, with lhat (and x, y of a simulation) partly
// written and the other outputs as they were.
Status khat_rect(const Region &region, const double *x, const double *y, std::int32_t n,
                 std::int32_t &nbins, double *lhat, double &dmin, double &maxdev, double rmax,
                 Watch *watch = nullptr);
Status khat_rect_grid(const Region &region, const double *x, const double *y, std::int32_t n,
                      std::int32_t &nbins, double *lhat, double &dmin, double &maxdev,
                      double rmax, const GridWork &work, Watch *watch = nullptr);

// The same estimate on `threads` threads (0: all cores; at most 1024),
// plain or grid form, bit for bit khat_rect for every thread count, errors
// included. Allocates its own buffers (the grid form about 160 bytes a
// point, as khat_grid_work's workspace); reports "Not enough memory for the
// estimate" when they cannot be had and, for the grid form, "n too large
// for a grid workspace" as khat_grid_work does, both before anything is
// written. With points_in_polygon, the only core entry points that start
// threads.
Status khat_rect_threaded(const Region &region, const double *x, const double *y,
                          std::int32_t n, std::int32_t &nbins, double *lhat, double &dmin,
                          double &maxdev, double rmax, bool grid, unsigned threads,
                          Watch *watch = nullptr);

// ---- Simulation from a stream ----------------------------------------------

Status pdata(const Region &region, Stream &stream, std::int32_t n, double *x, double *y,
             Watch *watch = nullptr);
Status immat(const Region &region, Stream &stream, std::int32_t n, double *x, double *y,
             double r, Watch *watch = nullptr);
Status immat_grid(const Region &region, Stream &stream, std::int32_t n, double *x, double *y,
                  double r, const GridWork &work, Watch *watch = nullptr);
Status impat(const Region &region, Stream &stream, std::int32_t n, double *x, double *y,
             double c, double r, std::int32_t longrun, Watch *watch = nullptr);
Status impat_grid(const Region &region, Stream &stream, std::int32_t n, double *x, double *y,
                  double c, double r, std::int32_t longrun, const GridWork &work,
                  Watch *watch = nullptr);

// ---- Built-in generator and cluster pattern -------------------------------

// The built-in generator with its state passed in (ppseeds_ for the plug-in).
float ranf(std::int32_t &state);
std::int32_t ipoiss(std::int32_t &state, float mean);
Status clust(std::int32_t &state, std::int32_t n, double *x, double *y, float mean,
             float radius, const double bounds[4], Watch *watch = nullptr);

// ---- Model fitting -------------------------------------------------------------

Status plike(const Region &region, const double *x, const double *y, std::int32_t n, double c,
             double r, std::int32_t ng, double target, double &res, Watch *watch = nullptr);
Status plike_grid(const Region &region, const double *x, const double *y, std::int32_t n,
                  double c, double r, std::int32_t ng, double target, double &res,
                  const GridWork &work, Watch *watch = nullptr);

// The neighbour counts of plike's grid locations, which do not depend on c:
// rows i0 <= i < i1 of the x index, t[(i - i0) ng + j] for location (i, j)
// (work: the grid variant's workspace, or null for the plain pass). Rows may
// be counted on different threads; plike_from_counts then gives plike's
// score for any c, bit for bit. A count below 0 marks a location left out
// (window_plike_counts).
Status plike_counts(const Region &region, const double *x, const double *y, std::int32_t n,
                    double r, std::int32_t ng, std::int32_t i0, std::int32_t i1, std::int32_t *t,
                    const GridWork *work);
// S1 / S2 - target over the ng x ng counts, x index outer and y index inner,
// as plike sums them; false when no location is kept (nothing written).
bool plike_from_counts(const std::int32_t *t, std::int32_t ng, double c, double target,
                       double &res);

// ---- Grid workspaces -------------------------------------------------------------

Status grid_work(std::int32_t n, std::int32_t &liwork, std::int32_t &ldwork);
Status khat_grid_work(std::int32_t n, std::int32_t &liwork, std::int32_t &ldwork);

// ---- Polygon geometry -------------------------------------------------------------

// The first i < n whose point (x[i], y[i]) lies outside the closed rectangle
// r, a coordinate that is not finite counting as outside; n when none does.
std::int64_t first_outside(const Region &r, const double *x, const double *y, std::int64_t n);

// W_point_in_polygon's answer, 0 or 1.
std::int32_t point_in_polygon(double x, double y, const double *xpoly, const double *ypoly,
                              std::int32_t npoly);

// The answer for points (x[i], y[i]), i < n, into inside[i], on `threads`
// threads (0: all cores; at most 1024); the same for every thread count.
// Cancelled only by a watch (inside then partly written).
Status points_in_polygon(const double *x, const double *y, std::int64_t n, const double *xpoly,
                         const double *ypoly, std::int32_t npoly, std::int32_t *inside,
                         unsigned threads, Watch *watch = nullptr);

}  // namespace hxpp::core

#endif

/*
 * hxpp: numerical routines for planar spatial point patterns.
 *
 * The library is a plug-in for a statistical host. Every routine takes all of
 * its arguments by address and writes its results into the caller's arrays
 * and cells. Patterns are two caller-owned coordinate vectors of doubles;
 * counts are 32-bit signed integers.
 *
 * Most routines work in one process-wide study region, set with hxrect. A
 * routine that needs it and finds none usable stops through the host's
 * Recover with "Not initialized -- need to give a boundary" before it writes
 * anything or touches the host stream. The library allocates nothing, starts
 * no threads and is not re-entrant: call one routine at a time.
 *
 * The host supplies the five services declared at the end of this header.
 */
#ifndef HXPP_H
#define HXPP_H

#include <stdint.h>

#if defined(HXPP_BUILDING_LIBRARY)
#define HXPP_API __attribute__((visibility("default")))
#else
#define HXPP_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Study region --------------------------------------------------------- */

/* Sets the study region from bounds = {xl, xu, yl, yu}. The bounds are stored
 * first and tested afterwards: equal x bounds or equal y bounds are reported,
 * and the rejected region stays stored (unusable) until the next call.
 * Reversed, infinite and NaN bounds are stored as given. */
HXPP_API void hxrect(const double *bounds);

/* ---- Second-order analysis ------------------------------------------------ */

/* Edge-corrected K-function estimate of the pattern (x, y, n) in the study
 * region, as L-hat at the upper ends t_b = (b + 1) * rmax / k of k = *nbins
 * equal bins of width rmax / k. On return *nbins holds the bins used m <= k
 * (bins past the half diagonal h of the region are dropped; none when
 * (k / rmax) * min(rmax, h) is NaN or infinite, as with NaN bounds or a
 * vanishing rmax), lhat[0 .. k-1] holds L-hat (entries m .. k-1 are 0),
 * *dmin the smallest pair distance below min(rmax, h) (or rmax when there is
 * none) and *maxdev the largest |L-hat(t_b) - t_b| over the bins used.
 * lhat must hold k entries.
 * Reports "Distance limit rmax must be positive" for rmax <= 0 or NaN,
 * before anything is written. */
HXPP_API void hxkhat_rect(const double *x, const double *y, const int32_t *n,
                          int32_t *nbins, double *lhat, double *dmin,
                          double *maxdev, const double *rmax);

/* ---- Pattern simulation from the host stream ------------------------------ */

/* Fills x[0 .. n-1], y[0 .. n-1] with n uniform points in the study region:
 * 2n host draws, x of each point before its y. */
HXPP_API void hxpdata(const int32_t *n, double *x, double *y);

/* Simple sequential inhibition: n points placed one after another in
 * x[0 .. n-1], y[0 .. n-1], each drawn uniformly (x, then y) and drawn afresh
 * while it lies closer than |r| to an earlier point; points exactly r apart
 * are kept. No draw for n <= 0.
 * Reports "Too many rejected candidates for a point" when 10 000 000
 * candidates in a row are rejected for one point (no room left at distance
 * r), after saving the stream; the points placed until then stay in x, y,
 * the rest is untouched. */
HXPP_API void hximmat(const int32_t *n, double *x, double *y, const double *r);

/* Strauss process with interaction parameter c and radius r by repeated
 * single-point replacement, starting from the pattern passed in x, y:
 * 40 n steps when *longrun > 0, else 4 n (none for n <= 0). Each step moves
 * point 0 into a random slot, removing the point there, and builds a new
 * point in slot 0, accepting a uniform proposal when c^t (t: other points
 * closer than |r|) is at least a further uniform draw. For c >= 1 the call is
 * a uniform pattern (hxpdata), and r and longrun are not read.
 * Reports, for c < 1 or NaN:
 *   "n too large: step count above 2147483647" when 40 n (or 4 n) does not
 *     fit in 32 bits, before anything is drawn or written;
 *   "Too many rejected proposals in one step" when 10 000 000 proposals in
 *     a row are rejected (c = 0 or tiny with no room left);
 *   "Host stream gave a value outside [0, 1)" when a slot draw breaks the
 *     host's promise.
 * The last two save the stream first and leave the pattern as it was before
 * the failed step. */
HXPP_API void hximpat(const int32_t *n, double *x, double *y, const double *c,
                      const double *r, const int32_t *longrun);

/* ---- Built-in generator and cluster pattern ------------------------------- */

/* State of the built-in generator (Park-Miller minimal standard, multiplier
 * 16807, modulus 2^31 - 1): 1274 at load, advanced by every ranf_ call and
 * never reset. Valid states are 1 .. 2^31 - 2; any other value written here
 * steps to 16807 * state reduced into 0 .. 2^31 - 2 (0 stays 0). */
HXPP_API extern int32_t ppseeds_;

/* One uniform variate: the new state rounded to float (ties to even), times
 * 2^-31. From a valid state it lies in [2^-31, 1]; 63 states give exactly 1. */
HXPP_API float ranf_(void);

/* One Poisson variate of the given mean: the number of ranf_ draws before
 * their running float product falls to expf(-mean) or below, so k + 1 draws
 * in all for a result k. A mean <= 0 or NaN gives 0 after one draw. */
HXPP_API int32_t ipoiss_(const float *mean);

/* Poisson cluster pattern of n points in the rectangle bounds = {xl, xu, yl,
 * yu}, rounded to float. A Poisson number np of parents (drawn again until
 * 1 <= np <= n, or np = 0 when n = 0) fills x, y[0 .. np-1] uniformly; each
 * later point is displaced from a random parent uniformly within a disc of
 * the given radius and drawn again while outside the closed rectangle.
 * Float arithmetic throughout; uses the built-in generator only and needs no
 * study region. Reports "No parent count fits n: check n and mean" after
 * 1,000,000 parent-count draws without a usable count (negative n, mean <= 0,
 * a mean far above n), before writing anything; and "No offspring inside:
 * check bounds, radius" after 10,000,000 attempts for one offspring
 * (reversed bounds, an infinite radius, no width or height with a radius
 * other than 0), with x and y then partly written. Either way ppseeds_ has
 * advanced. A NaN radius gives NaN offspring. */
HXPP_API void hxclust_(const int32_t *n, double *x, double *y, const float *mean,
                       const float *radius, const double *bounds);

/* ---- Model fitting -------------------------------------------------------- */

/* Pseudo-likelihood score of the Strauss model at trial parameter c:
 * the c^t-weighted mean of the neighbour count t (points closer than r) over
 * an ng x ng grid on the study region shrunk by r, minus target, in *res.
 * The caller solves the score for its zero in c. *res is written last, so it
 * may share a cell with an input. n <= 0 gives -target; a weight sum of 0
 * (c = 0 and a point within r of every location) gives NaN. Reports
 * "Grid size ng must be at least 2" for ng < 2, before *res is written. */
HXPP_API void hxplike(const double *x, const double *y, const int32_t *n,
                      const double *c, const double *r, const int32_t *ng,
                      const double *target, double *res);

/* ---- Polygon geometry ----------------------------------------------------- */

/* *inside = 1 when (xpt, ypt) lies inside the polygon of npoly vertices
 * (xpoly[i], ypoly[i]), else 0: the parity of the edges crossing the ray from
 * the point towards increasing x (even-odd rule). The last vertex joins the
 * first; either order and any first vertex will do. Needs no study region,
 * keeps no state, reports nothing; *inside is always written. npoly <= 1
 * gives 0 without reading the arrays.
 * Boundary rules, fixed:
 * - a point outside the bounding box of the vertices gives 0;
 * - a point whose x is the smallest vertex x gives 0 (coordinates free of NaN);
 * - otherwise an edge counts when its crossing x is at or right of the point
 *   (inclusive), so on a convex polygon points on the right-hand boundary
 *   give 1 and those on the left-hand boundary 0;
 * - a vertex level with the point counts as lying just above it: a
 *   horizontal edge at the point's height adds nothing, and an edge from such
 *   a vertex downwards crosses at that vertex. Hence a point on a horizontal
 *   edge answers as a point just below it, away from the edge's ends.
 * NaN coordinates compare false: a NaN xpt gives 0, a NaN ypt gives 0 unless
 * xpt is the smallest vertex x, when it gives npoly mod 2. */
HXPP_API void W_point_in_polygon(const double *xpt, const double *ypt,
                                 const double *xpoly, const double *ypoly,
                                 const int32_t *npoly, int32_t *inside);

/* ---- Large patterns ------------------------------------------------------- */

/* Variants of the four quadratic routines for large patterns. Each takes the
 * arguments of its plain routine followed by a workspace from the caller,
 * iwork (liwork ints) and dwork (ldwork doubles), sorts the points into
 * cells at least as wide as the interaction distance and visits only
 * neighbouring cells. Results, draws and errors are identical, bit for bit,
 * to those of the plain routine on the same input; the workspace's contents
 * on return are unspecified. Faster than the plain routine when the
 * interaction distance is small beside the extent of the pattern; about as
 * fast otherwise.
 *
 * hxgrid_work gives the sizes that hximmat_grid, hximpat_grid and
 * hxplike_grid need for n points (n <= 0 counts as 0): *liwork = 3 n + 3
 * and *ldwork = 2 n + 2; hxkhat_grid_work those of hxkhat_rect_grid:
 * *liwork = 2 n + 3 and *ldwork = 18 n + 2 (each point is kept in the
 * lists of the 9 cells about its own). Both report "n too large for a grid
 * workspace" when a size does not fit in 32 bits. A variant given less
 * reports "Workspace too small: see hxgrid_work" after its region check
 * (and, for hxkhat_rect_grid, the rmax check; for hxplike_grid the ng check)
 * and before it writes or draws anything. */
HXPP_API void hxgrid_work(const int32_t *n, int32_t *liwork, int32_t *ldwork);
HXPP_API void hxkhat_grid_work(const int32_t *n, int32_t *liwork, int32_t *ldwork);

HXPP_API void hxkhat_rect_grid(const double *x, const double *y, const int32_t *n,
                               int32_t *nbins, double *lhat, double *dmin, double *maxdev,
                               const double *rmax, int32_t *iwork, const int32_t *liwork,
                               double *dwork, const int32_t *ldwork);
HXPP_API void hximmat_grid(const int32_t *n, double *x, double *y, const double *r,
                           int32_t *iwork, const int32_t *liwork, double *dwork,
                           const int32_t *ldwork);
HXPP_API void hximpat_grid(const int32_t *n, double *x, double *y, const double *c,
                           const double *r, const int32_t *longrun, int32_t *iwork,
                           const int32_t *liwork, double *dwork, const int32_t *ldwork);
HXPP_API void hxplike_grid(const double *x, const double *y, const int32_t *n,
                           const double *c, const double *r, const int32_t *ng,
                           const double *target, double *res, int32_t *iwork,
                           const int32_t *liwork, double *dwork, const int32_t *ldwork);

/* ---- Windows of any shape ------------------------------------------------ */

/* A window is one or more closed rings of vertices: ring k has wlen[k] >= 3
 * vertices, stored after those of rings 0 .. k-1 in wx, wy (nrings rings in
 * all); the last vertex of a ring joins its first. A point lies inside when
 * the parity of W_point_in_polygon's answers over all rings is odd, so a ring
 * inside a ring is a hole. Rings that cross one another or themselves are
 * reported ("Window edges cross: rings must be simple"), and so is a ring
 * that walks an edge, or part of one, twice the same way round; they may
 * touch at vertices or share edges. The area is that of the region the rule
 * encloses; one that overflows a double is reported ("Window area overflows:
 * rescale coordinates"), and so is one below the normal doubles ("Window area
 * too small: rescale coordinates"), where squared distances lose their digits. A rectangle is the ring of its four corners.
 *
 * Every window routine takes the window and then a workspace from the
 * caller, iwork (liwork ints) and dwork (ldwork doubles), builds the window's
 * index in it (its contents on return are unspecified) and allocates
 * nothing; none needs a study region. hxwin_work gives the sizes any of them
 * needs for n points. Errors are reported in this order, before anything is
 * written or drawn: the rings ("Window needs at least one ring", "Each ring
 * needs at least 3 vertices", "Window vertices must be finite", "Window has
 * too many vertices" past 2^26, "Window too large for a workspace"), the
 * workspace ("Workspace too small: see hxwin_work"), a window without area
 * ("Window has no area: check its rings"), then the routine's own, as its
 * rectangle routine reports them. */
HXPP_API void hxwin_work(const double *wx, const double *wy, const int32_t *wlen,
                         const int32_t *nrings, const int32_t *n, int32_t *liwork,
                         int32_t *ldwork);

/* *area of the window and bounds = {xmin, xmax, ymin, ymax} of its vertices. */
HXPP_API void hxwin_shape(const double *wx, const double *wy, const int32_t *wlen,
                          const int32_t *nrings, double *area, double *bounds, int32_t *iwork,
                          const int32_t *liwork, double *dwork, const int32_t *ldwork);

/* inside[i] = 1 when (x[i], y[i]) lies inside the window, else 0, i < n. */
HXPP_API void hxwin_inside(const double *x, const double *y, const int32_t *n, int32_t *inside,
                           const double *wx, const double *wy, const int32_t *wlen,
                           const int32_t *nrings, int32_t *iwork, const int32_t *liwork,
                           double *dwork, const int32_t *ldwork);

/* hxkhat_rect in the window: the half weight of point i for a pair at
 * distance d is 1 / (2 - T / pi), T the angle of the circle of radius d
 * about point i that falls outside the window (found from the circle's
 * crossings with the edges, the arcs between them classified by the inside
 * rule at their midpoints): half of 2 pi d over the length of the circle
 * inside. Where T >= 6.28 (under 0.05 % of the circle inside) the half weight
 * is 0, not 1 / (2 - T / pi), about 986 at T = 6.28 and without bound beyond:
 * the cut-off of hxkhat_rect, which keeps a pair whose
 * circle barely reaches into the window from outweighing all others. Area,
 * pair factor, bins, dmin and maxdev as in hxkhat_rect, with the half
 * diagonal of the window's bounding box in place of the region's; a
 * rectangle window gives hxkhat_rect's result up to rounding (1e-12
 * relative). Points with a coordinate that is not finite are left out;
 * points are expected inside the window. After rmax's error, a window whose
 * bounding box has a squared diagonal that overflows a double is reported
 * ("Window too large for L-hat: rescale it"); short of that, scaling the
 * window, the points and rmax by a power of two scales the result by it
 * exactly. */
HXPP_API void hxwin_khat(const double *x, const double *y, const int32_t *n, int32_t *nbins,
                         double *lhat, double *dmin, double *maxdev, const double *rmax,
                         const double *wx, const double *wy, const int32_t *wlen,
                         const int32_t *nrings, int32_t *iwork, const int32_t *liwork,
                         double *dwork, const int32_t *ldwork);

/* hxpdata, hximmat and hximpat in the window, from the host stream: each
 * point (each proposal of the Strauss chain) is drawn uniformly in the
 * bounding box of the vertices, x then y as in the rectangle routines, and
 * drawn again while it lies outside the window. In a rectangle window, whose
 * inside test rejects no point of the open rectangle, each gives its
 * rectangle routine's pattern and draws. Besides their rectangle routines'
 * errors, hxwin_pdata reports "Too many rejected candidates for a point"
 * when 10 000 000 draws in a row fall outside (a window that fills almost
 * none of its box), after saving the stream. */
HXPP_API void hxwin_pdata(const int32_t *n, double *x, double *y, const double *wx,
                          const double *wy, const int32_t *wlen, const int32_t *nrings,
                          int32_t *iwork, const int32_t *liwork, double *dwork,
                          const int32_t *ldwork);
HXPP_API void hxwin_immat(const int32_t *n, double *x, double *y, const double *r,
                          const double *wx, const double *wy, const int32_t *wlen,
                          const int32_t *nrings, int32_t *iwork, const int32_t *liwork,
                          double *dwork, const int32_t *ldwork);
HXPP_API void hxwin_impat(const int32_t *n, double *x, double *y, const double *c,
                          const double *r, const int32_t *longrun, const double *wx,
                          const double *wy, const int32_t *wlen, const int32_t *nrings,
                          int32_t *iwork, const int32_t *liwork, double *dwork,
                          const int32_t *ldwork);

/* hxclust_ in the window, from the built-in generator (ppseeds_): float
 * arithmetic over the vertices' bounding box rounded to float; parents are
 * drawn in the box (x, then y) until inside the window, offspring drawn
 * again while outside it. Errors as hxclust_, and "No parent inside the
 * window" after 10,000,000 parent draws outside. */
HXPP_API void hxwin_clust_(const int32_t *n, double *x, double *y, const float *mean,
                           const float *radius, const double *wx, const double *wy,
                           const int32_t *wlen, const int32_t *nrings, int32_t *iwork,
                           const int32_t *liwork, double *dwork, const int32_t *ldwork);

/* hxplike in the window: the ng x ng grid over the vertices' bounding box
 * shrunk by r, keeping the locations inside the window and at least r from
 * its boundary (within 1e-12 r, so that a rectangle window keeps every
 * location and gives hxplike's score). Reports "Grid size ng must be at
 * least 2" and "No grid location r inside the window". */
HXPP_API void hxwin_plike(const double *x, const double *y, const int32_t *n, const double *c,
                          const double *r, const int32_t *ng, const double *target,
                          double *res, const double *wx, const double *wy,
                          const int32_t *wlen, const int32_t *nrings, int32_t *iwork,
                          const int32_t *liwork, double *dwork, const int32_t *ldwork);

/* ---- Vector instructions -------------------------------------------------- */

/* *target = the vector instructions the routines use on this processor:
 * 0 none (portable code), 1 SSE2, 2 AVX2. Chosen afresh at every call of a
 * routine; the environment variable HXPP_SIMD = scalar, sse2 or avx2 lowers
 * the choice (for testing and timing). Results are the same on all. */
HXPP_API void hxsimd_target(int32_t *target);

/* ---- Host services (supplied by the host, never by the library) ----------- */

/* Makes the host generator's current state the one unif_rand advances.
 * The library always passes a null pointer. */
void seed_in(long *);
/* Next variate u of the host stream, 0 <= u < 1. */
double unif_rand(void);
/* Stores the advanced state back in the host. Null pointer, as seed_in. */
void seed_out(long *);
/* Receives the error line (at most 44 bytes, newline and NUL included). */
extern char error_buf[];
/* Hands error_buf to the host's error handling; never returns. The library
 * passes error_buf and a null pointer. */
void Recover(char *, void *);

#ifdef __cplusplus
}
#endif

#endif /* HXPP_H */

// The kernels of dispatch.h written once over a vector type T. Each
// kernels_<target>.cpp includes this header after its own traits, inside its
// own target options; everything here has internal linkage, so no code
// compiled for one target can stand in for another's at link time.
//
// T provides: lanes; V load(const double *); V set1(double); V sub, mul, add
// (V, V); V abs(V); unsigned lt, le, ge (V, V): one bit per lane, lane 0 in
// bit 0, false on NaN; V keep_min(V acc, V v), keep_max: per lane v when v is
// strictly smaller (larger) than acc, else acc; void store(double *, V);
// a lane counter C: C zero(), C add_lt(C acc, V a, V b): 1 more in each lane
// where a < b (false on NaN), int32_t total(C): the sum of its lanes.
// The same element operations in the same order as the scalar loops, with
// no fused multiply-add: every lane computes what the loop computes.
//
// Include only after every standard header the translation unit needs.
#ifndef HXPP_SIMD_KERNEL_BODY_H
#define HXPP_SIMD_KERNEL_BODY_H

namespace {

using hxpp::simd::Kernels;

// One element at a time, the tails of the vector loops.
struct One {
  using V = double;
  static constexpr int lanes = 1;
  static V load(const double *p) { return *p; }
  static V set1(double v) { return v; }
  static V sub(V a, V b) { return a - b; }
  static V mul(V a, V b) { return a * b; }
  static V add(V a, V b) { return a + b; }
  static V abs(V a) { return __builtin_fabs(a); }
  static unsigned lt(V a, V b) { return a < b ? 1u : 0u; }
  static unsigned le(V a, V b) { return a <= b ? 1u : 0u; }
  static unsigned ge(V a, V b) { return a >= b ? 1u : 0u; }
  static V keep_min(V acc, V v) { return v < acc ? v : acc; }
  static V keep_max(V acc, V v) { return v > acc ? v : acc; }
  static void store(double *p, V v) { *p = v; }
  using C = int32_t;
  static C zero() { return 0; }
  static C add_lt(C acc, V a, V b) { return acc + (a < b ? 1 : 0); }
  static int32_t total(C acc) { return acc; }
};

template <class T>
struct Body {
  using V = typename T::V;
  static constexpr unsigned all = (1u << T::lanes) - 1u;

  // (x[k] - px)^2 + (y[k] - py)^2 for the lanes from k on.
  template <class U>
  static typename U::V squared(const double *x, const double *y, int32_t k,
                               typename U::V px, typename U::V py) {
    const typename U::V dx = U::sub(U::load(x + k), px);
    const typename U::V dy = U::sub(U::load(y + k), py);
    return U::add(U::mul(dx, dx), U::mul(dy, dy));
  }

  template <class U>
  static unsigned close_mask(const double *x, const double *y, int32_t k, double px,
                             double py, double rr) {
    return U::lt(squared<U>(x, y, k, U::set1(px), U::set1(py)), U::set1(rr));
  }

  // Close-point bits of the 4 vectors from k on, element k + b in bit b.
  static unsigned close4(const double *x, const double *y, int32_t k, V pxv, V pyv, V rrv) {
    unsigned m = 0;
    for (int v = 0; v < 4; ++v)
      m |= T::lt(squared<T>(x, y, k + v * T::lanes, pxv, pyv), rrv) << (v * T::lanes);
    return m;
  }

  static int32_t count_close(const double *x, const double *y, int32_t begin, int32_t end,
                             double px, double py, double rr) {
    const V pxv = T::set1(px), pyv = T::set1(py), rrv = T::set1(rr);
    int32_t count = 0;
    int32_t k = begin;
    for (; end - k >= 4 * T::lanes; k += 4 * T::lanes)
      count += __builtin_popcount(close4(x, y, k, pxv, pyv, rrv));
    for (; k < end; ++k) count += static_cast<int32_t>(close_mask<One>(x, y, k, px, py, rr));
    return count;
  }

  // The set bits of a lane mask, without a call where the processor has no
  // population count: a table of 4-bit counts for up to 4 lanes.
  static int32_t bits(unsigned m) {
    if constexpr (T::lanes <= 4)
      return static_cast<int32_t>((0x4332322132212110ull >> (4 * m)) & 0xfu);
    else
      return __builtin_popcount(m);
  }

  // The lanes' counts kept in a vector until the end, with no mask moved
  // out a vector.
  template <int32_t Rows, int32_t Len>
  static int32_t count_close_block(const double *x, const double *y, std::ptrdiff_t stride,
                                   V pxv, V pyv, V rrv) {
    typename T::C acc = T::zero();
#pragma GCC unroll 4
    for (int32_t i = 0; i < Rows; ++i)
#pragma GCC unroll 12
      for (int32_t k = 0; k < Len; k += T::lanes)
        acc = T::add_lt(acc, squared<T>(x + i * stride, y + i * stride, k, pxv, pyv), rrv);
    return T::total(acc);
  }

  static int32_t count_close_rows(const double *x, const double *y, std::ptrdiff_t stride,
                                  int32_t rows, int32_t len, double px, double py, double rr) {
    const V pxv = T::set1(px), pyv = T::set1(py), rrv = T::set1(rr);
    if constexpr (12 % T::lanes == 0)
      if (rows == 3 && len == 12) return count_close_block<3, 12>(x, y, stride, pxv, pyv, rrv);
    typename T::C acc = T::zero();
    int32_t count = 0;
    for (int32_t i = 0; i < rows; ++i) {
      const double *rx = x + i * stride, *ry = y + i * stride;
      int32_t k = 0;
      for (; len - k >= T::lanes; k += T::lanes)
        acc = T::add_lt(acc, squared<T>(rx, ry, k, pxv, pyv), rrv);
      for (; k < len; ++k) count += static_cast<int32_t>(close_mask<One>(rx, ry, k, px, py, rr));
    }
    return count + T::total(acc);
  }

  static int32_t first_close(const double *x, const double *y, int32_t begin, int32_t end,
                             double px, double py, double rr) {
    const V pxv = T::set1(px), pyv = T::set1(py), rrv = T::set1(rr);
    int32_t k = begin;
    for (; end - k >= 4 * T::lanes; k += 4 * T::lanes) {
      const unsigned m = close4(x, y, k, pxv, pyv, rrv);
      if (m != 0) return k + __builtin_ctz(m);
    }
    for (; k < end; ++k)
      if (close_mask<One>(x, y, k, px, py, rr)) return k;
    return end;
  }

  // Four vectors at a time: none close is the common case when the limit
  // is small, and is skipped; otherwise lane b is written at position
  // found + b whatever its mask bit and found moves past the kept lanes
  // only, with no branch on the data. The output has room, as found <= k -
  // begin and k + 4 lanes <= end.
  static int32_t collect_close(const double *x, const double *y, int32_t begin, int32_t end,
                               double px, double py, double rr, int32_t *idx, double *q) {
    const V pxv = T::set1(px), pyv = T::set1(py), rrv = T::set1(rr);
    int32_t found = 0;
    int32_t k = begin;
    for (; end - k >= 4 * T::lanes; k += 4 * T::lanes) {
      V qv[4];
      unsigned m = 0;
      for (int v = 0; v < 4; ++v) {
        qv[v] = squared<T>(x, y, k + v * T::lanes, pxv, pyv);
        m |= T::lt(qv[v], rrv) << (v * T::lanes);
      }
      if (m == 0) continue;
      double lane[4 * T::lanes];
      for (int v = 0; v < 4; ++v) T::store(lane + v * T::lanes, qv[v]);
      for (int b = 0; b < 4 * T::lanes; ++b) {
        idx[found] = k + b;
        q[found] = lane[b];
        found += static_cast<int32_t>((m >> b) & 1u);
      }
    }
    for (; k < end; ++k) {
      const double qk = squared<One>(x, y, k, px, py);
      idx[found] = k;
      q[found] = qk;
      found += qk < rr ? 1 : 0;
    }
    return found;
  }

  template <class U>
  static unsigned near_mask(const double *x, int32_t k, typename U::V px, typename U::V rabs) {
    return ~U::ge(U::abs(U::sub(U::load(x + k), px)), rabs) & ((1u << U::lanes) - 1u);
  }

  static int32_t near_in_x(const double *x, const double *y, int32_t begin, int32_t end,
                           double px, double rabs, double *xo, double *yo) {
    const V pxv = T::set1(px), rv = T::set1(rabs);
    int32_t found = 0;
    int32_t k = begin;
    for (; end - k >= T::lanes; k += T::lanes) {
      const unsigned m = near_mask<T>(x, k, pxv, rv);
      for (int b = 0; b < T::lanes; ++b) {
        xo[found] = x[k + b];
        yo[found] = y[k + b];
        found += static_cast<int32_t>((m >> b) & 1u);
      }
    }
    for (; k < end; ++k) {
      xo[found] = x[k];
      yo[found] = y[k];
      found += static_cast<int32_t>(near_mask<One>(x, k, px, rabs));
    }
    return found;
  }

  static void bounding_box(const double *x, const double *y, int32_t n, double box[4]) {
    // Lane accumulators each see a subset of the vertices; a bound is the
    // first vertex's coordinate or a vertex coordinate strictly beyond every
    // one before it, so folding the lanes gives the same comparisons' answer
    // (equal values aside, which only the sign of a zero tells apart).
    V xmin = T::set1(x[0]), xmax = xmin, ymin = T::set1(y[0]), ymax = ymin;
    int32_t i = 1;
    for (; n - i >= T::lanes; i += T::lanes) {
      const V xv = T::load(x + i), yv = T::load(y + i);
      xmax = T::keep_max(xmax, xv);
      xmin = T::keep_min(xmin, xv);
      ymax = T::keep_max(ymax, yv);
      ymin = T::keep_min(ymin, yv);
    }
    double lanes[4][T::lanes];
    T::store(lanes[0], xmin);
    T::store(lanes[1], xmax);
    T::store(lanes[2], ymin);
    T::store(lanes[3], ymax);
    box[0] = box[1] = x[0];
    box[2] = box[3] = y[0];
    for (int b = 0; b < T::lanes; ++b) {
      box[0] = One::keep_min(box[0], lanes[0][b]);
      box[1] = One::keep_max(box[1], lanes[1][b]);
      box[2] = One::keep_min(box[2], lanes[2][b]);
      box[3] = One::keep_max(box[3], lanes[3][b]);
    }
    for (; i < n; ++i) {
      box[1] = One::keep_max(box[1], x[i]);
      box[0] = One::keep_min(box[0], x[i]);
      box[3] = One::keep_max(box[3], y[i]);
      box[2] = One::keep_min(box[2], y[i]);
    }
  }

  template <class U>
  static unsigned kept_edges(const double *x, const double *y, int32_t j, typename U::V px,
                             typename U::V py) {
    const typename U::V xj = U::load(x + j), xk = U::load(x + j + 1);
    const typename U::V yj = U::load(y + j), yk = U::load(y + j + 1);
    const unsigned above = U::le(py, yj) & U::le(py, yk);
    const unsigned below = U::lt(yj, py) & U::lt(yk, py);
    const unsigned left = U::lt(xj, px) & U::lt(xk, px);
    return ~(above | below | left) & ((1u << U::lanes) - 1u);
  }

  static int32_t unskipped_edges(const double *x, const double *y, int32_t begin, int32_t end,
                                 double px, double py, int32_t *idx) {
    const V pxv = T::set1(px), pyv = T::set1(py);
    int32_t found = 0;
    int32_t j = begin;
    for (; end - j >= T::lanes; j += T::lanes)
      for (unsigned m = kept_edges<T>(x, y, j, pxv, pyv); m != 0; m &= m - 1)
        idx[found++] = j + __builtin_ctz(m);
    for (; j < end; ++j)
      if (kept_edges<One>(x, y, j, px, py)) idx[found++] = j;
    return found;
  }

  template <class U>
  static unsigned inside_mask(const double *x, const double *y, int32_t k, typename U::V xl,
                              typename U::V xu, typename U::V yl, typename U::V yu) {
    const typename U::V xv = U::load(x + k), yv = U::load(y + k);
    return U::ge(xv, xl) & U::le(xv, xu) & U::ge(yv, yl) & U::le(yv, yu);
  }

  static int32_t first_outside(const double *x, const double *y, int32_t begin, int32_t end,
                               const double box[4]) {
    const V xl = T::set1(box[0]), xu = T::set1(box[1]), yl = T::set1(box[2]), yu = T::set1(box[3]);
    int32_t k = begin;
    for (; end - k >= T::lanes; k += T::lanes) {
      const unsigned in = inside_mask<T>(x, y, k, xl, xu, yl, yu);
      if (in != all) return k + __builtin_ctz(~in & all);
    }
    for (; k < end; ++k)
      if (!inside_mask<One>(x, y, k, box[0], box[1], box[2], box[3])) return k;
    return end;
  }

  static constexpr Kernels table{count_close,   count_close_rows, first_close,
                                 collect_close, near_in_x,        bounding_box,
                                 unskipped_edges, first_outside};
};

}  // namespace

#endif

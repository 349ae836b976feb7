# The Strauss model by pseudo-likelihood: the library scores one trial c on a
# grid; strauss_fit solves the score for its zero in [0, 1].

# Mean number of other points closer than r, over the points at least r from
# every side of the rectangle.
neighbour_target <- function(p, r) {
  inner <- which(pmin(p$x - p$rect[1L], p$rect[2L] - p$x,
                      p$y - p$rect[3L], p$rect[4L] - p$y) >= r)
  if (length(inner) == 0L) {
    arg_error("r", "leaves no point at least r from the sides of `rect`")
  }
  counts <- vapply(inner, function(i) {
    dx <- p$x[-i] - p$x[i]
    dy <- p$y[-i] - p$y[i]
    sum(dx * dx + dy * dy < r * r)
  }, 0L)
  mean(counts)
}

score_args <- function(p, r, ng) {
  r <- check_number(r, "r", lower = 0, lower_open = TRUE)
  if (2 * r >= min(p$rect[2L] - p$rect[1L], p$rect[4L] - p$rect[3L])) {
    arg_error("r", "must be below half the shorter side of `rect`")
  }
  list(r = r, ng = check_count(ng, "ng", lower = 2, upper = 10000))
}

score_at <- function(p, c, r, ng, target) {
  set_region(p$rect)
  grid <- grid_pays(p$n, r, p$rect, ng)
  vapply(c, function(ci) {
    call_routine("hxplike",
                 list(p$x, p$y, as.integer(p$n), as.double(ci), as.double(r), as.integer(ng),
                      as.double(target), res = double(1L)),
                 grid, p$n)$res
  }, 0)
}

strauss_score <- function(x, y = NULL, rect = NULL, c, r, ng = 20, target = NULL) {
  p <- as_pattern(x, y, rect)
  a <- score_args(p, r, ng)
  if (!is.numeric(c) || length(c) == 0L || any(!is.finite(c)) || any(c < 0)) {
    arg_error("c", "must be finite numbers >= 0")
  }
  target <- if (is.null(target)) neighbour_target(p, a$r) else
    check_number(target, "target")
  score_at(p, as.double(c), a$r, a$ng, target)
}

strauss_fit <- function(x, y = NULL, rect = NULL, r, ng = 20) {
  p <- as_pattern(x, y, rect)
  a <- score_args(p, r, ng)
  target <- neighbour_target(p, a$r)
  f <- function(c) score_at(p, c, a$r, a$ng, target)
  # At c = 0 only grid locations without a neighbour carry weight; when there
  # are none the score is 0/0, and its limit is approached from just above 0.
  lower <- 0
  f_lower <- f(lower)
  if (is.nan(f_lower)) {
    lower <- 1e-9
    f_lower <- f(lower)
  }
  f_upper <- f(1)
  sign_change <- f_lower <= 0 && f_upper >= 0
  estimate <- if (sign_change) {
    if (f_lower == 0) lower else if (f_upper == 0) 1 else
      uniroot(f, c(lower, 1), f.lower = f_lower, f.upper = f_upper, tol = 1e-10)$root
  } else if (f_upper < 0) 1 else 0
  structure(list(c = estimate, r = a$r, ng = a$ng, target = target,
                 sign_change = sign_change, score = c(lower = f_lower, upper = f_upper), lower = lower,
                 n = p$n),
            class = "hxpp_strauss_fit")
}

print.hxpp_strauss_fit <- function(x, ...) {
  cat(sprintf("Strauss pseudo-likelihood fit: c = %.6g (r = %g, %d points, grid %d x %d)\n",
              x$c, x$r, x$n, x$ng, x$ng))
  cat(sprintf("target %.6g; score %.6g at c = %g, %.6g at c = 1\n",
              x$target, x$score[["lower"]], x$lower, x$score[["upper"]]))
  if (!x$sign_change) {
    cat("the score has no sign change in [0, 1]: c is set to the nearer end\n")
  }
  invisible(x)
}

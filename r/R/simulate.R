# Pattern simulations. Uniform, inhibition and Strauss patterns come from R's
# random stream (set.seed makes them reproducible); cluster patterns come from
# the library's built-in generator (see ppseeds()).

# Largest share of the rectangle, grown by r/2 on every side, that n discs of
# diameter r may cover for sequential placement to stay fast: random
# sequential packing jams at about 0.547, and placement slows without bound
# as it nears that.
packing_limit <- 0.45

check_room <- function(n, r, rect) {
  covered <- n * pi * r * r / 4
  room <- (rect[2L] - rect[1L] + r) * (rect[4L] - rect[3L] + r)
  if (n > 1L && covered > packing_limit * room) {
    arg_error("r", sprintf(paste("is too large for %d points in `rect`: discs of",
                                 "diameter r would cover over %g of it"),
                           n, packing_limit))
  }
}

uniform_points <- function(n, rect) {
  set_region(rect)
  out <- .C("hxpdata", as.integer(n), x = double(n), y = double(n), PACKAGE = "hxpp")
  list(x = out$x, y = out$y)
}

inhibition_points <- function(n, rect, r) {
  set_region(rect)
  out <- call_routine("hximmat", list(as.integer(n), x = double(n), y = double(n), as.double(r)),
                      grid_pays(n, r, rect), n)
  list(x = out$x, y = out$y)
}

strauss_points <- function(start, rect, c, r, longrun) {
  set_region(rect)
  n <- length(start$x)
  out <- call_routine("hximpat",
                      list(n, x = as.double(start$x), y = as.double(start$y), as.double(c),
                           as.double(r), as.integer(longrun)),
                      grid_pays(n, r, rect), n)
  list(x = out$x, y = out$y)
}

cluster_points <- function(n, rect, mean, radius) {
  out <- .C("hxclust_", as.integer(n), x = double(n), y = double(n), as.single(mean),
            as.single(radius), as.double(rect), PACKAGE = "hxpp")
  list(x = out$x, y = out$y)
}

sim_uniform <- function(n, rect = c(0, 1, 0, 1)) {
  n <- check_count(n, "n")
  region <- sim_region(rect)
  p <- uniform_points(n, region$rect)
  pattern_frame(p$x, p$y, region$rect, region$like)
}

inhibition_args <- function(n, rect, r) {
  r <- check_number(r, "r", lower = 0)
  check_room(n, r, rect)
  r
}

sim_inhibition <- function(n, rect = c(0, 1, 0, 1), r) {
  n <- check_count(n, "n")
  region <- sim_region(rect)
  r <- inhibition_args(n, region$rect, r)
  p <- inhibition_points(n, region$rect, r)
  pattern_frame(p$x, p$y, region$rect, region$like)
}

strauss_args <- function(n, rect, c, r, longrun) {
  c <- check_number(c, "c", lower = 0, upper = 1)
  r <- check_number(r, "r", lower = 0)
  longrun <- check_flag(longrun, "longrun")
  # The run of 40 n (or 4 n) replacement steps is counted in 32 bits.
  if (n > .Machine$integer.max %/% (if (longrun) 40L else 4L)) {
    arg_error("n", "is too large for the replacement run")
  }
  # A hard core (c = 0) needs room for every new point, as inhibition does.
  if (c == 0) check_room(n, r, rect)
  list(c = c, r = r, longrun = longrun)
}

sim_strauss <- function(n, rect = c(0, 1, 0, 1), c, r, start = NULL, longrun = FALSE) {
  if (is.null(start)) {
    n <- check_count(n, "n")
    region <- sim_region(rect)
  } else {
    given <- if (missing(rect)) NULL else sim_region(rect)
    p <- as_pattern(start, NULL, given$rect, name = "start")
    if (!missing(n) && !identical(check_count(n, "n"), p$n)) {
      arg_error("n", "must equal the number of points of `start`")
    }
    n <- p$n
    like <- if (!is.null(given)) given$like else if (inherits(start, "ppp")) start
    region <- list(rect = p$rect, like = like)
  }
  a <- strauss_args(n, region$rect, c, r, longrun)
  if (is.null(start)) p <- uniform_points(n, region$rect)
  p <- strauss_points(p, region$rect, a$c, a$r, a$longrun)
  pattern_frame(p$x, p$y, region$rect, region$like)
}

# Means above this make the library's single-precision product of uniforms
# run into the underflow of exp(-mean).
poisson_mean_limit <- 80

cluster_args <- function(n, rect, mean, radius) {
  mean <- check_number(mean, "mean", lower = 0, lower_open = TRUE,
                       upper = poisson_mean_limit)
  radius <- check_number(radius, "radius", lower = 0, upper = 1e30)
  f <- as_float(rect)
  if (!(f[1L] < f[2L] && f[3L] < f[4L]) || any(!is.finite(f))) {
    arg_error("rect", "must keep xl < xu and yl < yu in single precision")
  }
  # The parent count is drawn again until it lies in 1 .. n (0 when n is 0).
  usable <- if (n == 0L) stats::dpois(0L, mean) else stats::ppois(n, mean) - stats::dpois(0L, mean)
  if (usable < 1e-4) {
    arg_error("mean", sprintf("leaves almost no parent count between 1 and n = %d", n))
  }
  # An offspring is drawn again while it falls outside the rectangle.
  if (pi * radius * radius > 1e4 * (f[2L] - f[1L]) * (f[4L] - f[3L])) {
    arg_error("radius", "is too large for `rect`")
  }
  list(mean = mean, radius = radius)
}

sim_cluster <- function(n, rect = c(0, 1, 0, 1), mean, radius) {
  n <- check_count(n, "n")
  region <- sim_region(rect)
  a <- cluster_args(n, region$rect, mean, radius)
  p <- cluster_points(n, region$rect, a$mean, a$radius)
  pattern_frame(p$x, p$y, region$rect, region$like)
}

# The built-in generator: its state and its variates.

check_state <- function(value) {
  check_count(value, "value", lower = 1, upper = 2147483646)
}

ppseeds <- function(value) {
  if (missing(value)) {
    return(.C("hxpp_ppseeds", value = 0L, 0L, PACKAGE = "hxpp")$value)
  }
  value <- check_state(value)
  invisible(.C("hxpp_ppseeds", value = value, 1L, PACKAGE = "hxpp")$value)
}

ranf <- function(n = 1) {
  n <- check_count(n, "n")
  .C("hxpp_ranf", n, u = double(n), PACKAGE = "hxpp")$u
}

ipoiss <- function(n = 1, mean) {
  n <- check_count(n, "n")
  mean <- check_number(mean, "mean", lower = 0, upper = poisson_mean_limit)
  .C("hxpp_ipoiss", n, as.single(mean), k = integer(n), PACKAGE = "hxpp")$k
}

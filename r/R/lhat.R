# L-hat of one pattern through the analysis layer.
estimate <- function(p, a, threads) {
  layer("hxpp_lhat", p$x, p$y, p$rect, p$window, a$nbins, a$rmax, use_grid(), threads)
}

# Before work expected to take more than a minute (estimates L-hats of the
# pattern's size), a message with the expected time and how to shorten it.
announce_time <- function(p, a, threads, estimates = 1) {
  text <- layer("hxpp_lhat_notice", as.integer(p$n), p$rect, p$window, a$nbins, a$rmax, use_grid(),
                threads, as.double(estimates))
  if (nzchar(text)) message(text)
}

# rmax defaults to the layer's: a quarter of the rectangle's shorter side
# (of a window: of its bounding box).
lhat_args <- function(rmax, nbins, rect) {
  if (is.null(rmax)) rmax <- layer("hxpp_defaults", rect)$rmax
  list(rmax = check_number(rmax, "rmax"), nbins = check_count(nbins, "nbins"))
}

lhat <- function(x, y = NULL, rect = NULL, rmax = NULL, nbins = 100, threads = NULL,
                 window = NULL) {
  p <- as_pattern(x, y, rect, window = window)
  a <- lhat_args(rmax, nbins, p$rect)
  announce_time(p, a, threads_arg(threads))
  k <- estimate(p, a, threads_arg(threads))
  structure(data.frame(t = k$t, lhat = k$lhat),
            class = c("hxpp_lhat", "data.frame"),
            dmin = k$dmin, maxdev = k$maxdev, rmax = k$rmax, nbins = a$nbins, used = length(k$t),
            n = p$n,
            rect = p$rect, window = p$window)
}

plot.hxpp_lhat <- function(x, main = "L-hat", xlab = "t", ylab = "L-hat(t)", ...) {
  plot(x$t, x$lhat, type = "l", main = main, xlab = xlab, ylab = ylab,
       xlim = c(0, max(x$t, 0)), ylim = c(0, max(x$lhat, x$t, 0)), ...)
  abline(0, 1, lty = 2)
  invisible(x)
}

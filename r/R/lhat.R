# the L-hat estimate of one pattern, as the library returns it.
khat <- function(p, rmax, nbins) {
  set_region(p$rect)
  out <- call_routine("hxkhat_rect",
                      list(p$x, p$y, as.integer(p$n), nbins = as.integer(nbins),
                           lhat = double(nbins), dmin = double(1L), maxdev = double(1L),
                           as.double(rmax)),
                      grid_pays(p$n, rmax, p$rect), p$n)
  used <- seq_len(out$nbins)
  # Bin ends exactly as the library forms them: (b + 1) / (k / rmax).
  list(t = used / (nbins / rmax), lhat = out$lhat[used], dmin = out$dmin,
       maxdev = out$maxdev)
}

# rmax defaults to a quarter of the rectangle's shorter side, as in the CLI.
lhat_args <- function(rmax, nbins, rect) {
  if (is.null(rmax)) rmax <- min(rect[2L] - rect[1L], rect[4L] - rect[3L]) / 4
  list(rmax = check_number(rmax, "rmax", lower = 0, lower_open = TRUE),
       nbins = check_count(nbins, "nbins", lower = 1, upper = 1e6))
}

lhat <- function(x, y = NULL, rect = NULL, rmax = NULL, nbins = 100) {
  p <- as_pattern(x, y, rect)
  a <- lhat_args(rmax, nbins, p$rect)
  k <- khat(p, a$rmax, a$nbins)
  structure(data.frame(t = k$t, lhat = k$lhat),
            class = c("hxpp_lhat", "data.frame"),
            dmin = k$dmin, maxdev = k$maxdev, rmax = a$rmax, nbins = a$nbins, n = p$n,
            rect = p$rect)
}

plot.hxpp_lhat <- function(x, main = "L-hat", xlab = "t", ylab = "L-hat(t)", ...) {
  plot(x$t, x$lhat, type = "l", main = main, xlab = xlab, ylab = ylab,
       xlim = c(0, max(x$t, 0)), ylim = c(0, max(x$lhat, x$t, 0)), ...)
  abline(0, 1, lty = 2)
  invisible(x)
}

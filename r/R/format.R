# print, format and summary: a few lines that say what was computed. format
# gives the lines, print writes them, summary adds what a closer look needs.

print_lines <- function(x, ...) {
  cat(format(x, ...), sep = "\n")
  invisible(x)
}

rect_text <- function(rect) {
  sprintf("[%s, %s] x [%s, %s]", format(rect[1L]), format(rect[2L]), format(rect[3L]),
          format(rect[4L]))
}

num <- function(x) format(signif(x, 4L))

# ---- patterns -----------------------------------------------------------------

summary.hxpp_pattern <- function(object, ...) {
  rect <- attr(object, "rect")
  area <- (rect[2L] - rect[1L]) * (rect[4L] - rect[3L])
  structure(list(n = nrow(object), rect = rect, intensity = nrow(object) / area),
            class = "summary.hxpp_pattern")
}

format.summary.hxpp_pattern <- function(x, ...) {
  sprintf("point pattern: %d points in %s, %s points per unit area", x$n, rect_text(x$rect),
          num(x$intensity))
}

format.hxpp_pattern <- function(x, ...) {
  sprintf("point pattern: %d points in %s", nrow(x), rect_text(attr(x, "rect")))
}

print.hxpp_pattern <- function(x, n = 6L, ...) {
  cat(format(x), sep = "\n")
  if (nrow(x) > 0L) print(utils::head(as.data.frame(x), n), ...)
  if (nrow(x) > n) cat(sprintf("... and %d more points\n", nrow(x) - n))
  invisible(x)
}

print.summary.hxpp_pattern <- print_lines

# ---- L-hat --------------------------------------------------------------------

summary.hxpp_lhat <- function(object, ...) {
  a <- attributes(object)
  structure(list(n = a$n, rect = a$rect, rmax = a$rmax, nbins = a$nbins, used = nrow(object),
                 dmin = a$dmin, maxdev = a$maxdev),
            class = "summary.hxpp_lhat")
}

format.summary.hxpp_lhat <- function(x, ...) {
  bins <- if (x$used == x$nbins) sprintf("%d bins", x$nbins) else
    sprintf("%d of %d bins (the rest lie beyond half the diagonal)", x$used, x$nbins)
  # The routine reports dmin = rmax when no pair is closer than rmax.
  pairs <- if (x$dmin >= x$rmax) sprintf("no pair closer than rmax = %s", num(x$rmax)) else
    sprintf("smallest pair distance %s", num(x$dmin))
  c(sprintf("L-hat of %d points in %s, t up to %s in %s", x$n, rect_text(x$rect),
            num(x$rmax), bins),
    sprintf("%s; largest |L-hat(t) - t| = %s", pairs, num(x$maxdev)))
}

format.hxpp_lhat <- function(x, ...) format(summary(x))

print.hxpp_lhat <- function(x, ...) {
  cat(format(x), "columns t and lhat; as.data.frame() gives the table", sep = "\n")
  invisible(x)
}

print.summary.hxpp_lhat <- print_lines

plot.hxpp_pattern <- function(x, main = NULL, xlab = "x", ylab = "y", asp = 1, ...) {
  rect <- attr(x, "rect")
  if (is.null(main)) main <- sprintf("%d points", nrow(x))
  plot(x$x, x$y, xlim = rect[1:2], ylim = rect[3:4], asp = asp, main = main, xlab = xlab,
       ylab = ylab, ...)
  graphics::rect(rect[1L], rect[3L], rect[2L], rect[4L])
  invisible(x)
}

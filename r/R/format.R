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

num <- function(x) vapply(x, function(v) format(signif(v, 4L)), "")

# The study area of a result: its window, else its rectangle, with the unit
# of length when one is named.
area_text <- function(rect, window, units = NULL) {
  u <- units_text(units)
  paste0(if (is.null(window)) rect_text(rect) else window_text(window),
         if (nzchar(u)) sprintf(" (%s)", u) else "")
}

# ---- patterns -----------------------------------------------------------------

summary.hxpp_pattern <- function(object, ...) {
  rect <- attr(object, "rect")
  w <- attr(object, "window")
  area <- if (is.null(w)) (rect[2L] - rect[1L]) * (rect[4L] - rect[3L]) else w$area
  structure(list(n = nrow(object), rect = rect, window = w, units = attr(object, "units"),
                 area = area, intensity = nrow(object) / area),
            class = "summary.hxpp_pattern")
}

format.summary.hxpp_pattern <- function(x, ...) {
  sprintf("point pattern: %d points in %s, %s points per unit area", x$n,
          area_text(x$rect, x$window, x$units), num(x$intensity))
}

format.hxpp_pattern <- function(x, ...) {
  sprintf("point pattern: %d points in %s", nrow(x),
          area_text(attr(x, "rect"), attr(x, "window"), attr(x, "units")))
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
  structure(list(n = a$n, rect = a$rect, window = a$window, units = a$units, rmax = a$rmax,
                 nbins = a$nbins, used = if (is.null(a$used)) nrow(object) else a$used,
                 dmin = a$dmin, maxdev = a$maxdev),
            class = "summary.hxpp_lhat")
}

format.summary.hxpp_lhat <- function(x, ...) {
  bins <- if (x$used == x$nbins) sprintf("%d bins", x$nbins) else
    sprintf("%d of %d bins (the rest lie beyond half the diagonal)", x$used, x$nbins)
  # The routine reports dmin = rmax when no pair is closer than rmax.
  pairs <- if (x$dmin >= x$rmax) sprintf("no pair closer than rmax = %s", num(x$rmax)) else
    sprintf("smallest pair distance %s", num(x$dmin))
  c(sprintf("L-hat of %d points in %s, t up to %s in %s", x$n,
            area_text(x$rect, x$window, x$units),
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
  w <- attr(x, "window")
  if (is.null(w)) {
    graphics::rect(rect[1L], rect[3L], rect[2L], rect[4L])
  } else {
    for (ring in window_ring_list(w)) polygon(ring$x, ring$y)
  }
  invisible(x)
}

# ---- envelope tests -----------------------------------------------------------

test_label <- c(erl = "ERL (global rank envelope)", mad = "MAD (maximum |deviation|)",
                dclf = "DCLF (integrated squared deviation)")

format.hxpp_envelope <- function(x, ...) {
  a <- attributes(x)
  tests <- a$tests
  stat <- ifelse(is.na(tests$statistic), "", sprintf("T = %s", num(tests$statistic)))
  rows <- sprintf("  %-36s %-14s p = %s%s", test_label[tests$test], stat, num(tests$p_value),
                  ifelse(tests$test == a$test, "  (carries the verdict)", ""))
  dev <- sprintf("MAD and DCLF measure the deviation from %s",
                 c(t = "t", model = "the uniform model's mean of L-hat",
                   mean = "the mean of the simulations")[[a$deviation]])
  v <- a$verdict
  c(sprintf("L-hat envelope test: %d points in %s against %s, %d simulations", a$n,
            area_text(a$rect, a$window, a$units), a$model_text, a$nsim),
    sprintf("t up to %s in %d bins, tested for %s <= t <= %s; %s, alpha = %s", num(a$rmax),
            nrow(x), num(a$tested[1L]), num(a$tested[2L]), a$alternative, num(a$alpha)),
    rows, sprintf("  (%s)", dev),
    sprintf("verdict: %s", v$text), if (nzchar(v$detail)) sprintf("  %s", v$detail),
    if (!is.null(v$note) && nzchar(v$note)) sprintf("note: %s", v$note))
}

print.hxpp_envelope <- function(x, ...) {
  cat(format(x), sprintf("columns t, lhat, centre, lo, hi (%s global envelope), lo_pointwise, hi_pointwise, outside",
                         toupper(attr(x, "global_envelope"))),
      sep = "\n")
  invisible(x)
}

summary.hxpp_envelope <- function(object, ...) {
  a <- attributes(object)
  e <- as.data.frame(a$verdict$excursions)
  structure(list(lines = format(object), tests = a$tests, excursions = e,
                 global_envelope = a$global_envelope,
                 pointwise_outside = sum(object$lhat < object$lo_pointwise |
                                           object$lhat > object$hi_pointwise, na.rm = TRUE)),
            class = "summary.hxpp_envelope")
}

format.summary.hxpp_envelope <- function(x, ...) {
  e <- x$excursions
  whose <- sprintf("the %s global envelope", toupper(x$global_envelope))
  stretches <- if (nrow(e) == 0L) sprintf("L-hat stays inside %s", whose) else
    c(sprintf("where L-hat leaves %s:", whose),
      sprintf("  %s for %s < t <= %s, by up to %s", ifelse(e$above, "above", "below"),
              num(e$t_from), num(e$t_to), num(e$largest)))
  c(x$lines, stretches,
    sprintf("outside the pointwise band at %d bins (pointwise: no overall level, no verdict)",
            x$pointwise_outside))
}

print.summary.hxpp_envelope <- print_lines

# ---- Strauss fit --------------------------------------------------------------

format.hxpp_strauss_fit <- function(x, ...) {
  c(sprintf("Strauss pseudo-likelihood fit: c = %s (r = %s, %d points, grid %d x %d)",
            format(signif(x$c, 6L)), num(x$r), x$n, x$ng, x$ng),
    if (!is.null(x$window)) sprintf("in %s", window_text(x$window)),
    x$note)
}

print.hxpp_strauss_fit <- print_lines

summary.hxpp_strauss_fit <- function(object, ...) {
  structure(object, class = "summary.hxpp_strauss_fit")
}

format.summary.hxpp_strauss_fit <- function(x, ...) {
  c(format.hxpp_strauss_fit(x),
    sprintf("target %s (mean neighbours closer than r); score %s at c = %s, %s at c = 1",
            num(x$target), num(x$score[["lower"]]), format(x$lower), num(x$score[["upper"]])),
    sprintf("%d evaluations of the score; %s", x$evaluations,
            if (x$sign_change) "the score changes sign in [0, 1]" else
              "no sign change in [0, 1]: c is the end with the larger pseudo-likelihood"))
}

print.summary.hxpp_strauss_fit <- print_lines

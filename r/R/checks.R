# Argument checks shared by the package's functions. Each stops with a message
# that names the argument, before any library routine sees it.

arg_error <- function(name, what) {
  stop(sprintf("`%s` %s", name, what), call. = FALSE)
}

check_number <- function(value, name, lower = -Inf, upper = Inf,
                         lower_open = FALSE) {
  if (!is.numeric(value) || length(value) != 1L || !is.finite(value)) {
    arg_error(name, "must be a single finite number")
  }
  value <- as.double(value)
  below <- if (lower_open) value <= lower else value < lower
  if (below || value > upper) {
    arg_error(name, if (is.finite(upper)) {
      sprintf("must lie in %s%s, %s]", if (lower_open) "(" else "[", format(lower),
              format(upper))
    } else {
      sprintf("must be %s %s", if (lower_open) ">" else ">=", format(lower))
    })
  }
  value
}

check_count <- function(value, name, lower = 0, upper = .Machine$integer.max) {
  if (!is.numeric(value) || length(value) != 1L || !is.finite(value) ||
      value != trunc(value)) {
    arg_error(name, "must be a single whole number")
  }
  if (value < lower || value > upper) {
    arg_error(name, sprintf("must lie between %s and %s", format(lower),
                            format(upper, scientific = FALSE)))
  }
  as.integer(value)
}

check_flag <- function(value, name) {
  if (!is.logical(value) || length(value) != 1L || is.na(value)) {
    arg_error(name, "must be TRUE or FALSE")
  }
  value
}

check_coordinates <- function(value, name, finite = TRUE) {
  if (!is.numeric(value)) arg_error(name, "must be numeric")
  value <- as.double(value)
  if (finite && !.Call(hxpp_all_finite, value)) arg_error(name, "must not contain NA, NaN or Inf")
  value
}

# A rectangle c(xl, xu, yl, yu) with xl < xu and yl < yu.
check_rect <- function(rect, name = "rect") {
  if (!is.numeric(rect) || length(rect) != 4L || any(!is.finite(rect))) {
    arg_error(name, "must be four finite numbers c(xl, xu, yl, yu)")
  }
  rect <- as.double(rect)
  if (!(rect[1L] < rect[2L] && rect[3L] < rect[4L])) {
    arg_error(name, "must have xl < xu and yl < yu")
  }
  rect
}

# Splits a pattern given as x and y vectors, a two-column matrix or data
# frame, a spatstat ppp object or an sf object of points into its
# coordinates (doubles) and the names that errors about them use; finite =
# FALSE leaves the test for values that are not finite to the caller
# (check_finite).
pattern_xy <- function(x, y, name = "x", finite = TRUE) {
  if (is_sf(x)) {
    if (!is.null(y)) arg_error("y", "must not be given with an sf object")
    return(c(sf_points(x, name)[c("x", "y")], list(names = c(name, name))))
  }
  if (inherits(x, "ppp")) {
    if (!is.null(y)) arg_error("y", "must not be given with a ppp object")
    return(list(x = check_coordinates(x$x, name, finite),
                y = check_coordinates(x$y, name, finite), names = c(name, name)))
  }
  if (!is.null(y)) {
    if (!is.numeric(x) || !is.null(dim(x))) {
      arg_error(name, "must be a numeric vector when `y` is given")
    }
    px <- check_coordinates(x, name, finite)
    py <- check_coordinates(y, "y", finite)
    if (length(px) != length(py)) arg_error("y", "must have the same length as `x`")
    return(list(x = px, y = py, names = c(name, "y")))
  }
  if (is.data.frame(x)) {
    # Columns in any order by name; a frame without x and y columns (lat,
    # lon, say) is not taken in column order.
    if (!all(c("x", "y") %in% names(x))) {
      arg_error(name, sprintf("must have columns named x and y (it has %s)",
                              paste(names(x), collapse = ", ")))
    }
    x <- x[c("x", "y")]
  }
  if ((is.data.frame(x) || is.matrix(x)) && ncol(x) == 2L) {
    return(list(x = check_coordinates(x[, 1L, drop = TRUE], name, finite),
                y = check_coordinates(x[, 2L, drop = TRUE], name, finite),
                names = c(name, name)))
  }
  arg_error(name, paste("must be x and y vectors, a two-column matrix or data",
                        "frame, or a ppp object"))
}

# The rectangle of a spatstat window (an owin, or the window of a ppp);
# polygonal windows go to as_window.
window_rect <- function(w, name) {
  if (inherits(w, "ppp")) w <- w$window
  if (!identical(w$type, "rectangle")) {
    arg_error(name, "must have a rectangular or polygonal window, not a mask")
  }
  check_rect(c(w$xrange, w$yrange), name)
}

# The rectangle of a pattern: its rect argument, else the window of a ppp
# object or the "rect" attribute that the package's own patterns carry.
pattern_rect <- function(x, rect) {
  if (!is.null(rect)) return(check_rect(rect))
  if (inherits(x, "ppp")) return(window_rect(x, "x"))
  if (!is.null(attr(x, "rect"))) return(check_rect(attr(x, "rect"), "attr(x, \"rect\")"))
  arg_error("rect", "is missing: give the rectangle as c(xl, xu, yl, yu)")
}

# Values that are not finite, named as pattern_xy names them.
check_finite <- function(xy) {
  check_coordinates(xy$x, xy$names[1L])
  check_coordinates(xy$y, xy$names[2L])
  invisible(NULL)
}

# A pattern with its rectangle and window (NULL for a rectangle; rect is
# then the window's bounding box), every point inside the closed rectangle
# or inside the window. In a rectangle one pass tests both: a value that is
# not finite is never inside.
as_pattern <- function(x, y = NULL, rect = NULL, name = "x", window = NULL) {
  xy <- pattern_xy(x, y, name, finite = FALSE)
  w <- pattern_window(x, rect, window)
  crs <- common_crs(if (is_sf(x)) sf_crs(x, name) else pattern_crs(x), attr(w, "crs"), name)
  rect <- if (is.null(w)) pattern_rect(x, rect) else w$rect
  if (length(xy$x) > .Machine$integer.max) arg_error(name, "has too many points")
  if (!is.null(w)) {
    check_finite(xy)
    out <- sum(!window_inside(w, xy$x, xy$y))
    if (out > 0L)
      arg_error(name, sprintf("has %d of %d points outside `window` (its boundary counts as inside)",
                              out, length(xy$x)))
  } else if (.Call(hxpp_any_outside, xy$x, xy$y, rect)) {
    check_finite(xy)
    arg_error(name, "has points outside `rect`")
  }
  units <- pattern_units(x)
  list(x = xy$x, y = xy$y, n = length(xy$x), rect = rect, window = w,
       units = if (is.null(units)) crs_units(crs) else units)
}

# The unit of length of a pattern: a ppp's unitname, the units a pattern of
# the package carries; NULL when none is named.
pattern_units <- function(x) {
  u <- if (inherits(x, "ppp") && requireNamespace("spatstat.geom", quietly = TRUE)) {
    spatstat.geom::unitname(x)
  } else {
    attr(x, "units")
  }
  if (is.null(u) || identical(unclass(u)$singular, "unit")) NULL else u
}

# "metres" for printing, "" without units.
units_text <- function(u) {
  if (is.null(u)) return("")
  u <- unclass(u)
  m <- u$multiplier
  paste0(if (!is.null(m) && m != 1) paste(format(m), "") else "", u$plural)
}

# The study area of a simulation: the rectangle c(xl, xu, yl, yu) or a
# spatstat ppp or owin whose window is a rectangle, or a window of any shape
# (see as_window; a polygonal ppp or owin as rect is taken as the window);
# like keeps the spatstat object so that the result can be returned in its
# kind.
sim_region <- function(rect, window = NULL) {
  if (is.null(window) && inherits(rect, c("ppp", "owin"))) {
    type <- (if (inherits(rect, "ppp")) rect$window else rect)$type
    if (!identical(type, "polygonal")) {
      return(list(rect = window_rect(rect, "rect"), like = rect))
    }
    window <- rect
  }
  if (is.null(window)) return(list(rect = check_rect(rect), like = NULL))
  w <- as_window(window)
  list(rect = w$rect, window = w, like = if (inherits(window, c("ppp", "owin"))) window)
}

# A simulated or observed pattern as the package returns it: a data frame of
# class "hxpp_pattern" carrying its rectangle (and its window, if any), or,
# when like is a spatstat ppp or owin, a ppp in like's window.
pattern_frame <- function(x, y, rect, like = NULL, window = NULL) {
  if (!is.null(like)) {
    w <- if (inherits(like, "ppp")) like$window else like
    # The points were drawn inside by the library's rule: spatstat's own
    # test of every point (most of the time of a large pattern) is skipped.
    return(spatstat.geom::ppp(x, y, window = w, check = FALSE))
  }
  structure(data.frame(x = x, y = y), rect = rect, window = window,
            class = c("hxpp_pattern", "data.frame"))
}

# Rows or columns of a result are a plain data frame: what they hold, printed
# as such (the result's summary belongs to the whole curve).
plain_rows <- function(x, ...) {
  out <- NextMethod()
  if (!is.data.frame(out)) return(out)
  attributes(out) <- attributes(out)[c("names", "row.names")]
  class(out) <- "data.frame"
  out
}
`[.hxpp_lhat` <- plain_rows
`[.hxpp_envelope` <- plain_rows
`[.hxpp_fun` <- plain_rows
`[.hxpp_fit_test` <- plain_rows

# Rows of a pattern are a pattern in the same rectangle or window; anything without
# both coordinates is a plain data frame.
`[.hxpp_pattern` <- function(x, ...) {
  out <- NextMethod()
  if (!is.data.frame(out)) return(out)
  if (!all(c("x", "y") %in% names(out))) return(as.data.frame(out))
  structure(out, rect = attr(x, "rect"), window = attr(x, "window"), units = attr(x, "units"))
}

# Windows of any shape: one or more rings of vertices, a point inside when it
# lies inside an odd number of rings (so a ring inside a ring is a hole, in
# either orientation). The analysis layer checks the rings and keeps their
# area and bounding box; a pattern in a window carries it.

# The rings of a window given as a spatstat owin (or the window of a ppp), a
# list of rings each a list or data frame with x and y, or one such ring.
window_rings <- function(w, name) {
  if (inherits(w, "ppp")) w <- w$window
  if (inherits(w, "owin")) {
    if (identical(w$type, "rectangle")) {
      return(list(list(x = w$xrange[c(1L, 2L, 2L, 1L)], y = w$yrange[c(1L, 1L, 2L, 2L)])))
    }
    if (!identical(w$type, "polygonal")) {
      arg_error(name, "must be a rectangular or polygonal window, not a mask")
    }
    return(w$bdry)
  }
  if ((is.list(w) || is.data.frame(w)) && all(c("x", "y") %in% names(w))) return(list(w))
  if (!is.list(w) || length(w) == 0L) {
    arg_error(name, "must be an owin, a ppp, or a list of rings each with x and y")
  }
  w
}

# The window as the package keeps it: class "hxpp_window", a list of the
# vertices x and y ring after ring, each ring's vertex count len, the area
# and the bounding box rect; attribute "crs" the CRS of an sf region.
as_window <- function(w, name = "window") {
  if (inherits(w, "hxpp_window")) return(w)
  if (inherits(w, "ppp")) w <- w$window
  if (!inherits(w, "owin")) return(window_of(w, name))
  for (seen in recent_owins$list) {
    if (identical(seen$owin, w, num.eq = FALSE)) return(seen$window)
  }
  window <- window_of(w, name)
  recent_owins$list <- c(list(list(owin = w, window = window)),
                         recent_owins$list)[seq_len(min(length(recent_owins$list) + 1L, 4L))]
  window
}

# The owins converted last, newest first, each with its window: an owin
# given again (as at every call in a loop) takes its window without its rings
# being checked and converted again. Bit for bit the same owin only
# (num.eq = FALSE tells -0 from 0); a failed conversion is not kept.
recent_owins <- new.env(parent = emptyenv())
recent_owins$list <- list()

# as_window without the owins kept.
window_of <- function(w, name) {
  crs <- NULL
  if (is_sf(w)) {
    region <- sf_rings(w, name)
    w <- region$rings
    crs <- region$crs
  }
  rings <- window_rings(w, name)
  for (i in seq_along(rings)) {
    ring <- rings[[i]]
    if (!(is.list(ring) || is.data.frame(ring)) || !all(c("x", "y") %in% names(ring))) {
      arg_error(name, sprintf("ring %d must be a list or data frame with x and y", i))
    }
    check_coordinates(ring$x, sprintf("%s: ring %d: x", name, i))
    check_coordinates(ring$y, sprintf("%s: ring %d: y", name, i))
    if (length(ring$x) != length(ring$y)) {
      arg_error(name, sprintf("ring %d must have as many y as x", i))
    }
  }
  coords <- function(v) as.double(unlist(lapply(rings, `[[`, v), use.names = FALSE))
  len <- vapply(rings, function(ring) length(ring$x), 0L)
  structure(.Call(hxpp_window, coords("x"), coords("y"), len), class = "hxpp_window",
            crs = crs)
}

# Whether each point lies inside the window.
window_inside <- function(w, x, y) .Call(hxpp_window_inside, w, x, y)

# The window of a pattern: the window argument; else, without rect, the
# polygonal window of a ppp or the window a pattern of the package carries.
pattern_window <- function(x, rect, window) {
  if (!is.null(window)) {
    if (!is.null(rect)) arg_error("window", "must not be given with `rect`")
    return(as_window(window))
  }
  if (!is.null(rect)) return(NULL)
  if (inherits(x, "ppp") && identical(x$window$type, "polygonal")) return(as_window(x, "x"))
  if (!is.null(attr(x, "window"))) return(as_window(attr(x, "window"), "attr(x, \"window\")"))
  NULL
}

# The rings of the window, one list(x, y) each.
window_ring_list <- function(w) {
  end <- cumsum(w$len)
  lapply(seq_along(end), function(i) {
    k <- (end[i] - w$len[i] + 1L):end[i]
    list(x = w$x[k], y = w$y[k])
  })
}

# The rings oriented as spatstat wants them: outer boundaries anticlockwise,
# holes (rings inside an odd number of others) clockwise.
owin_rings <- function(w) {
  rings <- window_ring_list(w)
  lapply(seq_along(rings), function(i) {
    ring <- rings[[i]]
    depth <- sum(vapply(rings[-i], function(o) {
      in_polygon(ring$x[1L], ring$y[1L], poly = o, threads = 1L)
    }, FALSE))
    n <- length(ring$x)
    twice_area <- sum(ring$x * ring$y[c(2:n, 1L)] - ring$x[c(2:n, 1L)] * ring$y)
    if ((twice_area > 0) == (depth %% 2L == 1L)) lapply(ring, rev) else ring
  })
}

window_owin <- function(w) {
  spatstat.geom::owin(poly = owin_rings(w))
}

window_text <- function(w) {
  sprintf("a window of %d ring%s, area %s, within %s", length(w$len),
          if (length(w$len) == 1L) "" else "s", num(w$area), rect_text(w$rect))
}

# sf objects as patterns and windows, and patterns back as sf (sf is
# suggested only: nothing here runs unless an sf object is given or as_sf()
# is called). A pattern is an sf or sfc of POINT or MULTIPOINT geometries, Z
# dropped; a window an sf, sfc or sfg of POLYGON or MULTIPOLYGON geometries,
# those that touch or overlap united, outer rings counter-clockwise and holes
# clockwise (first vertex kept) as the command-line tool reads GIS files. The CRS rules are
# the tool's: a geographic CRS is refused, points and window in different
# CRSs are refused, and one without a CRS takes the other's.

is_sf <- function(x) inherits(x, c("sf", "sfc", "sfg"))

need_sf <- function() {
  if (!requireNamespace("sf", quietly = TRUE)) {
    stop("package 'sf' is needed for sf objects and as_sf()", call. = FALSE)
  }
}

sf_geometry <- function(x) if (inherits(x, "sf")) sf::st_geometry(x) else x

# The CRS of an sf object (NULL when it states none); a geographic one is refused.
sf_crs <- function(x, name) {
  if (inherits(x, "sfg")) return(NULL)
  crs <- sf::st_crs(x)
  if (is.na(crs)) return(NULL)
  if (isTRUE(sf::st_is_longlat(x))) {
    arg_error(name, sprintf(paste(
      "is in %s, a geographic CRS (degrees), and distances in degrees mean nothing:",
      "project it first, e.g. sf::st_transform(x, 32633) (the UTM zone or national grid",
      "of the study area)"), crs_label(crs)))
  }
  crs
}

crs_label <- function(crs) {
  if (is.null(crs)) return("no CRS")
  code <- crs$epsg
  if (!is.null(code) && !is.na(code)) sprintf("EPSG:%d (%s)", code, crs$Name) else crs$Name
}

# The unit of length of a CRS, as a ppp's unitname holds it (NULL without
# one): distances are in it.
crs_units <- function(crs) {
  u <- if (is.null(crs)) NULL else crs$units_gdal
  if (is.null(u) || is.na(u) || !nzchar(u)) return(NULL)
  plural <- c(metre = "metres", foot = "feet", "US survey foot" = "US survey feet")[u]
  list(singular = u, plural = if (is.na(plural)) u else unname(plural), multiplier = 1)
}

# The one CRS of points and window; different ones are refused.
common_crs <- function(points, window, name = "x") {
  if (!is.null(points) && !is.null(window) && points != window) {
    arg_error(name, sprintf(paste(
      "is in %s, `window` in %s: reproject one into the other's CRS first",
      "(sf::st_transform)"), crs_label(points), crs_label(window)))
  }
  if (is.null(points)) window else points
}

# The coordinates and the CRS of an sf pattern.
sf_points <- function(x, name) {
  need_sf()
  g <- sf_geometry(x)
  if (inherits(g, "sfg")) g <- sf::st_sfc(g)
  types <- as.character(sf::st_geometry_type(g))
  bad <- which(!types %in% c("POINT", "MULTIPOINT"))
  if (length(bad)) {
    arg_error(name, sprintf("has a %s (entry %d), not a POINT or MULTIPOINT", types[bad[1L]],
                            bad[1L]))
  }
  empty <- which(sf::st_is_empty(g))
  if (length(empty)) arg_error(name, sprintf("has an empty geometry (entry %d)", empty[1L]))
  xy <- sf::st_coordinates(g)
  list(x = check_coordinates(unname(xy[, "X"]), name),
       y = check_coordinates(unname(xy[, "Y"]), name), crs = sf_crs(x, name))
}

# A ring (a closed matrix of vertices) oriented as the command-line tool
# reads GIS files: outer rings counter-clockwise, holes clockwise, a ring
# turned round keeping its first vertex.
orient_ring <- function(m, hole) {
  x <- m[, 1L]
  y <- m[, 2L]
  n <- length(x)
  j <- c(n, seq_len(n - 1L))
  twice_area <- 0
  for (i in seq_len(n)) twice_area <- twice_area + (x[j[i]] - x[i]) * (y[j[i]] + y[i])
  if (if (hole) twice_area > 0 else twice_area < 0) {
    end <- if (n > 1L && x[1L] == x[n] && y[1L] == y[n]) n - 1L else n
    if (end > 2L) {
      k <- c(1L, end:2L, if (end < n) n)
      x <- x[k]
      y <- y[k]
    }
  }
  list(x = unname(x), y = unname(y))
}

# The rings of an sf region, and its CRS.
sf_rings <- function(w, name) {
  need_sf()
  g <- sf_geometry(w)
  if (inherits(g, "sfg")) g <- sf::st_sfc(g)
  if (length(g) == 0L) arg_error(name, "has no geometries")
  types <- as.character(sf::st_geometry_type(g))
  bad <- which(!types %in% c("POLYGON", "MULTIPOLYGON"))
  if (length(bad)) {
    arg_error(name, sprintf("has a %s (entry %d), not a POLYGON or MULTIPOLYGON",
                            types[bad[1L]], bad[1L]))
  }
  empty <- which(sf::st_is_empty(g))
  if (length(empty)) arg_error(name, sprintf("has an empty geometry (entry %d)", empty[1L]))
  crs <- sf_crs(w, name)
  if (length(g) > 1L && any(lengths(sf::st_intersects(g)) > 1L)) {
    # The inside rule (parity over all rings) would make an overlap a hole.
    g <- sf::st_union(g)
  }
  polygons <- list()
  for (geom in g) {
    polygons <- c(polygons, if (inherits(geom, "MULTIPOLYGON")) unclass(geom) else list(geom))
  }
  rings <- unlist(lapply(polygons, function(p) {
    lapply(seq_along(p), function(k) orient_ring(p[[k]][, 1:2, drop = FALSE], k > 1L))
  }), recursive = FALSE)
  list(rings = rings, crs = crs)
}

# The CRS a pattern as the package returns it carries (its window's).
pattern_crs <- function(x) {
  w <- attr(x, "window")
  if (!is.null(w) && !is.null(attr(w, "crs"))) return(attr(w, "crs"))
  attr(x, "crs")
}

as_sf <- function(x, crs = NULL) {
  need_sf()
  if (inherits(x, "ppp")) x <- data.frame(x = x$x, y = x$y)
  if (!is.data.frame(x) || !all(c("x", "y") %in% names(x))) {
    arg_error("x", "must be a pattern of the package, a data frame with x and y, or a ppp")
  }
  crs <- if (is.null(crs)) pattern_crs(x) else sf::st_crs(crs)
  sf::st_as_sf(data.frame(x = x$x, y = x$y), coords = c("x", "y"),
               crs = if (is.null(crs)) sf::NA_crs_ else crs, remove = FALSE)
}

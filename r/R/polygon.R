# Point in polygon for a whole vector of points, on the core's threads.

as_polygon <- function(poly) {
  if (is.list(poly) && !is.data.frame(poly) && all(c("x", "y") %in% names(poly))) {
    poly <- cbind(poly$x, poly$y)
  }
  if (is.data.frame(poly) && all(c("x", "y") %in% names(poly))) poly <- poly[c("x", "y")]
  if (!(is.matrix(poly) || is.data.frame(poly)) || ncol(poly) != 2L) {
    arg_error("poly", "must be a two-column matrix or data frame, or a list with x and y")
  }
  px <- poly[, 1L, drop = TRUE]
  py <- poly[, 2L, drop = TRUE]
  if (!is.numeric(px) || !is.numeric(py)) arg_error("poly", "must be numeric")
  if (any(!is.finite(px)) || any(!is.finite(py))) {
    arg_error("poly", "must not contain NA, NaN or Inf")
  }
  if (length(px) < 3L) arg_error("poly", "must have at least 3 vertices")
  list(x = as.double(px), y = as.double(py))
}

in_polygon <- function(x, y = NULL, poly, threads = NULL) {
  p <- pattern_xy(x, y)
  v <- as_polygon(poly)
  threads <- threads_arg(threads)
  with_progress_report(function(report) {
    .Call(hxpp_points_in_polygon, p$x, p$y, v$x, v$y, threads, report)
  })
}

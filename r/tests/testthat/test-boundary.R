# A point on the boundary of a window is inside it for the checks of a
# user's points, as on the edges of a rectangle.
test_that("points on a window's boundary are inside it", {
  set.seed(3)
  x <- runif(40)
  y <- runif(40)
  hull <- spatstat.geom::convexhull.xy(x, y)
  expect_s3_class(lhat(spatstat.geom::ppp(x, y, window = hull)), "hxpp_lhat")
  square <- list(list(x = c(0, 1, 1, 0), y = c(0, 0, 1, 1)))
  edge <- c(0, 0.5, 1)
  bx <- c(edge, rep(1, 3), edge, rep(0, 3))
  by <- c(rep(0, 3), edge, rep(1, 3), edge)
  expect_equal(lhat(bx, by, window = square)$lhat, lhat(bx, by, rect = c(0, 1, 0, 1))$lhat,
               tolerance = 1e-12)
  expect_error(lhat(c(bx, -0.01), c(by, 0.5), window = square),
               "`x` has 1 of 13 points outside `window`")
})

test_that("lhat reproduces the two-point example", {
  # Points 0.23 apart in the unit square, 10 bins to 0.5: the pair falls in
  # bin 4 with half weights 0.5 + 0.5, so L-hat is 0 up to t = 0.4 and
  # sqrt(0.5 / 3.14159265) from there on; the largest deviation is 0.2.
  l <- lhat(c(0.4, 0.63), c(0.5, 0.5), unit, rmax = 0.5, nbins = 10)
  expect_s3_class(l, "hxpp_lhat")
  expect_equal(l$t, (1:10) / 20)
  expect_equal(l$lhat, c(rep(0, 4), rep(sqrt(0.5 / 3.14159265), 6)))
  expect_equal(attr(l, "dmin"), 0.23)
  expect_equal(attr(l, "maxdev"), 0.2)
})

test_that("bins past the half diagonal are dropped", {
  # rmax 2 with 10 bins: width 0.2, half diagonal sqrt(0.5): 3 bins used.
  l <- lhat(c(0.5, 0.6), c(0.5, 0.5), unit, rmax = 2, nbins = 10)
  expect_equal(nrow(l), 3L)
})

test_that("a pattern may be vectors, a matrix, a data frame or a ppp object", {
  p <- hxpp_example("cells")
  ref <- lhat(p$x, p$y, c(0, 1, 0, 1), rmax = 0.25)
  expect_identical(lhat(p, rmax = 0.25), ref)  # its rect attribute
  expect_identical(lhat(as.matrix(p), rect = unit, rmax = 0.25), ref)
  expect_identical(lhat(data.frame(y = p$y, x = p$x), rect = unit, rmax = 0.25), ref)
  skip_if_not_installed("spatstat.geom")
  w <- spatstat.geom::ppp(p$x, p$y, c(0, 1), c(0, 1))
  expect_identical(lhat(w, rmax = 0.25), ref)
  mask <- spatstat.geom::as.mask(spatstat.geom::disc(0.5, c(0.5, 0.5)))
  disc <- spatstat.geom::ppp(0.5, 0.5, window = mask)
  expect_error(lhat(disc, rmax = 0.2), "`x` must have a rectangular or polygonal window")
  expect_error(lhat(w, p$y, rmax = 0.2), "`y` must not be given with a ppp object")
})

test_that("lhat names the bad argument", {
  expect_error(lhat(c(0.1, 0.2), c(0.1), unit, rmax = 0.2), "`y` must have the same length")
  expect_error(lhat(c(0.1, NA), c(0.1, 0.2), unit, rmax = 0.2), "`x` must not contain NA")
  expect_error(lhat(c(0.1, 0.2), c(0.1, Inf), unit, rmax = 0.2), "`y` must not contain")
  expect_error(lhat("a", "b", unit, rmax = 0.2), "`x` must be a numeric vector")
  expect_error(lhat(c(0.1, 0.2), c(0.1, 0.2), rmax = 0.2), "`rect` is missing")
  expect_error(lhat(c(0.1, 0.2), c(0.1, 0.2), c(0, 1, 0), rmax = 0.2), "`rect` must be four")
  expect_error(lhat(c(0.1, 0.2), c(0.1, 0.2), c(1, 0, 0, 1), rmax = 0.2), "xl < xu")
  expect_error(lhat(c(0.1, 2), c(0.1, 0.2), unit, rmax = 0.2), "outside `rect`")
  expect_error(lhat(c(0.1, 0.2), c(0.1, -0.5), unit, rmax = 0.2), "outside `rect`")
  expect_error(lhat(c(NaN, 0.2), c(0.1, 0.2), unit, rmax = 0.2), "`x` must not contain")
  expect_error(lhat(c(0.1, 0.2), c(-Inf, 0.2), unit, rmax = 0.2), "`y` must not contain")
  expect_error(lhat(c(1L, NA), c(0L, 1L), unit, rmax = 0.2), "`x` must not contain")
  # The boundary counts as inside; integer coordinates are taken as doubles.
  expect_equal(lhat(c(0L, 1L), c(0L, 1L), unit, rmax = 0.2)$lhat,
               lhat(c(0, 1), c(0, 1), unit, rmax = 0.2)$lhat)
  expect_error(lhat(c(0.1, 0.2), c(0.1, 0.2), unit, rmax = 0), "`rmax` = 0 must be a finite number above 0")
  expect_error(lhat(c(0.1, 0.2), c(0.1, 0.2), unit, rmax = NaN), "`rmax` must be a single finite")
  expect_error(lhat(c(0.1, 0.2), c(0.1, 0.2), unit, rmax = 0.2, nbins = 0), "`nbins` must lie between 1 and 1000000")
  expect_error(lhat(c(0.1, 0.2), c(0.1, 0.2), unit, rmax = 0.2, nbins = 2.5), "`nbins` must be")
  expect_error(lhat(list(1, 2, 3), rect = unit, rmax = 0.2), "`x` must be x and y vectors")
})

test_that("plot draws L-hat against t", {
  grDevices::pdf(NULL)
  on.exit(grDevices::dev.off())
  l <- lhat(hxpp_example("cells"), rmax = 0.25)
  expect_identical(plot(l), l)
})

test_that("work of more than a minute is announced before it starts", {
  # A million points at a quarter of the side (not computed here): many
  # minutes, with the remedies; a small pattern says nothing.
  big <- list(n = 1000000L, rect = c(0, 1, 0, 1), window = NULL)
  a <- list(nbins = 100L, rmax = 0.25)
  expect_message(hxpp:::announce_time(big, a, 4L), "1000000 points .* minutes .* a smaller rmax is faster")
  expect_silent(hxpp:::announce_time(list(n = 1000L, rect = c(0, 1, 0, 1), window = NULL), a, 1L))
})

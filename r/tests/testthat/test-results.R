# Results as a user handles them: rows of a curve print what they hold, the
# unit of length goes from a ppp to the results, a data frame must name its
# coordinates, and every refused argument is reported in one style.

# Output lines at a width that holds a row of an envelope.
withr_width <- function(code) {
  old <- options(width = 250)
  on.exit(options(old))
  force(code)
}

test_that("subsets and heads of curves and envelopes print what they hold", {
  l <- lhat(hxpp_example("cells"))
  e <- lhat_envelope(hxpp_example("cells"), nsim = 19)
  g <- gest(hxpp_example("cells"))
  set.seed(5)
  f <- fit_test(cluster_fit(hxpp_example("redwood")), nsim = 9, nbins = 25, cores = 1)
  for (part in list(subset(l, t < 0.05), head(l), l[1:5, ], subset(e, t < 0.05), head(e, 3),
                    head(g), subset(f, t < 0.05))) {
    expect_s3_class(part, "data.frame")
    expect_false(inherits(part, c("hxpp_lhat", "hxpp_envelope", "hxpp_fun", "hxpp_fit_test")))
    out <- withr_width(capture.output(print(part)))
    expect_length(out, nrow(part) + 1L)  # the header and the rows held
  }
  expect_identical(nrow(subset(l, t < 0.05)), sum(l$t < 0.05))
  expect_identical(head(l)$lhat, l$lhat[1:6])
  expect_match(capture.output(print(l))[1], "L-hat of 42 points")  # the whole curve
})

test_that("a data frame without x and y columns is refused", {
  d <- data.frame(lat = c(0.1, 0.2), lon = c(0.3, 0.4))
  expect_error(lhat(d, rect = unit), "`x` must have columns named x and y \\(it has lat, lon\\)")
  ok <- lhat(data.frame(y = c(0.3, 0.4), x = c(0.1, 0.2)), rect = unit)
  expect_identical(ok, lhat(c(0.1, 0.2), c(0.3, 0.4), unit))
  expect_identical(lhat(cbind(c(0.1, 0.2), c(0.3, 0.4)), rect = unit), ok)  # a matrix by position
})

test_that("refused arguments read alike from the package and the layer", {
  p <- hxpp_example("cells")
  msgs <- c(tryCatch(lhat(p, nbins = 0), error = conditionMessage),
            tryCatch(lhat(p, rmax = -1), error = conditionMessage),
            tryCatch(lhat_envelope(p, nsim = 0), error = conditionMessage))
  expect_identical(msgs, c("`nbins` must lie between 1 and 1000000",
                           "`rmax` = -1 must be a finite number above 0",
                           "`nsim` must lie between 1 and 1000000"))
})

test_that("units go from a ppp through results, print and as.fv", {
  skip_if_not_installed("spatstat.explore")
  p <- hxpp_example("cells")
  w <- spatstat.geom::ppp(p$x, p$y, c(0, 1), c(0, 1), unitname = c("metre", "metres"))
  l <- lhat(w)
  expect_match(capture.output(print(l))[1], "\\(metres\\)")
  expect_identical(spatstat.geom::unitname(spatstat.explore::as.fv(l)),
                   spatstat.geom::unitname(w))
  e <- lhat_envelope(w, nsim = 19)
  expect_match(capture.output(print(e))[1], "\\(metres\\)")
  expect_identical(spatstat.geom::unitname(spatstat.explore::as.fv(e)),
                   spatstat.geom::unitname(w))
  expect_match(capture.output(print(gest(w)))[1], "\\(metres\\)")
  expect_null(attr(lhat(p), "units"))
})

test_that("L-hat is drawn as steps, constant within each bin", {
  l <- lhat(c(0.4, 0.63), c(0.5, 0.5), unit, rmax = 0.5, nbins = 10)
  s <- hxpp:::step_xy(l$t, l$lhat)
  # type "S": the value y[i] holds from x[i - 1] to x[i], from t = 0 on.
  expect_identical(s$x, c(0, l$t))
  expect_identical(s$y, c(l$lhat[1L], l$lhat))
  f <- tempfile(fileext = ".pdf")
  grDevices::pdf(f)
  plot(l)
  plot(lhat_envelope(hxpp_example("cells"), nsim = 19))
  grDevices::dev.off()
  expect_gt(file.size(f), 0)
})

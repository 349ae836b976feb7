test_that("the score reproduces the one-point grid example", {
  # One point at the centre, r = 0.1, a 3 x 3 grid: only the centre location
  # has a neighbour, so with c = 0.5 the score is 0.5 / 8.5 = 1/17.
  expect_equal(strauss_score(0.5, 0.5, unit, c = 0.5, r = 0.1, ng = 3, target = 0), 1 / 17)
  # c = 1 gives the plain mean of the neighbour count, 1/9, minus the target.
  expect_equal(strauss_score(0.5, 0.5, unit, c = c(1, 0), r = 0.1, ng = 3, target = 0.1),
               c(1 / 9 - 0.1, -0.1))
})

test_that("the default target is the mean neighbour count of the inner points", {
  # Points 0.5 and 0.55 on a line at y = 0.5, r = 0.1: both inner, one
  # neighbour each; the point at 0.05 is nearer a side than r and left out.
  p <- list(x = c(0.5, 0.55, 0.05), y = c(0.5, 0.5, 0.5))
  s <- strauss_score(p$x, p$y, unit, c = 1, r = 0.1, ng = 5)
  expect_equal(s, strauss_score(p$x, p$y, unit, c = 1, r = 0.1, ng = 5, target = 1))
})

test_that("the fit recovers a strong inhibition and reports a missing sign change", {
  set.seed(21)
  p <- sim_strauss(80, unit, c = 0.1, r = 0.06, longrun = TRUE)
  f <- strauss_fit(p, r = 0.06, ng = 30)
  expect_s3_class(f, "hxpp_strauss_fit")
  expect_true(f$sign_change)
  expect_lt(f$c, 0.4)
  expect_equal(strauss_score(p, c = f$c, r = 0.06, ng = 30), 0, tolerance = 1e-6)
  expect_output(print(f), "Strauss pseudo-likelihood fit: c = ")
  # Clustered: the observed neighbour count is above what c = 1 gives.
  g <- strauss_fit(hxpp_example("redwood"), r = 0.08, ng = 30)
  expect_false(g$sign_change)
  expect_identical(g$c, 1)
  expect_output(print(g), "the score stays negative on \\[0, 1\\].*c is set to 1")
})

test_that("the score and the fit name the bad argument", {
  p <- hxpp_example("cells")
  expect_error(strauss_score(p, c = 0.5, r = 0.1, ng = 1), "`ng` must lie between 2 and 10000")
  expect_error(strauss_score(p, c = -1, r = 0.1), "`c` must be finite numbers >= 0")
  expect_error(strauss_score(p, c = NA, r = 0.1), "`c` must be finite")
  expect_error(strauss_score(p, c = 0.5, r = 0), "`r` = 0 must be a finite number above 0")
  expect_error(strauss_score(p, c = 0.5, r = 0.6), "`r` = 0.6 must be below half the shorter side")
  expect_error(strauss_score(p, c = 0.5, r = 0.1, target = NA), "`target` must be")
  expect_error(strauss_fit(c(0.01, 0.02), c(0.01, 0.02), unit, r = 0.1),
               "`r` = 0.1 leaves no point at least r from every side")
})

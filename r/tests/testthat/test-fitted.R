# Fitted models through the layer: the cluster fit, the bootstrap and the
# two-stage test; seeds from R's stream, results independent of threads and
# of the future plan, arguments checked before the first draw.

redwood <- hxpp_example("redwood")

test_that("the cluster fit lies inside its bounds and its curves match", {
  f <- cluster_fit(redwood)
  expect_s3_class(f, "hxpp_cluster_fit")
  expect_false(f$at_bound)
  expect_true(f$mean > 10 && f$mean < 40 && f$radius > 0.03 && f$radius < 0.15)
  expect_length(f$kfit, length(f$t))
  expect_identical(cluster_fit(redwood, threads = 1)$mean, f$mean)
  expect_match(format(f)[1], "minimum contrast")
})

test_that("the bootstrap draws one variate a replicate and ignores threads", {
  f <- cluster_fit(redwood)
  set.seed(3)
  b <- fit_bootstrap(f, nsim = 8, cores = 1)
  after <- .Random.seed
  set.seed(3)
  invisible(runif(8))
  expect_identical(.Random.seed, after)
  set.seed(3)
  expect_identical(fit_bootstrap(f, nsim = 8, cores = 3), b)
  expect_identical(dim(b$estimates), c(8L, 2L))
  expect_identical(b$parameters$parameter, c("mean", "radius"))
  expect_true(all(b$parameters$lower <= b$parameters$upper))
  expect_identical(summary(b), b$parameters)
  expect_match(format(b)[2], "mean")
  s <- strauss_fit(hxpp_example("japanesepines"), r = 0.07)
  set.seed(3)
  expect_identical(fit_bootstrap(s, nsim = 5, longrun = FALSE)$parameters$parameter, "c")
})

test_that("the two-stage test ignores threads and its envelope matches its p-value", {
  f <- cluster_fit(redwood)
  set.seed(5)
  a <- fit_test(f, nsim = 19, nbins = 25, cores = 1)
  set.seed(5)
  b <- fit_test(f, nsim = 19, nbins = 25, cores = 2)
  expect_identical(a, b)
  expect_length(attr(a, "second_p"), 19)
  expect_identical(attr(a, "p_first") <= attr(a, "alpha_adjusted"),
                   attr(a, "p_value") <= 0.05)
  expect_match(attr(a, "verdict")$text, "the fitted cluster")
  expect_identical(summary(a)$p_value, attr(a, "p_value"))
  pdf(NULL)
  on.exit(dev.off())
  expect_invisible(plot(a))
  expect_invisible(plot(f))
  expect_identical(summary(f)$estimate[1:2], c(f$mean, f$radius))
})

test_that("bad arguments stop before any draw", {
  f <- cluster_fit(redwood)
  set.seed(1)
  before <- .Random.seed
  expect_error(fit_bootstrap(f, nsim = 1), "nsim")
  expect_error(fit_bootstrap(f, level = 1), "level")
  expect_error(fit_bootstrap(list()), "fit")
  expect_error(fit_test(f, nsim = 0), "nsim")
  expect_error(cluster_fit(redwood, q = 0), "q")
  expect_error(cluster_fit(hxpp_example("cells"), rmax = 0.05), "no pair")
  expect_identical(.Random.seed, before)
})

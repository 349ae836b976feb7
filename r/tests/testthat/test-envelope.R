test_that("an envelope is reproducible with set.seed, serial or parallel", {
  p <- hxpp_example("japanesepines")
  set.seed(7)
  e <- lhat_envelope(p, rmax = 0.25, nbins = 25, nsim = 19)
  expect_s3_class(e, "hxpp_envelope")
  expect_named(e, c("t", "lhat", "lo", "hi"))
  expect_true(all(e$lo <= e$hi))
  expect_identical(e$lhat, lhat(p, rmax = 0.25, nbins = 25)$lhat)
  after <- .Random.seed
  set.seed(7)
  expect_identical(lhat_envelope(p, rmax = 0.25, nbins = 25, nsim = 19), e)
  # The call drew one seed per simulation from R's stream, nothing more.
  expect_identical(.Random.seed, after)
  skip_on_os("windows")
  set.seed(7)
  expect_identical(lhat_envelope(p, rmax = 0.25, nbins = 25, nsim = 19, cores = 2), e)
})

test_that("every model gives an envelope, and cluster envelopes keep ppseeds", {
  p <- hxpp_example("cells")
  state <- ppseeds()
  set.seed(9)
  runs <- list(
    lhat_envelope(p, rmax = 0.2, nsim = 5, model = "inhibition", r = 0.05),
    lhat_envelope(p, rmax = 0.2, nsim = 5, model = "strauss", c = 0.2, r = 0.08),
    lhat_envelope(p, rmax = 0.2, nsim = 5, model = "cluster", mean = 5, radius = 0.1))
  for (e in runs) expect_true(all(e$lo <= e$hi) && nrow(e) == 100L)
  expect_identical(ppseeds(), state)
  set.seed(9)
  expect_identical(
    lhat_envelope(p, rmax = 0.2, nsim = 5, model = "inhibition", r = 0.05), runs[[1]])
})

test_that("envelopes name the bad argument", {
  p <- hxpp_example("cells")
  expect_error(lhat_envelope(p, rmax = 0.2, model = "inhibition"),
               "`r` is needed by the inhibition model")
  expect_error(lhat_envelope(p, rmax = 0.2, model = "cluster", mean = 5),
               "`radius` is needed by the cluster model")
  expect_error(lhat_envelope(p, rmax = 0.2, model = "poisson"), "should be one of")
  expect_error(lhat_envelope(p, rmax = 0.2, nsim = 0), "`nsim` must lie between 1")
  expect_error(lhat_envelope(p, rmax = 0.2, cores = 0), "`cores` must lie between 1")
  expect_error(lhat_envelope(p, rmax = -1), "`rmax` must be > 0")
})

test_that("plot draws the band, the observed L-hat and the line L = t", {
  grDevices::pdf(NULL)
  on.exit(grDevices::dev.off())
  set.seed(1)
  e <- lhat_envelope(hxpp_example("redwood"), rmax = 0.25, nsim = 9)
  expect_identical(plot(e), e)
})

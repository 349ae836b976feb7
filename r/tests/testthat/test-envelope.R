# Envelope tests through the layer: the seeds come from R's stream, the
# result does not depend on threads or on the future plan, and the
# arguments are checked before the first draw.

pines <- hxpp_example("japanesepines")
envelope <- function(...) lhat_envelope(pines, nbins = 25, nsim = 19, ...)

test_that("an envelope draws one variate a simulation from R's stream, whatever the threads", {
  set.seed(7)
  e <- envelope(cores = 1)
  expect_s3_class(e, "hxpp_envelope")
  expect_named(e, c("t", "lhat", "centre", "lo", "hi", "lo_pointwise", "hi_pointwise",
                    "outside"))
  expect_identical(e$lhat, lhat(pines, nbins = 25)$lhat)
  # The uniform model's own mean of L-hat: below t, near sqrt((n - 1) / n) t
  # where many pairs are closer than t.
  expect_identical(attr(e, "deviation"), "model")
  expect_true(all(e$centre <= e$t))
  n <- attr(e, "n")
  expect_equal(e$centre[25], sqrt((n - 1) / n) * e$t[25], tolerance = 0.01)
  expect_true(all(e$lo <= e$hi & e$lo_pointwise <= e$hi_pointwise))
  after <- .Random.seed
  set.seed(7)
  invisible(runif(19))
  expect_identical(.Random.seed, after)
  set.seed(7)
  expect_identical(envelope(cores = 3), e)
})

test_that("plan(multisession) and plan(cluster) give what plan(sequential) gives", {
  skip_on_cran()
  old <- future::plan()
  on.exit(future::plan(old))
  runs <- function() {
    set.seed(11)
    list(envelope(model = "strauss", c = 0.3, r = 0.05, longrun = FALSE),
         envelope(model = "cluster", mean = 6, radius = 0.1))
  }
  future::plan(future::sequential)
  expected <- runs()
  future::plan(future::multisession, workers = 2)
  expect_identical(runs(), expected)
  future::plan(future::cluster, workers = c("localhost", "localhost"))
  expect_identical(runs(), expected)
})

test_that("every model gives an envelope, and cluster envelopes keep ppseeds", {
  p <- hxpp_example("cells")
  state <- ppseeds()
  set.seed(9)
  runs <- list(
    lhat_envelope(p, nsim = 5, model = "inhibition", r = 0.05),
    lhat_envelope(p, nsim = 5, model = "strauss", c = 0.2, r = 0.08),
    lhat_envelope(p, nsim = 5, model = "cluster", mean = 5, radius = 0.1))
  for (e in runs) {
    expect_identical(nrow(e), 100L)
    expect_false(isTRUE(all.equal(e$centre, e$t)))
    expect_identical(attr(e, "verdict")$kind, "too_few_simulations")
  }
  expect_identical(ppseeds(), state)
  set.seed(9)
  expect_identical(lhat_envelope(p, nsim = 5, model = "inhibition", r = 0.05), runs[[1]])
})

test_that("envelopes name the bad argument before drawing from the stream", {
  p <- hxpp_example("cells")
  set.seed(1)
  before <- .Random.seed
  cases <- list(  # arguments, the error
    list(list(model = "inhibition"), "`r`: is needed by the inhibition model"),
    list(list(model = "cluster", mean = 5), "`radius`: is needed by the cluster model"),
    list(list(model = "uniform", r = 0.1), "`r`: does not apply to the uniform model"),
    list(list(model = "strauss", c = 2, r = 0.1), "`c`: 2 is out of range"),
    list(list(model = "poisson"), "should be one of"),
    list(list(nsim = 0), "`nsim` must lie between 1"),
    list(list(cores = -1), "`cores` must lie between 0"),
    list(list(rmax = -1), "`rmax`: -1 must be a finite number above 0"),
    list(list(alpha = 1), "`alpha`: must lie in \\(0, 1\\)"),
    list(list(rmin = 1), "`rmin`: 1 leaves no bin"),
    list(list(test = "ks"), "should be one of"))
  for (k in cases) {
    expect_error(do.call(lhat_envelope, c(list(p), k[[1]])), k[[2]])
  }
  expect_identical(.Random.seed, before)
})

test_that("plot draws the global band, and the pointwise band when asked", {
  grDevices::pdf(NULL)
  on.exit(grDevices::dev.off())
  set.seed(1)
  e <- lhat_envelope(hxpp_example("redwood"), nsim = 19)
  expect_identical(plot(e), e)
  expect_identical(plot(e, pointwise = TRUE), e)
})

test_that("the statistics are the layer's, and the verdict follows the global envelope", {
  set.seed(21)
  patterns <- list(hxpp_example("cells"), hxpp_example("redwood"), hxpp_example("japanesepines"),
                   sim_uniform(60), sim_inhibition(60, r = 0.05))
  for (p in patterns) {
    set.seed(22)
    e <- lhat_envelope(p, nbins = 50, nsim = 39, deviation = "t")
    tests <- attr(e, "tests")
    # MAD from t over every bin is the routine's largest |L-hat - t|.
    expect_identical(tests$statistic[tests$test == "mad"], attr(lhat(p, nbins = 50), "maxdev"))
    expect_true(all(tests$p_value %in% ((1:40) / 40)))
    # The graphical property: outside the global envelope somewhere exactly
    # when the ERL p-value is at most alpha, and then a verdict of rejection.
    rejected <- attr(e, "p_value") <= 0.05
    expect_identical(any(e$outside != 0), rejected)
    expect_identical(attr(e, "verdict")$kind != "consistent", rejected)
    # Strictly outside is flagged; a flag may also mark a tie with the
    # envelope at a bin where the observed rank is most extreme.
    expect_true(all(e$outside[e$lhat > e$hi] == 1L & e$outside[e$lhat < e$lo] == -1L))
    expect_true(all(e$lhat[e$outside == 1L] >= e$hi[e$outside == 1L]))
    expect_true(all(e$lhat[e$outside == -1L] <= e$lo[e$outside == -1L]))
  }
})

test_that("the chunks follow the plan's workers or option hxpp.chunks, never the result", {
  expect_identical(hxpp:::chunk_count(99), as.integer(min(99, future::nbrOfWorkers())))
  old <- options(hxpp.chunks = Inf)
  on.exit(options(old))
  expect_identical(hxpp:::chunk_count(99), 16L)
  expect_identical(hxpp:::chunk_count(5), 5L)
  set.seed(4)
  chunked <- envelope(model = "inhibition", r = 0.03)
  options(hxpp.chunks = 1)
  set.seed(4)
  expect_identical(envelope(model = "inhibition", r = 0.03), chunked)
})

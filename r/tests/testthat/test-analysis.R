# Realistic analyses of the shipped data sets, one per model; each seed is
# fixed so that the checks are exact repetitions.

test_that("japanesepines lies within the uniform envelope", {
  set.seed(2024)
  e <- lhat_envelope(hxpp_example("japanesepines"), rmax = 0.25, nbins = 50, nsim = 99)
  expect_true(all(e$lhat >= e$lo & e$lhat <= e$hi))
  expect_gt(attr(e, "p_value"), 0.05)
})

test_that("cells is regular: below the uniform envelope, nearer an inhibition one", {
  cells <- hxpp_example("cells")
  set.seed(1)
  e <- lhat_envelope(cells, rmax = 0.25, nbins = 25, nsim = 99)
  inside <- function(env) env$lhat >= env$lo & env$lhat <= env$hi
  # Too few close pairs from t = 0.04 on; nowhere too many.
  expect_true(all(e$lhat[e$t >= 0.04 & e$t <= 0.14] < e$lo[e$t >= 0.04 & e$t <= 0.14]))
  expect_true(all(e$lhat <= e$hi))
  expect_lt(attr(e, "p_value"), 0.05)
  # No pair is closer than about 0.08: a hard core at that distance holds
  # cells at short distances and at more distances than the uniform model.
  expect_gt(attr(lhat(cells, rmax = 0.25), "dmin"), 0.08)
  set.seed(2)
  h <- lhat_envelope(cells, rmax = 0.25, nbins = 25, nsim = 99, model = "inhibition", r = 0.08)
  expect_true(all(inside(h)[h$t <= 0.09]))
  expect_gt(sum(inside(h)), sum(inside(e)))
})

test_that("cells fits a strong Strauss inhibition whose envelope holds it", {
  cells <- hxpp_example("cells")
  f <- strauss_fit(cells, r = 0.1, ng = 40)
  expect_true(f$sign_change)
  expect_lt(f$c, 0.05)
  set.seed(3)
  e <- lhat_envelope(cells, rmax = 0.25, nbins = 50, nsim = 39, model = "strauss",
                     c = f$c, r = 0.1, longrun = TRUE)
  expect_gt(attr(e, "p_value"), 0.05)
})

test_that("redwood is clustered: above the uniform envelope, inside a cluster one", {
  redwood <- hxpp_example("redwood")
  set.seed(4)
  e <- lhat_envelope(redwood, rmax = 0.25, nbins = 50, nsim = 99)
  expect_true(any(e$lhat > e$hi))
  expect_lt(attr(e, "p_value"), 0.05)
  set.seed(5)
  k <- lhat_envelope(redwood, rmax = 0.25, nbins = 50, nsim = 39, model = "cluster",
                     mean = 8, radius = 0.07)
  expect_gt(attr(k, "p_value"), 0.05)
})

# Realistic analyses of the shipped data sets, one per model; each seed is
# fixed so that the checks are exact repetitions. The verdicts come from the
# ERL global envelope test at alpha = 0.05.

verdict <- function(e) attr(e, "verdict")

test_that("japanesepines is consistent with the uniform model", {
  set.seed(2024)
  e <- lhat_envelope(hxpp_example("japanesepines"), nbins = 50, nsim = 99)
  expect_identical(verdict(e)$kind, "consistent")
  expect_identical(verdict(e)$text, "consistent with uniform")
  expect_gt(attr(e, "p_value"), 0.05)
  expect_true(all(e$lhat >= e$lo & e$lhat <= e$hi))
})

test_that("cells is regular: below the global envelope of the uniform model", {
  set.seed(1)
  e <- lhat_envelope(hxpp_example("cells"), nbins = 25, nsim = 99)
  expect_identical(verdict(e)$kind, "regular")
  expect_lte(attr(e, "p_value"), 0.05)
  # Too few close pairs from t = 0.03 to 0.15, nowhere too many.
  expect_identical(as.data.frame(verdict(e)$excursions)[c("above", "t_from", "t_to")],
                   data.frame(above = FALSE, t_from = 0.03, t_to = 0.15))
  expect_true(all(e$lhat <= e$hi))
})

test_that("cells is more regular even than the Strauss and hard-core models", {
  cells <- hxpp_example("cells")
  f <- strauss_fit(cells, r = 0.1, ng = 40)
  expect_true(f$sign_change)
  expect_lt(f$c, 0.05)
  set.seed(3)
  e <- lhat_envelope(cells, nbins = 50, nsim = 99, model = "strauss", c = f$c, r = 0.1)
  set.seed(2)
  h <- lhat_envelope(cells, nbins = 25, nsim = 99, model = "inhibition", r = 0.08)
  for (x in list(e, h)) {
    expect_identical(verdict(x)$kind, "regular")
    expect_match(verdict(x)$text, "^more regular than ")
  }
})

test_that("redwood is clustered against the uniform model, consistent with a cluster one", {
  redwood <- hxpp_example("redwood")
  set.seed(4)
  e <- lhat_envelope(redwood, nbins = 50, nsim = 99)
  expect_identical(verdict(e)$kind, "clustered")
  expect_true(any(e$lhat > e$hi))
  set.seed(5)
  k <- lhat_envelope(redwood, nbins = 50, nsim = 99, model = "cluster", mean = 12, radius = 0.1)
  expect_identical(verdict(k)$text, "consistent with cluster (mean = 12, radius = 0.1)")
  expect_gt(attr(k, "p_value"), 0.05)
})

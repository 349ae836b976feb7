# Above the layer's thresholds (at least 1000 points, a distance of at most an
# eighth of the shorter side; the score: 3000 points and ng of 50) the
# package calls the grid variants; what it returns must be identical to what
# the plain routines give, which options(hxpp.grid = FALSE) forces.

plain <- function(expr) {
  old <- options(hxpp.grid = FALSE)
  on.exit(options(old))
  expr
}

set.seed(11)
big <- sim_uniform(2000, unit)
set.seed(12)
bigger <- sim_uniform(4000, unit)

test_that("lhat and its envelopes on the grid equal the plain routines", {
  expect_identical(lhat(big, rmax = 0.05, nbins = 40), plain(lhat(big, rmax = 0.05, nbins = 40)))
  envelope <- function(...) {
    set.seed(3)
    lhat_envelope(big, rmax = 0.1, nbins = 20, nsim = 3, ...)
  }
  expect_identical(envelope(model = "inhibition", r = 0.01),
                   plain(envelope(model = "inhibition", r = 0.01)))
  expect_identical(envelope(model = "strauss", c = 0.4, r = 0.02),
                   plain(envelope(model = "strauss", c = 0.4, r = 0.02)))
})

test_that("inhibition and Strauss patterns on the grid equal the plain routines", {
  draw <- function(f, seed) {
    set.seed(seed)
    list(pattern = f(), stream = runif(1))  # the stream after the draws too
  }
  expect_identical(draw(function() sim_inhibition(1500, unit, 0.01), 5),
                   plain(draw(function() sim_inhibition(1500, unit, 0.01), 5)))
  for (longrun in c(FALSE, TRUE)) {
    strauss <- function() sim_strauss(1000, unit, c = 0.2, r = 0.03, longrun = longrun)
    expect_identical(draw(strauss, 6), plain(draw(strauss, 6)))
  }
  from_big <- function() sim_strauss(start = big, c = 0.5, r = 0.02)
  expect_identical(draw(from_big, 7), plain(draw(from_big, 7)))
})

test_that("the Strauss score and fit on the grid equal the plain routine", {
  c <- c(0, 0.25, 0.5, 1)
  expect_identical(strauss_score(bigger, c = c, r = 0.02, ng = 60, target = 1),
                   plain(strauss_score(bigger, c = c, r = 0.02, ng = 60, target = 1)))
  expect_identical(strauss_fit(bigger, r = 0.02, ng = 60),
                   plain(strauss_fit(bigger, r = 0.02, ng = 60)))
})

test_that("a grid variant called through .C checks its workspace", {
  sizes <- .C("hxgrid_work", 10L, li = 0L, ld = 0L, PACKAGE = "hxpp")
  expect_identical(c(sizes$li, sizes$ld), c(33L, 22L))  # 3 n + 3 and 2 n + 2
  .C("hxrect", unit, PACKAGE = "hxpp")
  set.seed(1)
  before <- .Random.seed
  expect_error(.C("hximmat_grid", 10L, double(10), double(10), 0.1, integer(32), 32L,
                  double(22), 22L, PACKAGE = "hxpp"),
               "Workspace too small: see hxgrid_work", fixed = TRUE)
  expect_identical(.Random.seed, before)
})

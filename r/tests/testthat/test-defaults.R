# The defaults shared with the command-line tool: rmax a quarter of the
# rectangle's shorter side, 100 bins, and the unit square for simulations.

test_that("lhat takes rmax from the shorter side of the rectangle and 100 bins", {
  cases <- list(  # rectangle, the default rmax
    list(unit, 0.25), list(c(0, 1, -1, 0), 0.25), list(c(0, 4, 0, 2), 0.5),
    list(c(-3, 3, 10, 20), 1.5))
  for (k in cases) {
    set.seed(1)
    p <- sim_uniform(30, k[[1]])
    l <- lhat(p)
    expect_identical(attr(l, "rmax"), k[[2]])
    expect_identical(l, lhat(p, rmax = k[[2]], nbins = 100))
  }
})

test_that("every simulator works in the unit square by default", {
  draws <- list(
    function(...) sim_uniform(20, ...),
    function(...) sim_inhibition(20, ..., r = 0.05),
    function(...) sim_strauss(20, ..., c = 0.3, r = 0.05))
  for (draw in draws) {
    set.seed(5)
    p <- draw()
    expect_identical(attr(p, "rect"), unit)
    set.seed(5)
    expect_identical(p, draw(rect = unit))
  }
  old <- ppseeds(77)
  on.exit(ppseeds(old))
  a <- sim_cluster(20, mean = 4, radius = 0.1)
  ppseeds(77)
  expect_identical(a, sim_cluster(20, unit, mean = 4, radius = 0.1))
})

test_that("the default bin count is the analysis layer's", {
  expect_identical(as.integer(formals(lhat)$nbins), .Call(hxpp:::hxpp_defaults, unit)$nbins)
  expect_identical(formals(lhat_envelope)$nbins, formals(lhat)$nbins)
})

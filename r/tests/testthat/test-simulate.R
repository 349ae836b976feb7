test_that("a uniform pattern is R's stream, bit for bit, as in the standalone host", {
  # From the standalone host substitute (tests/host/r_stream_dump 42 0 4
  # 0 1 -1 0): hxpdata in the rectangle (0, 1, -1, 0) after seed 42.
  host_x <- c("0x1.d461752ep-1", "0x1.2501c32p-2", "0x1.4892de6p-1", "0x1.79221a84p-1")
  host_y <- c("-0x1.01bd362p-4", "-0x1.5b3e4668p-3", "-0x1.ec721c8cp-2", "-0x1.bb0cfad2p-1")
  set.seed(42)
  p <- sim_uniform(4, c(0, 1, -1, 0))
  expect_identical(sprintf("%a", p$x), host_x)
  expect_identical(sprintf("%a", p$y), host_y)
  set.seed(-7)
  u <- matrix(runif(2000), nrow = 2)
  set.seed(-7)
  q <- sim_uniform(1000, c(-3.5, 7.25, 100, 250))
  expect_identical(q$x, u[1, ] * 10.75 - 3.5)
  expect_identical(q$y, u[2, ] * 150 + 100)
  expect_identical(attr(q, "rect"), c(-3.5, 7.25, 100, 250))
  expect_identical(nrow(sim_uniform(0, unit)), 0L)
})

test_that("sequential inhibition keeps every pair at least r apart", {
  set.seed(1)
  p <- sim_inhibition(60, unit, 0.08)
  expect_true(all(pair_d2(p) >= 0.08^2))
  # r = 0 rejects nothing: the uniform pattern from the same stream.
  set.seed(2)
  a <- sim_inhibition(10, unit, 0)
  set.seed(2)
  expect_identical(a, sim_uniform(10, unit))
})

test_that("a Strauss pattern starts from the given or a uniform pattern", {
  set.seed(4)
  hard <- sim_strauss(40, unit, c = 0, r = 0.07)
  expect_true(all(pair_d2(hard) >= 0.07^2))
  set.seed(4)
  expect_identical(sim_strauss(40, unit, c = 0, r = 0.07), hard)
  # c = 1 is the uniform pattern, drawn after the uniform start.
  set.seed(6)
  a <- sim_strauss(15, unit, c = 1, r = 0.1)
  set.seed(6)
  invisible(sim_uniform(15, unit))
  expect_identical(a, sim_uniform(15, unit))
  # A given start: its size and rectangle are the pattern's.
  start <- hxpp_example("redwood")
  set.seed(8)
  s <- sim_strauss(start = start, c = 0.2, r = 0.05, longrun = TRUE)
  expect_identical(nrow(s), nrow(start))
  expect_identical(attr(s, "rect"), c(0, 1, -1, 0))
  expect_true(all(s$y >= -1 & s$y <= 0))
})

test_that("cluster patterns are reproduced through ppseeds", {
  old <- ppseeds()
  on.exit(ppseeds(old))
  ppseeds(99)
  a <- sim_cluster(50, unit, mean = 5, radius = 0.1)
  expect_false(ppseeds() == 99)
  ppseeds(99)
  expect_identical(sim_cluster(50, unit, mean = 5, radius = 0.1), a)
  expect_true(all(a$x >= 0 & a$x <= 1 & a$y >= 0 & a$y <= 1))
  # R's stream plays no part.
  set.seed(1)
  before <- .Random.seed
  sim_cluster(10, unit, mean = 3, radius = 0.05)
  expect_identical(.Random.seed, before)
})

test_that("the built-in generator's state and variates are reachable", {
  old <- ppseeds(1274)
  on.exit(ppseeds(old))
  # The first three variates from the initial state 1274.
  expect_identical(ranf(1), 1274 * 16807 * 2^-31)
  expect_equal(ranf(2), c(0.579, 0.641), tolerance = 1e-3)
  ppseeds(1)
  invisible(ranf(10000))
  # The published check value of the minimal standard generator.
  expect_identical(ppseeds(), 1043618065L)
  ppseeds(1274)
  # mean 1: 0 after one draw, then 2 after three.
  expect_identical(ipoiss(2, mean = 1), c(0L, 2L))
  s <- 1274
  for (i in 1:4) s <- (s * 16807) %% 2147483647
  expect_identical(ppseeds(), as.integer(s))
})

test_that("simulations name the bad argument", {
  expect_error(sim_uniform(-1, unit), "`n` must lie between 0")
  expect_error(sim_uniform(NA, unit), "`n` must be a single whole number")
  expect_error(sim_uniform(3, c(0, 0, 0, 1)), "`rect` must have xl < xu")
  expect_error(sim_inhibition(10, unit, -0.1), "`r` = -0.1 must not be negative")
  expect_error(sim_inhibition(200, unit, 0.1), "`r` = 0.1 is too large for 200 points")
  expect_error(sim_strauss(10, unit, c = 1.5, r = 0.1), "`c` = 1.5 is out of range \\[0, 1\\]")
  expect_error(sim_strauss(10, unit, c = 0.5, r = 0.1, longrun = NA), "`longrun` must be TRUE")
  expect_error(sim_strauss(60000000, unit, c = 0.5, r = 0.1, longrun = TRUE),
               "`n` is too large for the replacement run")
  expect_error(sim_strauss(5, start = hxpp_example("cells"), c = 0.5, r = 0.1),
               "`n` must equal the number of points of `start`")
  expect_error(sim_strauss(start = matrix(2, 3, 2), rect = unit, c = 0.5, r = 0.1),
               "`start` has points outside")
  expect_error(sim_cluster(10, unit, mean = 0, radius = 0.1), "`mean` = 0 is out of range \\(0, ")
  expect_error(sim_cluster(10, unit, mean = 60, radius = 0.1), "`mean` = 60 ")
  expect_error(sim_cluster(10, unit, mean = 3, radius = 1000), "`radius` = 1000 is too large for the region")
  expect_error(sim_cluster(10, c(0, 1e-50, 0, 1), mean = 3, radius = 0.1),
               "single precision")
  expect_error(ppseeds(0), "`value` must lie between 1")
  expect_error(ppseeds(2^31), "`value` must lie between 1")
  expect_error(ipoiss(1, mean = -1), "`mean` must lie in")
  expect_error(ranf(-1), "`n` must lie between 0")
  expect_error(hxpp_example("bei"), "should be one of")
})

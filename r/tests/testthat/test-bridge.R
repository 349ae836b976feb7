# The R host bridge: R's stream serves the library's draws, library errors
# become R conditions, and a failed call leaves R's stream as it was.

test_that("every library routine and helper is registered, and the layer's entries", {
  routines <- getDLLRegisteredRoutines("hxpp")$.C
  expect_setequal(names(routines), c(
    "hxrect", "hxkhat_rect", "hxpdata", "hximmat", "hximpat", "ranf_", "ipoiss_",
    "hxclust_", "hxplike", "W_point_in_polygon", "hxgrid_work", "hxkhat_grid_work",
    "hxkhat_rect_grid", "hximmat_grid", "hximpat_grid", "hxplike_grid",
    "hxpp_ppseeds", "hxpp_ranf", "hxpp_ipoiss"))
  expect_setequal(names(getDLLRegisteredRoutines("hxpp")$.Call), c(
    "hxpp_defaults", "hxpp_check_envelope", "hxpp_lhat", "hxpp_lhat_notice", "hxpp_simulate",
    "hxpp_strauss_chain",
    "hxpp_envelope_seeds", "hxpp_envelope_curves", "hxpp_envelope_tests", "hxpp_summary",
    "hxpp_summary_curves", "hxpp_summary_tests", "hxpp_strauss_score",
    "hxpp_fit_strauss", "hxpp_points_in_polygon", "hxpp_window", "hxpp_window_inside",
    "hxpp_fit_cluster", "hxpp_fit_estimate", "hxpp_bootstrap_estimates", "hxpp_bootstrap_summary",
    "hxpp_second_stage_p", "hxpp_two_stage_combine", "hxpp_all_finite", "hxpp_any_outside"))
  # Dynamic lookup is off: only registered names resolve.
  expect_false(is.loaded("errmsg", PACKAGE = "hxpp"))
})

test_that("set.seed makes a simulation reproducible and a call advances the stream", {
  set.seed(11)
  a <- sim_uniform(20, unit)
  after <- .Random.seed
  set.seed(11)
  expect_identical(sim_uniform(20, unit), a)
  expect_identical(.Random.seed, after)
  set.seed(11)
  before <- .Random.seed
  sim_inhibition(5, unit, 0.1)
  expect_false(identical(.Random.seed, before))
})

test_that("a library error is an R condition and leaves .Random.seed unchanged", {
  set.seed(3)
  before <- .Random.seed
  err <- tryCatch(.C("hxrect", c(1, 1, 0, 1), PACKAGE = "hxpp"), error = identity)
  expect_s3_class(err, "error")
  # The message arrives without the library's trailing newline.
  expect_identical(conditionMessage(err), "Not initialized -- need to give a boundary")
  expect_error(.C("hxpdata", 5L, x = double(5), y = double(5), PACKAGE = "hxpp"),
               "^Not initialized -- need to give a boundary$")
  expect_identical(.Random.seed, before)
  # The next friendly call sets its own region and works again.
  expect_silent(sim_uniform(3, unit))
})

test_that("an error inside an open stream bracket saves the stream first", {
  # Two points 10 apart cannot fit in the unit square: hximmat gives up after
  # its candidate limit, having stored the advanced stream.
  .C("hxrect", c(0, 1, 0, 1), PACKAGE = "hxpp")
  set.seed(3)
  before <- .Random.seed
  expect_error(.C("hximmat", 2L, double(2), double(2), 10, PACKAGE = "hxpp"),
               "^Too many rejected candidates for a point$")
  expect_false(identical(.Random.seed, before))
})

test_that("the raw .C entries take the library's argument types", {
  out <- .C("hxrect", c(0, 2, 0, 1), PACKAGE = "hxpp")
  set.seed(5)
  u <- runif(4)
  set.seed(5)
  out <- .C("hxpdata", 2L, x = double(2), y = double(2), PACKAGE = "hxpp")
  expect_identical(out$x, u[c(1, 3)] * 2)
  expect_error(.C("hxpdata", 2, double(2), double(2), PACKAGE = "hxpp"), "wrong type")
  # hxclust_ takes its mean and radius in single precision.
  old <- ppseeds(1274)
  on.exit(ppseeds(old))
  out <- .C("hxclust_", 1L, x = double(1), y = double(1), as.single(5), as.single(0.1),
            c(0, 1, 0, 1), PACKAGE = "hxpp")
  expect_equal(out$x, 0.641, tolerance = 1e-3)
  expect_error(.C("hxclust_", 1L, double(1), double(1), 5, 0.1, c(0, 1, 0, 1),
                  PACKAGE = "hxpp"), "wrong type")
})

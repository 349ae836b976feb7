# Requests beyond memory are refused before any work, with the amount; the
# limit here is HXPP_MEMORY_LIMIT, which the analysis layer reads at each call.
test_that("requests beyond the memory limit are refused with the amount", {
  old <- Sys.getenv("HXPP_MEMORY_LIMIT", unset = NA)
  on.exit(if (is.na(old)) Sys.unsetenv("HXPP_MEMORY_LIMIT") else
    Sys.setenv(HXPP_MEMORY_LIMIT = old))
  Sys.setenv(HXPP_MEMORY_LIMIT = "10000000")
  limit <- "; this process may use 10 MB"
  expect_error(sim_uniform(1e6), paste0("1000000 points need about 32 MB", limit), fixed = TRUE)
  unit <- c(0, 1, 0, 1)
  expect_error(lhat(runif(50), runif(50), rect = unit, nbins = 1e6),
               "points in 1000000 bins need about")
  expect_error(strauss_fit(runif(50), runif(50), rect = unit, r = 0.1, ng = 10000),
               "10000 x 10000 score locations need about 400 MB", fixed = TRUE)
  expect_error(lhat_envelope(runif(50), runif(50), rect = unit, nbins = 10000, nsim = 99),
               "99 simulations of 10000 bins need about")
  Sys.unsetenv("HXPP_MEMORY_LIMIT")
  expect_length(sim_uniform(1e6)$x, 1e6)
})

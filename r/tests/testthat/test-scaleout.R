# A batch scheduler's backend: future.batchtools's local one runs every chunk
# as a job in an R process of its own, as Slurm would on a node; the
# envelopes are identical() to sequential ones, for every model, in a
# rectangle and in a window with a hole.
test_that("plan(batchtools_local) gives what plan(sequential) gives, for every model", {
  skip_on_cran()
  skip_if_not_installed("future.batchtools")
  old_plan <- future::plan()
  old <- options(hxpp.chunks = 2, future.cache.path = tempfile("hxpp-batchtools-"))
  on.exit({
    future::plan(old_plan)
    unlink(getOption("future.cache.path"), recursive = TRUE)
    options(old)
  })
  p <- hxpp_example("cells")
  models <- list(uniform = list(), inhibition = list(r = 0.05),
                 strauss = list(c = 0.3, r = 0.05, longrun = FALSE),
                 cluster = list(mean = 6, radius = 0.1))
  holed <- list(list(x = c(0, 1, 1, 0), y = c(0, 0, 1, 1)),
                list(x = c(0.3, 0.3, 0.6, 0.6), y = c(0.4, 0.7, 0.7, 0.4)))
  set.seed(3)
  q <- sim_uniform(40, window = holed)
  runs <- function() {
    unlist(lapply(list(p, q), function(pattern) {
      lapply(names(models), function(m) {
        set.seed(5)
        do.call(lhat_envelope, c(list(pattern, nsim = 10, model = m), models[[m]]))
      })
    }), recursive = FALSE)
  }
  future::plan(future::sequential)
  expected <- runs()
  future::plan(future.batchtools::batchtools_local)
  expect_identical(runs(), expected)
})
